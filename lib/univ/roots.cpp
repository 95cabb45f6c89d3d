// The number component's heap root: the free list of digit cells.
#include "uuinternal.h"

namespace tarno {

void p_a_free(rootops op) {
    switch (op) {
    case INIT: a_free = bottom; break;
    default: rootop(op, &a_free);
    }
}

void uuroots(rootops op) { p_a_free(op); }

}  // namespace tarno
