// insert: e put in front unless it is a member already.
#include "list.h"

namespace tarno {

listtype insert(celltype e, listtype x) { return member(e, x) ? x : mkconslist(e, x); }

}  // namespace tarno
