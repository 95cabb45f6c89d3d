// item: the element at a position counted from 1.
#include "list.h"

namespace tarno {

celltype item(nattype n, listtype x) {
    for (nattype i = 1; x != nil; i++, x = conslist_tail(x))
        if (i >= n) return conslist_head(x);
    return bottom;
}

}  // namespace tarno
