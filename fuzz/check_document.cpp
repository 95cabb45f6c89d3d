// Fuzz target for the checker: a small prelude, then the input read as
// UTF-8 Unicode Z text, delivered paragraph by paragraph by the checker
// down to its end paragraph.  Each run starts from no documents and an
// empty context stack; a collection every few dozen runs keeps the heap to
// the roots.
#include "checkprelude.h"

using namespace tarno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        fuzzcheck::start();
        return true;
    }();
    (void)started;
    fuzzcheck::run(data, size, [](celltype) {});
    static unsigned runs = 0;
    if (++runs % 32 == 0) gc(hp_collectroots);
    return 0;
}
