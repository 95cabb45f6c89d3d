// position: where e first occurs, counted from 1; 0 when it does not.
#include "list.h"

namespace tarno {

nattype position(celltype e, listtype x) {
    for (nattype i = 1; x != nil; i++, x = conslist_tail(x))
        if (conslist_head(x) == e) return i;
    return 0;
}

}  // namespace tarno
