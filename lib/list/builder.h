// Building a new list from its front: each element is linked after the last
// one, so that a copy takes constant stack whatever the list's length.
#pragma once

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
