// Helpers of the list operations that work from a list's back, and of the
// pair lists; the builder and the element vector are in list.h.
#pragma once

#include <vector>

#include "eject.h"
#include "list.h"

namespace tarno {

// Folds x from its last element to its first: r starts as nil and becomes
// step(e, r) for each element e in turn.
template <typename Step>
listtype fromback(listtype x, Step step) {
    std::vector<celltype> elems = elements(x);
    listtype r = nil;
    for (size_t i = elems.size(); i-- > 0;) r = step(elems[i], r);
    return r;
}

// front and body: a new list of all elements but the last.
inline listtype allbutlast(listtype x, const char *reason) {
    if (x == nil) eject(reason);
    listbuilder b;
    for (; conslist_tail(x) != nil; x = conslist_tail(x)) b.add(conslist_head(x));
    return b.finish(nil);
}

// mapleft and mapright: one component of every pair, each element checked
// to be a pair before its field is taken.
inline listtype components(listtype al, bool left, const char *caller) {
    listbuilder b;
    for (; al != nil; al = conslist_tail(al)) {
        celltype p = conslist_head(al);
        if (p == bottom || kindof(p) != con::pair) badcons(p, caller);
        b.add(left ? pair_left(p) : pair_right(p));
    }
    return b.finish(nil);
}

}  // namespace tarno
