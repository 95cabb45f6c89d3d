// append: x's cells new, y shared.
#include "builder.h"

namespace tarno {

listtype append(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x)) b.add(conslist_head(x));
    return b.finish(y);
}

}  // namespace tarno
