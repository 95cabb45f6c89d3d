// mapcat: the lists fn returns, joined in place, in x's order; fn sees the
// elements from the last to the first.
#include <vector>

#include "list.h"

namespace tarno {

listtype mapcat(mapcatfntype fn, listtype x) {
    std::vector<celltype> elems;
    for (; x != nil; x = conslist_tail(x)) elems.push_back(conslist_head(x));
    listtype r = nil;
    for (size_t i = elems.size(); i-- > 0;) {
        listtype v = fn(elems[i]);
        r = appendquick(v, r);
    }
    return r;
}

}  // namespace tarno
