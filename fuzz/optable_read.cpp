// Fuzz target for optable's reader: the first byte chooses the encoding, the
// rest is the document.  Every paragraph must lie within the input, each
// section's operators must be sorted without duplicates, and writing the
// result must succeed.  The one fatal input error of the reader (a number
// with an exponent letter but no digits) is an expected outcome.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "eject.h"
#include "optable.h"

using namespace tarno;

namespace {

struct lexstop {};

void stop(const char *) { throw lexstop(); }

void check(const document &doc, long size) {
    for (const parastruct &p : doc.store)
        if (p.offset < 0 || p.len <= 0 || p.offset + p.len > size) abort();
    for (const auto &s : doc.sects)
        for (size_t i = 1; i < s->opers.size(); i++)
            if (!(s->opers[i - 1].word > s->opers[i].word)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    programname = "optable";
    lexfatalhook = stop;
    encodingtype e = static_cast<encodingtype>(data[0] % 4);
    std::vector<uint8_t> copy(data + 1, data + size);
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    if (fp == nullptr) abort();
    try {
        std::unique_ptr<document> doc = readsectsfrom(fp, e);
        check(*doc, static_cast<long>(copy.size()));
        char *text = nullptr;
        size_t length = 0;
        FILE *out = open_memstream(&text, &length);
        if (out == nullptr) abort();
        printsectsto(out, fp, *doc, e);
        fclose(out);
        free(text);
    } catch (const lexstop &) {
    }
    fclose(fp);
    return 0;
}
