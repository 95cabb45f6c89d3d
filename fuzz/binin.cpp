// Arbitrary bytes as a binary cell stream from a peer: the reader must
// refuse or accept them without a crash, and what it accepts must be a graph
// of whole cells that the heap's walks can visit and a collection can keep.
#include <cstdint>
#include <cstdio>

#include "cells.h"

using namespace tarno;

namespace {

celltype kept = 0;
int runs = 0;

void roots() {
    collroot2(&nil);
    collroot2(&n_0);
    collroot2(&kept);
}

int quiet(const char *, FILE *) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (nil == 0) {
        nil = mkdoor(mknillist());
        n_0 = mknatbox(0);
        documents = nil;
        kept = nil;
    }
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (f == nullptr) return 0;
    celltype x = binin(f);
    fclose(f);
    if (x != 0) {
        cellssize(x, SIZELAZY);
        putrepr(stdout, x, quiet, FALSE);
        kept = x;
    }
    if (++runs % 256 == 0) gc(roots);
    return 0;
}
