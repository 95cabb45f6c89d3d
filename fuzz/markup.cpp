// Fuzz target for the mark-up converters: the first byte chooses the
// converter (even: LaTeX, odd: troff) and whether the rest is read as a
// phrase under a mark-up file (bit 1); the rest is the document.  Mark-up
// files named by the document are served from memory: "k.kit.mud" holds a
// few key directives, every other name cannot be opened.  A conversion may
// end with status 0 or 1; anything else, a crash or a sanitizer report, is
// a fault; so is any difference between the conversion with the fast paths
// and the one through the stages alone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "eject.h"
#include "markup.h"

using namespace tarno;

namespace {

const char latexkit[] = "%%Zinchar \\cup U+222A\n%%Zword \\natone \\nat_1\n%%Zchar \\nat U+2115\n";
const char troffkit[] = ".Zo cup U+222A\n.Zw natone nat^1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    programname = "fuzz_markup";
    markupkind kind = (data[0] & 1) != 0 ? TROFFMARKUP : LATEXMARKUP;
    bool phrase = (data[0] & 2) != 0;
    std::string doc(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::string kit = kind == LATEXMARKUP ? latexkit : troffkit;
    fileopener open = [&](const std::string &path) -> FILE * {
        if (path == "k.kit.mud") return fmemopen(kit.data(), kit.size(), "r");
        return nullptr;
    };
    // With and without the fast paths: the same bytes, reports and status.
    std::string results[2][2];
    int statuses[2];
    for (int fast = 0; fast < 2; fast++) {
        markupfastpaths = fast == 1;
        FILE *in = doc.empty() ? fopen("/dev/null", "r") : fmemopen(doc.data(), doc.size(), "r");
        char *outbuf = nullptr, *errbuf = nullptr;
        size_t outlen = 0, errlen = 0;
        FILE *out = open_memstream(&outbuf, &outlen);
        FILE *err = open_memstream(&errbuf, &errlen);
        if (in == nullptr || out == nullptr || err == nullptr) abort();
        std::vector<std::string> args = {"fuzz_markup"};
        if (phrase) args.insert(args.end(), {"-z", "k.kit.mud"});
        statuses[fast] = runmarkup(kind, args, in, out, err, open);
        fclose(in);
        fclose(out);
        fclose(err);
        results[fast][0].assign(outbuf, outlen);
        results[fast][1].assign(errbuf, errlen);
        free(outbuf);
        free(errbuf);
        if (statuses[fast] != 0 && statuses[fast] != 1) abort();
    }
    markupfastpaths = true;
    if (statuses[0] != statuses[1] || results[0][0] != results[1][0] || results[0][1] != results[1][1]) abort();
    return 0;
}
