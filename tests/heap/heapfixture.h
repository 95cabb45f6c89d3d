// Starting a heap in a test child: the store and the roots that makers take
// their defaults from, as the root registry sets them up.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cells.h"

namespace heaptest {

inline void startheap() {
    using namespace tarno;
    nil = mknillist();     // the first allocation also initialises the store
    nil = mkdoor(nil);
    n_0 = mknatbox(0);
    documents = nil;
}

// The printed form of a cell, as the debugging print writes it.
inline std::string printed(tarno::celltype x, tarno::Boolean openingdoors = tarno::FALSE) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    tarno::putrepr(f, x, fputs, openingdoors);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// Every cell of the current space, by walking the chunks' headers.
template <typename Fn>
void eachcell(Fn fn) {
    using namespace tarno;
    chunktype *c = heapstore.tospace == NURSERY ? heapstore.nursery : heapstore.oracle;
    for (; c != nullptr; c = c->nextchunk) {
        uint32_t p = c->heapstore;
        uint32_t end = c == heapstore.curchunk ? heapstore.firstfree : c->heapstore + c->size;
        while (p + 4 <= end) {
            celltype x = p + 4;
            if (cellcons(x) == MOVEDK) break;
            fn(x);
            p = x + bodysize(x);
        }
        if (c == heapstore.curchunk) break;
    }
}

}  // namespace heaptest
