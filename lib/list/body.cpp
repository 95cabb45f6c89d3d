// body: as front, with its own failure text.
#include "builder.h"

namespace tarno {

listtype body(listtype x) { return allbutlast(x, "body failed"); }

}  // namespace tarno
