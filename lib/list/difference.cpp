// difference: each element of y, from its last to its first, removes one
// occurrence from x.
#include <vector>

#include "list.h"

namespace tarno {

listtype difference(listtype x, listtype y) {
    std::vector<celltype> elems;
    for (; y != nil; y = conslist_tail(y)) elems.push_back(conslist_head(y));
    for (size_t i = elems.size(); i-- > 0;) x = removeset(elems[i], x);
    return x;
}

}  // namespace tarno
