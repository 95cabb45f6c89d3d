// length: the number of elements.
#include "list.h"

namespace tarno {

nattype length(listtype x) {
    nattype n = 0;
    for (; x != nil; x = conslist_tail(x)) n++;
    return n;
}

}  // namespace tarno
