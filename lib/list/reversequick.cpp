// reversequick: every tail pointed at the previous cell.
#include "list.h"

namespace tarno {

listtype reversequick(listtype x) {
    listtype prev = nil;
    while (x != nil) {
        listtype next = conslist_tail(x);
        setconslisttail(x, prev);
        prev = x;
        x = next;
    }
    return prev;
}

}  // namespace tarno
