// The heap a benchmark runs on: started once per process with the roots the
// makers take their defaults from.
#pragma once

#include "cells.h"

namespace benchheap {

// TRUE the first time only, when the heap has just been started.
inline bool startheap() {
    using namespace tarno;
    static bool started = false;
    if (started) return false;
    started = true;
    nil = mknillist();   // the first allocation also initialises the store
    nil = mkdoor(nil);
    n_0 = mknatbox(0);
    documents = nil;
    return true;
}

}  // namespace benchheap
