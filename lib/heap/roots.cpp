// The base root of the store: bottom, the unique undefined value, a DOOR onto
// the heap string "<bottom>".
#include "eject.h"
#include "heap.h"

namespace tarno {

celltype bottom = 0;

void p_bottom(rootops op) {
    switch (op) {
    case INIT: bottom = mkdoor(mksym("<bottom>")); break;
    default: rootop(op, &bottom);
    }
}

}  // namespace tarno
