// Fuzz target for the typesetting of checked paragraphs: a small prelude,
// then the input as UTF-8 Unicode Z text, checked paragraph by paragraph,
// and everything the checker delivers (the paragraphs with their types,
// the scope, type and syntax reports, the end paragraph) typeset in the
// plain style into a string, as a run without windows writes it.  No
// input may crash it or reach an internal error.
#include "checkprelude.h"
#include "pagerun.h"

using namespace tarno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        fuzzcheck::start();   // the registry starts the typesetting's roots too
        fuzzpage::startmaps();
        return true;
    }();
    (void)started;
    fuzzcheck::run(data, size, [](celltype def) {
        unsigned kind = kindof(doordefval(def));
        // Informal text and the index are no paragraphs of the plain output.
        if (kind != con::informaldef && kind != con::indexdef) myfree(sput(putdef, def, con::asciistyle));
    });
    static unsigned runs = 0;
    if (++runs % 32 == 0) gc(hp_collectroots);
    return 0;
}
