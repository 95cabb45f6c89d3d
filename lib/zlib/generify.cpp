// Companions of the fresh instances: marking generic parameters instantiable
// or rigid, the actual-parameter terms that refer to a parameter list, and
// the expansion of every abbreviation in a type.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

void generify(listtype gens) {
    for (listtype l = gens; l != nil; l = conslist_tail(l)) setgendecfsh(conslist_head(l), TRUEBOOLE);
}

void ungenerify(listtype gens) {
    for (listtype l = gens; l != nil; l = conslist_tail(l)) setgendecfsh(conslist_head(l), FALSEBOOLE);
}

// Unresolved references: a copy of each parameter's name with no actual
// parameters, no declaration and no type, for the checker to resolve.
celltype genstoterms(listtype gens) {
    celltype first = 0, last = 0;
    for (listtype l = gens; l != nil; l = conslist_tail(l)) {
        celltype cell = mkconsterms(mkrefterm(cpname(decname(conslist_head(l))), mknilterms()), bottom);
        if (last == 0) first = cell;
        else setconstermsrear(last, cell);
        last = cell;
    }
    celltype end = mknilterms();
    if (last == 0) return end;
    setconstermsrear(last, end);
    return first;
}

celltype fullyexpand(celltype type) {
    while (eatype(type)) type = deepexpand(type);
    return type;
}

}  // namespace tarno
