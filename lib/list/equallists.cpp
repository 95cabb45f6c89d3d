// equallists: the same elements position by position.
#include "list.h"

namespace tarno {

Boolean equallists(listtype x, listtype y) {
    for (; x != nil && y != nil; x = conslist_tail(x), y = conslist_tail(y))
        if (conslist_head(x) != conslist_head(y)) return FALSE;
    return x == nil && y == nil ? TRUE : FALSE;
}

}  // namespace tarno
