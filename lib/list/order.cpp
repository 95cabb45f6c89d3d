// Ordering: the stable merge sort and insertion into an ordered list.
#include <algorithm>
#include <vector>

#include "builder.h"

namespace tarno {

// sort and its insertion step.
//
// The order is that of inserting x's elements, first to last, into a new
// list, each before the first element already there that is not less than
// it (fn(there, new) >= 0).  Equal elements therefore end up in the reverse
// of their order in x: the result is the stable ordering of x reversed.
// Inserting one by one costs a quadratic number of calls and cells, so the
// ordering is made by a stable merge of runs of the reversed elements, which
// compares in the same direction (the element that came later in x, the
// one "already there", first) and gives the same list for every consistent
// comparison.
listtype insertinto(celltype e, listtype x, cmpfntype fn) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x)) {
        if (fn(conslist_head(x), e) >= 0) break;
        b.add(conslist_head(x));
    }
    return b.finish(mkconslist(e, x));
}

listtype sort(listtype x, cmpfntype fn) {
    // The elements, last of x first.
    std::vector<celltype> a;
    for (; x != nil; x = conslist_tail(x)) a.push_back(conslist_head(x));
    std::vector<celltype> reversed(a.rbegin(), a.rend());
    a.swap(reversed);
    std::vector<celltype> tmp(a.size());
    for (size_t width = 1; width < a.size(); width *= 2) {
        for (size_t lo = 0; lo < a.size(); lo += 2 * width) {
            size_t mid = std::min(lo + width, a.size()), hi = std::min(lo + 2 * width, a.size());
            size_t i = lo, j = mid, k = lo;
            // An element of the later run goes first only when it is
            // strictly less than the earlier run's element.
            while (i < mid && j < hi) tmp[k++] = fn(a[j], a[i]) < 0 ? a[j++] : a[i++];
            while (i < mid) tmp[k++] = a[i++];
            while (j < hi) tmp[k++] = a[j++];
        }
        a.swap(tmp);
    }
    listtype r = nil;
    for (size_t i = a.size(); i-- > 0;) r = mkconslist(a[i], r);
    return r;
}

}  // namespace tarno
