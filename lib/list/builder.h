// Building a new list from its front: each element is linked after the last
// one, so that a copy takes constant stack whatever the list's length.  And
// the elements of a list in a vector, for operations that work from its back.
#pragma once

#include <vector>

#include "eject.h"
#include "list.h"

namespace tarno {

struct listbuilder {
    listtype first = nil;
    listtype last = nil;

    void add(celltype e) {
        listtype cell = mkconslist(e, nil);
        if (last == nil) first = cell;
        else setconslisttail(last, cell);
        last = cell;
    }
    // The list built, followed by rest (shared).
    listtype finish(listtype rest) {
        if (last == nil) return rest;
        setconslisttail(last, rest);
        return first;
    }
};

// The elements of x in order.
inline std::vector<celltype> elements(listtype x) {
    std::vector<celltype> elems;
    for (; x != nil; x = conslist_tail(x)) elems.push_back(conslist_head(x));
    return elems;
}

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
