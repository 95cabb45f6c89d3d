// drop: the shared rest after the first n elements.
#include "list.h"

namespace tarno {

listtype drop(listtype x, nattype n) {
    for (; n > 0 && x != nil; n--) x = conslist_tail(x);
    return x;
}

}  // namespace tarno
