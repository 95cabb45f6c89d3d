// Arbitrary bytes as a heap image file: the loader's checks must refuse or
// accept them without a crash, whatever the header, sizes, cells and
// references hold.
#include <cstdint>

#include "heap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tarno::imagecheck(reinterpret_cast<const char *>(data), size, 50);
    return 0;
}
