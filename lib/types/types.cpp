// Following the bindings of type and signature variables, and the one
// change of a type cell's kind in place: a resolved name type.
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

void retypenametype(celltype type, unsigned kind, celltype dec) {
    static_assert(cellbytes[con::giventype] == cellbytes[con::nametype] && cellbytes[con::gentype] == cellbytes[con::nametype]);
    if (type == bottom || kindof(type) != con::nametype) badcons(type, "retypenametype");
    if (kind != con::giventype && kind != con::gentype) badord(kind, "retypenametype");
    cellcons(type) = static_cast<uint16_t>((cellcons(type) & ~0x7fffu) | kind);
    if (kind == con::giventype) setgiventypedec(type, dec);
    else setgentypedec(type, dec);
}

}  // namespace tarno
