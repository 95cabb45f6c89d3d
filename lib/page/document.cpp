// The whole of a typeset file: every paragraph of the sections read from
// one file, in order, as the specification window shows them.
#include "page.h"
#include "zlib.h"

namespace tarno {

void putfile(troffconnection *troff, const char *path, ordtype style, void (*after)(celltype def)) {
    for (celltype docs = finddocbypath(path); docs != nil; docs = conslist_tail(docs))
        for (celltype l = doc_defs(conslist_head(docs)); l != nil; l = conslist_tail(l)) {
            celltype def = conslist_head(l);
            if (defquiet(def) == TRUEBOOLE) continue;
            putdef(troff, def, style);
            if (after != nullptr) after(def);
        }
}

}  // namespace tarno
