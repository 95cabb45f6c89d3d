// Schema texts of schema references, and the cells zeds locate.
#include "types.h"

namespace tarno {

namespace {

bool is(celltype x, unsigned k) { return x != bottom && kindof(x) == k; }

// A bar-less schema text with a true predicate: the text a schema reference
// [S] stands for when S is itself such a text.
bool isplaintext(celltype sch) {
    return is(sch, con::textsch) && is(textsch_pred(sch), con::truepred) && textsch_bar(sch) == 63;
}

// The schema term included by a one-inclusion declaration sequence, or 0.
celltype soleinclusion(celltype decls) {
    if (!is(decls, con::consdecls) || !is(consdecls_rear(decls), con::nildecls)) return 0;
    celltype fore = consdecls_fore(decls);
    if (fore == bottom || kindof(doordecval(fore)) != con::incldec) return 0;
    celltype tyte = incldec_tyte(fore);
    if (tyte == bottom) return 0;
    celltype term = tyte_term(tyte);
    return is(term, con::schterm) ? term : 0;
}

}  // namespace

celltype mkdeclssch(celltype decls) {
    celltype term = soleinclusion(decls);
    if (term != 0 && isplaintext(schterm_sch(term))) return schterm_sch(term);
    celltype sch = mktextsch(decls, mktruepred());
    settextschbar(sch, 63);
    return sch;
}

celltype mktermsch(celltype term) {
    if (is(term, con::schterm) && isplaintext(schterm_sch(term))) return schterm_sch(term);
    return mkdeclssch(mkconsdecls(mkincldec(mktyte(term)), mknildecls()));
}

Boolean istermsch(celltype sch) {
    if (!isplaintext(sch)) return FALSE;
    celltype term = soleinclusion(textsch_decls(sch));
    if (term == 0) return FALSE;
    celltype inner = schterm_sch(term);
    return is(inner, con::textsch) && textsch_bar(inner) == 63 ? TRUE : FALSE;
}

celltype zedcell(celltype zed) {
    unsigned k = zed == bottom ? 0 : kindof(zed);
    if (k < con::termzed || k > con::numbzed || k == con::multized || k == con::symzed) badcons(zed, "zedcell");
    if (k == con::defzed) return zed_def(zed);
    return cellword(zed, 8);
}

}  // namespace tarno
