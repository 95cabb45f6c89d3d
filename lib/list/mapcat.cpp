// mapcat: the lists fn returns, joined in place, in x's order; fn sees the
// elements from the last to the first.
#include "builder.h"

namespace tarno {

listtype mapcat(mapcatfntype fn, listtype x) {
    return fromback(x, [fn](celltype e, listtype r) { return appendquick(fn(e), r); });
}

}  // namespace tarno
