// Equality of types, and of the small values syntax carries: connectives,
// strings and numbers.  Types are equal when they have the same shape over
// the same declarations once bound variables are followed and abbreviations
// expanded; schema types compare their components' types in signature
// order and not their names.
#include "univ.h"
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

// The pairs still to compare wait on a stack, the earlier parts on top, so
// that the comparison runs in written order without a C++ frame per level.
Boolean equaltypes(celltype s, celltype t) {
    std::vector<std::pair<celltype, celltype>> pending{{s, t}};
    std::vector<std::pair<celltype, celltype>> parts;
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        a = prune(a);
        b = prune(b);
        if (a == b) continue;
        if (is(a, con::abbrtype)) a = expandtype(a);
        if (is(b, con::abbrtype)) b = expandtype(b);
        unsigned k = a == bottom ? 0 : kindof(a);
        if (k != (b == bottom ? 0 : kindof(b))) return FALSE;
        parts.clear();
        switch (k) {
        case con::giventype:
            if (giventype_dec(a) != giventype_dec(b)) return FALSE;
            break;
        case con::gentype:
            if (gentype_dec(a) != gentype_dec(b)) return FALSE;
            break;
        case con::pstype: parts.push_back({pstype_type(a), pstype_type(b)}); break;
        case con::prodtype: {
            listtype x = prodtype_types(a), y = prodtype_types(b);
            for (; x != nil && y != nil; x = conslist_tail(x), y = conslist_tail(y))
                parts.push_back({conslist_head(x), conslist_head(y)});
            if (x != nil || y != nil) return FALSE;
            break;
        }
        case con::schematype: {
            listtype x = sigdecs(schematype_sig(a)), y = sigdecs(schematype_sig(b));
            for (; x != nil && y != nil; x = conslist_tail(x), y = conslist_tail(y))
                parts.push_back({decstype(conslist_head(x)), decstype(conslist_head(y))});
            if (x != nil || y != nil) return FALSE;
            break;
        }
        case con::vartype: return FALSE;
        default: badcons(a, "equaltypes");
        }
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    }
    return TRUE;
}

Boolean eqlog(celltype a, celltype b) {
    if (kindof(a) != kindof(b)) return FALSE;
    if (kindof(a) == con::andlog) return andlog_and(a) == andlog_and(b) ? TRUE : FALSE;
    return TRUE;
}

Boolean eqstr(celltype a, celltype b) {
    if (kindof(a) != kindof(b)) return FALSE;
    if (kindof(a) != con::wsymstr) badcons(a, "eqstr");
    return zzstrcmp(wsymtext(wsymstr_wsym(a)), wsymtext(wsymstr_wsym(b))) == 0 ? TRUE : FALSE;
}

Boolean eqnumb(celltype a, celltype b) {
    if (kindof(a) != kindof(b)) return FALSE;
    if (kindof(a) != con::univnumb) badcons(a, "eqnumb");
    return uurel(univnumb_univ(a), univnumb_univ(b)) == 0 ? TRUE : FALSE;
}

}  // namespace tarno
