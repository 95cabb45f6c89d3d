// Lists as sets, compared by cell identity.
#include <vector>

#include "builder.h"
#include "list.h"

namespace tarno {

// insert: e put in front unless it is a member already.
listtype insert(celltype e, listtype x) { return member(e, x) ? x : mkconslist(e, x); }

// mkset: the first element inserted into the set of the rest, so that the
// last occurrence of each element is the one kept.
listtype mkset(listtype x) {
    std::vector<celltype> elems;
    for (; x != nil; x = conslist_tail(x)) elems.push_back(conslist_head(x));
    listtype r = nil;
    for (size_t i = elems.size(); i-- > 0;) r = insert(elems[i], r);
    return r;
}

// setunion: x's elements missing from y, then y itself.
listtype setunion(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x))
        if (!member(conslist_head(x), y)) b.add(conslist_head(x));
    return b.finish(y);
}

// intersection: x's elements that are members of y.
listtype intersection(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x))
        if (member(conslist_head(x), y)) b.add(conslist_head(x));
    return b.finish(nil);
}

// removeset: x without the first occurrence of e; the cells after it are
// shared, and without an occurrence the whole list is copied.
listtype removeset(celltype e, listtype x) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x)) {
        if (conslist_head(x) == e) return b.finish(conslist_tail(x));
        b.add(conslist_head(x));
    }
    return b.finish(nil);
}

// difference: each element of y, from its last to its first, removes one
// occurrence from x.
listtype difference(listtype x, listtype y) {
    std::vector<celltype> elems;
    for (; y != nil; y = conslist_tail(y)) elems.push_back(conslist_head(y));
    for (size_t i = elems.size(); i-- > 0;) x = removeset(elems[i], x);
    return x;
}

}  // namespace tarno
