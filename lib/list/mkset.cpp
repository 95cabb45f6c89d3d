// mkset: the first element inserted into the set of the rest, so that the
// last occurrence of each element is the one kept.
#include <vector>

#include "list.h"

namespace tarno {

listtype mkset(listtype x) {
    std::vector<celltype> elems;
    for (; x != nil; x = conslist_tail(x)) elems.push_back(conslist_head(x));
    listtype r = nil;
    for (size_t i = elems.size(); i-- > 0;) r = insert(elems[i], r);
    return r;
}

}  // namespace tarno
