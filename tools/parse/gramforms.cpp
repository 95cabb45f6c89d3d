// The formulas whose value the grammar's actions do not make in one maker
// call: operator applications built from the words met and the operands in
// text order, template applications with middle parts, the operator forms
// cut short by an error, membership, and the primaries that look at their
// parts (tuple selection, instantiation, a name as a reference).
#include "actions.h"
#include "parseinternal.h"
#include "univ.h"

namespace tarno {

celltype conv(celltype frm) { return frm == bottom ? bottom : frm2term(tfterm(frm)); }

celltype memfrm(celltype left, celltype right) {
    return mkrelfrm(mkrefterm(mklitname(memword, nil), mknilterms()), lst(left, right));
}

celltype opapp(nattype cat, listtype names, listtype operands) {
    celltype ref = mkoprefterm(names);
    return cat == RELCAT ? mkrelfrm(ref, operands) : mkappfrm(ref, operands);
}

celltype operror(celltype wordname, celltype keep) {
    reportword("S_OPWORDEXPR", litname_word(wordname));
    return keep;
}

// ---------------------------------------------------------------- template middles

celltype targmore(celltype args, celltype marker, celltype word, celltype operand) {
    return mkpair(mkconslist(word, mkconslist(marker, pair_left(args))), mkconslist(operand, pair_right(args)));
}

listtype targwords(celltype args) { return reverse(pair_left(args)); }
listtype targops(celltype args) { return reverse(pair_right(args)); }

celltype targlast(celltype first, celltype args) {
    return pair_left(args) == nil ? first : conslist_head(pair_left(args));
}

// ---------------------------------------------------------------- primaries

celltype number(celltype univ) { return univ == bottom ? bottom : mkunivfrm(univtoterm(univ, bottom)); }

celltype tupleselect(celltype frm, celltype box) {
    if (box == bottom) {
        report("S_TUPLESELNAT");
        return frm;
    }
    return mktuselfrm(frm, natbox_val(box));
}

celltype instantiate(celltype frm, celltype exprs) {
    if (frm != bottom && kindof(frm) == con::reffrm) return mkreffrm(reffrm_name(frm), exprs);
    report("S_INSTONNAME");
    return frm;
}

// A decorated name that names no schema, whose undecorated name is a
// schema the checker knows, is that schema decorated: St′ written as Z
// texts write it means St ′, the strokes applied in the order written.
celltype reference(celltype name) {
    if (kindof(name) != con::litname) return mkreffrm(name, mknilfrm());
    genxidelta(mkrefterm(name, mknilterms()));
    celltype decors = litname_decors(name);
    if (decors != nil && ck2findschema(name) == bottom) {
        celltype base = mklitname(litname_word(name), nil);
        if (ck2findschema(base) != bottom) {
            celltype frm = mkreffrm(base, mknilfrm());
            for (celltype d = decors; d != nil; d = conslist_tail(d)) frm = mkdecorfrm(frm, conslist_head(d));
            return frm;
        }
    }
    return mkreffrm(name, mknilfrm());
}

}  // namespace tarno
