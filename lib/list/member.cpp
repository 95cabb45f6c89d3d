// member: whether e is an element (by identity).
#include "list.h"

namespace tarno {

Boolean member(celltype e, listtype x) {
    for (; x != nil; x = conslist_tail(x))
        if (conslist_head(x) == e) return TRUE;
    return FALSE;
}

}  // namespace tarno
