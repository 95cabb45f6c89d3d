// removeset: x without the first occurrence of e; the cells after it are
// shared, and without an occurrence the whole list is copied.
#include "builder.h"

namespace tarno {

listtype removeset(celltype e, listtype x) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x)) {
        if (conslist_head(x) == e) return b.finish(conslist_tail(x));
        b.add(conslist_head(x));
    }
    return b.finish(nil);
}

}  // namespace tarno
