// foot: the last element.
#include "eject.h"
#include "list.h"

namespace tarno {

celltype foot(listtype x) {
    if (x == nil) eject("foot failed");
    while (conslist_tail(x) != nil) x = conslist_tail(x);
    return conslist_head(x);
}

}  // namespace tarno
