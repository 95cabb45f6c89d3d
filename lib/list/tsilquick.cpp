// tsilquick: a new cell of e linked after x's last cell.
#include "list.h"

namespace tarno {

listtype tsilquick(listtype x, celltype e) { return appendquick(x, mkconslist(e, nil)); }

}  // namespace tarno
