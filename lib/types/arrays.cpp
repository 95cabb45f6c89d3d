// Nat lists and growable arrays.
#include "eject.h"
#include "types.h"

namespace tarno {

nattype nfoot(celltype nl) {
    if (nl == bottom) eject("nfoot failed");
    while (nlist_tail(nl) != bottom) nl = nlist_tail(nl);
    return nlist_nat(nl);
}

namespace {

// The block that holds position i (from 1), making the blocks up to it;
// i becomes the position within that block.
celltype blockof(celltype array, nattype &i, const char *caller) {
    // Positions count from 1: there is no element 0.
    if (i == 0) eject(caller);
    while (i > 64) {
        if (array_hunk(array) == bottom) setarrayhunk(array, mkarray());
        array = array_hunk(array);
        i -= 64;
    }
    return array;
}

}  // namespace

celltype arrayitem(celltype array, nattype i) {
    celltype block = blockof(array, i, "arrayitem failed");
    return array_elem(block, i - 1);
}

void setarrayitem(celltype array, nattype i, celltype value) {
    celltype block = blockof(array, i, "setarrayitem failed");
    setarrayelem(block, i - 1, value);
}

}  // namespace tarno
