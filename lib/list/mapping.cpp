// Mapping: functions over the elements, the two sides of association
// lists and pairing two lists.
#include "builder.h"

namespace tarno {

// map: fn applied to every element.  fn sees the elements from the last to
// the first (its side effects happen in that order) and the results stand
// in x's order.
listtype map(mapfntype fn, listtype x) {
    return fromback(x, [fn](celltype e, listtype r) { return mkconslist(fn(e), r); });
}

// mapcat: the lists fn returns, joined in place, in x's order; fn sees the
// elements from the last to the first.
listtype mapcat(mapcatfntype fn, listtype x) {
    return fromback(x, [fn](celltype e, listtype r) { return appendquick(fn(e), r); });
}

// mapleft: the left components of a list of pairs.
listtype mapleft(listtype al) { return components(al, true, "mapleft"); }

// mapright: the right components of a list of pairs.
listtype mapright(listtype al) { return components(al, false, "mapright"); }

// zip: pairs of the elements at the same position, as long as the shorter.
listtype zip(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil && y != nil; x = conslist_tail(x), y = conslist_tail(y))
        b.add(mkpair(conslist_head(x), conslist_head(y)));
    return b.finish(nil);
}

}  // namespace tarno
