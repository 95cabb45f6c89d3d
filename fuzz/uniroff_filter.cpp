// Fuzz target for uniroff's filter: the first byte chooses the encoding, the
// rest is the Z text, filtered with the installed map (TARNO must name an
// installation root).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "eject.h"
#include "uniroff.h"

using namespace tarno;

namespace {

u2smappingtype *map = nullptr;
FILE *sink = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    if (map == nullptr) {
        programname = "uniroff";
        map = loaduniroffmap();
        sink = fopen("/dev/null", "w");
        if (sink == nullptr) abort();
    }
    std::vector<uint8_t> copy(data + 1, data + size);
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    if (fp == nullptr) abort();
    UFILE in = {fp, static_cast<encodingtype>(data[0] % 4)};
    filter(&in, sink, map);
    fclose(fp);
    return 0;
}
