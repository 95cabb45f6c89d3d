// nlistmember: whether a node of a nat list holds n; nat lists end at
// bottom.
#include "list.h"

namespace tarno {

Boolean nlistmember(nattype n, nlisttype nl) {
    for (; nl != bottom; nl = nlist_tail(nl))
        if (nlist_nat(nl) == n) return TRUE;
    return FALSE;
}

}  // namespace tarno
