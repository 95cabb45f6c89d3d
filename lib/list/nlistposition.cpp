// nlistposition: where n first occurs in a nat list, counted from 1; 0
// when it does not.
#include "list.h"

namespace tarno {

nattype nlistposition(nattype n, nlisttype nl) {
    for (nattype i = 1; nl != bottom; i++, nl = nlist_tail(nl))
        if (nlist_nat(nl) == n) return i;
    return 0;
}

}  // namespace tarno
