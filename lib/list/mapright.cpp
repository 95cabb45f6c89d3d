// mapright: the right components of a list of pairs.
#include "builder.h"

namespace tarno {

listtype mapright(listtype al) { return components(al, false, "mapright"); }

}  // namespace tarno
