// setunion: x's elements missing from y, then y itself.
#include "builder.h"

namespace tarno {

listtype setunion(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x))
        if (!member(conslist_head(x), y)) b.add(conslist_head(x));
    return b.finish(y);
}

}  // namespace tarno
