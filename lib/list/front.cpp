// front: a new list of all elements but the last.
#include "builder.h"

namespace tarno {

listtype front(listtype x) { return allbutlast(x, "front failed"); }

}  // namespace tarno
