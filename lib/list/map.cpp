// map: fn applied to every element.  fn sees the elements from the last to
// the first (its side effects happen in that order) and the results stand
// in x's order.
#include <vector>

#include "list.h"

namespace tarno {

listtype map(mapfntype fn, listtype x) {
    std::vector<celltype> elems;
    for (; x != nil; x = conslist_tail(x)) elems.push_back(conslist_head(x));
    listtype r = nil;
    for (size_t i = elems.size(); i-- > 0;) {
        celltype v = fn(elems[i]);
        r = mkconslist(v, r);
    }
    return r;
}

}  // namespace tarno
