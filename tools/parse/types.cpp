// Types and signatures written in tactic and pattern text, made the shape
// the checker's types have: a product nested along its first factor is one
// product of all its factors, parentheses go (a parenthesised product stays
// one factor), and a schema signature's declarations are instantiated anew
// with their types made so too.
#include "parseinternal.h"

namespace tarno {

celltype tftype(celltype type) {
    if (type == bottom) return bottom;
    switch (kindof(type)) {
    case con::pstype: return mkpstype(tftype(pstype_type(type)));
    case con::prodtype: {
        // The levels along the first factor, outermost first.
        std::vector<celltype> levels;
        celltype t = type;
        for (; t != bottom && kindof(t) == con::prodtype && prodtype_types(t) != nil;
             t = conslist_head(prodtype_types(t)))
            levels.push_back(t);
        listbuilder b;
        b.add(tftype(t));
        for (size_t i = levels.size(); i-- > 0;)
            for (celltype l = conslist_tail(prodtype_types(levels[i])); l != nil; l = conslist_tail(l))
                b.add(tftype(conslist_head(l)));
        return mkprodtype(b.finish(nil));
    }
    case con::schematype: return mkschematype(tfsig(schematype_sig(type)));
    case con::parentype: return tftype(parentype_type(type));
    default: return type;
    }
}

celltype tfsig(celltype sig) {
    if (sig == bottom) return bottom;
    switch (kindof(sig)) {
    case con::schemasig: {
        listbuilder b;
        for (celltype l = schemasig_decs(sig); l != nil; l = conslist_tail(l)) {
            celltype dec = conslist_head(l);
            celltype tyte = mktyte(bottom);
            settytetype(tyte, tftype(decstype(dec)));
            b.add(mkinstdec(dec, tyte));
        }
        return mkschemasig(b.finish(nil));
    }
    case con::mergesig: return mkmergesig(tfsig(mergesig_sig1(sig)), tfsig(mergesig_sig2(sig)));
    default: return sig;
    }
}

}  // namespace tarno
