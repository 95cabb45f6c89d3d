// zip: pairs of the elements at the same position, as long as the shorter.
#include "builder.h"

namespace tarno {

listtype zip(listtype x, listtype y) {
    listbuilder b;
    for (; x != nil && y != nil; x = conslist_tail(x), y = conslist_tail(y))
        b.add(mkpair(conslist_head(x), conslist_head(y)));
    return b.finish(nil);
}

}  // namespace tarno
