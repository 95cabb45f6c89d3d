// Fuzz target for the decoders of Z text: the first byte chooses the
// encoding (UNKNOWN, UCS-4, UTF-8 or UTF-16BE), the rest is read as a file
// in it up to the end of input.  Every character read must come back
// unchanged when written in the same encoding and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ucs.h"

using namespace tarno;

namespace {

std::vector<zchartype> readall(encodingtype e, const uint8_t *data, size_t size) {
    std::vector<zchartype> cs;
    if (size == 0) return cs;
    std::vector<uint8_t> copy(data, data + size);
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    if (fp == nullptr) abort();
    UFILE in = {fp, e};
    for (zchartype c; (c = nextzchar(&in)) != ZEOF;) {
        cs.push_back(c);
        if (in.encoding == UNKNOWN) abort();   // the first read settles it
    }
    fclose(fp);
    return cs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    encodingtype e = static_cast<encodingtype>(data[0] % 4);
    std::vector<zchartype> cs = readall(e, data + 1, size - 1);
    if (cs.empty()) return 0;

    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    if (fp == nullptr) abort();
    UFILE out = {fp, e};
    for (zchartype c : cs) printzchar(&out, c);
    fclose(fp);
    std::vector<zchartype> again = readall(e, reinterpret_cast<const uint8_t *>(buf), len);
    free(buf);
    if (again != cs) abort();
    return 0;
}
