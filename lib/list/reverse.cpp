// reverse: a new list of x's elements in reverse order.
#include "list.h"

namespace tarno {

listtype reverse(listtype x) {
    listtype r = nil;
    for (; x != nil; x = conslist_tail(x)) r = mkconslist(conslist_head(x), r);
    return r;
}

}  // namespace tarno
