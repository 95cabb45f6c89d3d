// mapleft: the left components of a list of pairs.
#include "builder.h"

namespace tarno {

listtype mapleft(listtype al) { return components(al, true, "mapleft"); }

}  // namespace tarno
