// Lists as sets, compared by cell identity.
#include <unordered_map>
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
// occurrence from x.  Removing an element k times takes its first k
// occurrences whatever the other removals do, so one walk of x with a count
// per element gives the same list: the cells in front of the last
// occurrence removed are new and those behind it shared, as the removals one
// by one leave them; when some element of y does not occur in x, every cell
// is new.
listtype difference(listtype x, listtype y) {
    if (y == nil) return x;
    std::unordered_map<celltype, nattype> toremove;
    nattype wanted = 0;
    for (; y != nil; y = conslist_tail(y), wanted++) toremove[conslist_head(y)]++;
    std::vector<celltype> kept;
    size_t keptbeforelast = 0;   // kept elements in front of the last removal
    listtype afterlast = x;      // the cells behind it
    nattype removed = 0;
    for (listtype l = x; l != nil; l = conslist_tail(l)) {
        auto it = toremove.find(conslist_head(l));
        if (it != toremove.end() && it->second > 0) {
            it->second--;
            removed++;
            keptbeforelast = kept.size();
            afterlast = conslist_tail(l);
        } else {
            kept.push_back(conslist_head(l));
        }
    }
    size_t fresh = removed == wanted ? keptbeforelast : kept.size();
    listbuilder b;
    for (size_t i = 0; i < fresh; i++) b.add(kept[i]);
    return b.finish(removed == wanted ? afterlast : nil);
}

}  // namespace tarno
