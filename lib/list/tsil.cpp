// tsil: a copy of x with e after its last element.
#include "list.h"

namespace tarno {

listtype tsil(listtype x, celltype e) { return append(x, mkconslist(e, nil)); }

}  // namespace tarno
