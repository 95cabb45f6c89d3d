// Starting a heap with the cell kinds in a test child: the store and the
// roots that makers take their defaults from, as the root registry sets
// them up; with the store tests' printed form and cell walk.
#pragma once

#include "cells.h"
#include "storefixture.h"

namespace heaptest {

using storetest::eachcell;
using storetest::printed;

inline void startheap() {
    using namespace tarno;
    nil = mknillist();     // the first allocation also initialises the store
    nil = mkdoor(nil);
    n_0 = mknatbox(0);
    documents = nil;
}

}  // namespace heaptest
