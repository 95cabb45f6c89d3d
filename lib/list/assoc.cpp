// assoc: the right of the first pair whose left is k.
#include "list.h"

namespace tarno {

celltype assoc(celltype k, listtype al) {
    for (; al != nil; al = conslist_tail(al))
        if (pair_left(conslist_head(al)) == k) return pair_right(conslist_head(al));
    return bottom;
}

}  // namespace tarno
