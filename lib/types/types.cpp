// Following the bindings of type and signature variables.
#include "types.h"

namespace tarno {

celltype prune(celltype type) {
    while (type != bottom && kindof(type) == con::vartype && vartype_type(type) != bottom) type = vartype_type(type);
    return type;
}

celltype prunesig(celltype sig) {
    while (sig != bottom && kindof(sig) == con::varsig && varsig_sig(sig) != bottom) sig = varsig_sig(sig);
    return sig;
}

}  // namespace tarno
