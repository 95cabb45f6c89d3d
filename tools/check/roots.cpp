// The checker's own roots: the context stack, the stand-by document and the
// per-document indexes.  The session's root registry calls them: INIT with
// the core roots, GC in every collection; the image holds none of them (a
// loaded image starts with an empty context stack).
#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

void checkroots(rootops op) {
    switch (op) {
    case INIT:
        initdocstk();
        standbydoc = bottom;
        envindexclear();
        break;
    case GC:
        gcdocstk();
        collroot2(&standbydoc);
        break;
    default: break;
    }
}

}  // namespace tarno
