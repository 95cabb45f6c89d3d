// map: fn applied to every element.  fn sees the elements from the last to
// the first (its side effects happen in that order) and the results stand
// in x's order.
#include "builder.h"

namespace tarno {

listtype map(mapfntype fn, listtype x) {
    return fromback(x, [fn](celltype e, listtype r) { return mkconslist(fn(e), r); });
}

}  // namespace tarno
