// What the two files of built-in roots share: the root procedures made from
// the root lists.
#pragma once

#include "zlibinternal.h"

namespace tarno {

// Every root starts as bottom; the other operations are the common ones.
#define TARNO_DEFINE_ROOT(r)      \
    celltype r = 0;               \
    void p_##r(rootops op) {      \
        if (op == INIT) r = bottom; \
        else rootop(op, &r);      \
    }
#define TARNO_VISIT_ROOT(r) p_##r(op);

}  // namespace tarno
