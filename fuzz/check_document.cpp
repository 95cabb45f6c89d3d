// Fuzz target for the checker: a small prelude, then the input read as
// UTF-8 Unicode Z text, delivered paragraph by paragraph by the checker
// down to its end paragraph, never more paragraphs than a few per
// character.  Each run starts from no documents and an empty context
// stack; a collection every few dozen runs keeps the heap to the roots.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "checkprelude.h"
#include "types.h"
#include "user.h"
#include "univ.h"
#include "zlib.h"

using namespace tarno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        globalroots(INIT);
        encoding = UTF8;
        installschemalookup();
        return true;
    }();
    (void)started;
    std::string text = fuzzcheck::prelude;
    text.append(reinterpret_cast<const char *>(data), size);
    fuzzcheck::startrun(text);
    // Every paragraph holds at least one character, and each makes a few
    // reports at most besides itself.
    size_t delivered = 0;
    while (kindof(doordefval(cknextdef())) != con::enddef)
        if (++delivered > 8 * text.size() + 8) abort();
    fuzzcheck::endrun();
    static unsigned runs = 0;
    if (++runs % 32 == 0) gc(hp_collectroots);
    return 0;
}
