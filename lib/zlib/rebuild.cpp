// The generic maker step of the rebuild walk: a node made by constructor
// number from the values its fields were given.
#include "rebuild.h"

namespace tarno {

celltype makenode(unsigned k, const uint32_t *vals, uint32_t carried, celltype src) {
    const consdesc &c = constable[k];
    uint32_t args[32];
    unsigned n = 0;
    for (unsigned i = 0; i < c.nfields; i++)
        if (c.args >> i & 1) args[n++] = vals[i];
    celltype made = mkgeneric(k, args);
    uint32_t rest = carried & ~c.args;
    if (rest == 0) return made;
    celltype body = contentcell(made);
    for (unsigned i = 0; i < c.nfields; i++) {
        if (!(rest >> i & 1)) continue;
        const fielddesc &f = c.fields[i];
        if (f.kind == FD_ORD) cellhalf(body, f.offset) = static_cast<uint16_t>(vals[i]);
        else cellword(body, f.offset) = vals[i];
        for (unsigned j = 1; j < f.count; j++) cellword(body, f.offset + 4 * j) = cellword(src, f.offset + 4 * j);
    }
    return made;
}

}  // namespace tarno
