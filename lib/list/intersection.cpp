// intersection: x's elements that are members of y.
#include "builder.h"

namespace tarno {

listtype intersection(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil; x = conslist_tail(x))
        if (member(conslist_head(x), y)) b.add(conslist_head(x));
    return b.finish(nil);
}

}  // namespace tarno
