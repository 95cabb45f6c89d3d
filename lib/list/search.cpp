// Taking lists apart and searching them: lengths, positions, elements,
// membership, association lists and equality.
#include "eject.h"
#include "list.h"

namespace tarno {

// length: the number of elements.
nattype length(listtype x) {
    nattype n = 0;
    for (; x != nil; x = conslist_tail(x)) n++;
    return n;
}

// item: the element at a position counted from 1.
celltype item(nattype n, listtype x) {
    for (nattype i = 1; x != nil; i++, x = conslist_tail(x))
        if (i >= n) return conslist_head(x);
    return bottom;
}

// position: where e first occurs, counted from 1; 0 when it does not.
nattype position(celltype e, listtype x) {
    for (nattype i = 1; x != nil; i++, x = conslist_tail(x))
        if (conslist_head(x) == e) return i;
    return 0;
}

// foot: the last element.
celltype foot(listtype x) {
    if (x == nil) eject("foot failed");
    while (conslist_tail(x) != nil) x = conslist_tail(x);
    return conslist_head(x);
}

// drop: the shared rest after the first n elements.
listtype drop(listtype x, nattype n) {
    for (; n > 0 && x != nil; n--) x = conslist_tail(x);
    return x;
}

// member: whether e is an element (by identity).
Boolean member(celltype e, listtype x) {
    for (; x != nil; x = conslist_tail(x))
        if (conslist_head(x) == e) return TRUE;
    return FALSE;
}

// assoc: the right of the first pair whose left is k.
celltype assoc(celltype k, listtype al) {
    for (; al != nil; al = conslist_tail(al))
        if (pair_left(conslist_head(al)) == k) return pair_right(conslist_head(al));
    return bottom;
}

// equallists: the same elements position by position.
Boolean equallists(listtype x, listtype y) {
    for (; x != nil && y != nil; x = conslist_tail(x), y = conslist_tail(y))
        if (conslist_head(x) != conslist_head(y)) return FALSE;
    return x == nil && y == nil ? TRUE : FALSE;
}

// nlistmember: whether a node of a nat list holds n; nat lists end at
// bottom.
Boolean nlistmember(nattype n, nlisttype nl) {
    for (; nl != bottom; nl = nlist_tail(nl))
        if (nlist_nat(nl) == n) return TRUE;
    return FALSE;
}

// nlistposition: where n first occurs in a nat list, counted from 1; 0
// when it does not.
nattype nlistposition(nattype n, nlisttype nl) {
    for (nattype i = 1; nl != bottom; i++, nl = nlist_tail(nl))
        if (nlist_nat(nl) == n) return i;
    return 0;
}

}  // namespace tarno
