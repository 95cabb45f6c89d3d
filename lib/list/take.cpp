// take: a new list of the first n elements.
#include "builder.h"

namespace tarno {

listtype take(listtype x, nattype n) {
    listbuilder b;
    for (; n > 0 && x != nil; n--, x = conslist_tail(x)) b.add(conslist_head(x));
    return b.finish(nil);
}

}  // namespace tarno
