// Small syntactic tests: the operand places of an operator template, whether
// a report is an error or a warning, literal values, and the paragraphs and
// declarations of schema definitions.  Cells may come from a peer, so each
// test checks the kind of what it reads fields of.
#include <cstring>

#include "eject.h"
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

celltype checkfix(celltype fix, const char *caller) {
    if (!is(fix, con::fix)) badcons(fix, caller);
    return fix;
}

}  // namespace

nattype fixarity(celltype fix) {
    nattype n = 0;
    for (celltype l = fix_temp(checkfix(fix, "fixarity")); l != nil; l = conslist_tail(l))
        if (pair_left(conslist_head(l)) != bottom) n++;
    return n;
}

nattype fixvalc(celltype fix) { return fix_cat(checkfix(fix, "fixvalc")) == GENCAT ? 0 : fixarity(fix); }

Boolean iserrorreport(celltype def) {
    celltype what;
    switch (def == bottom || kindof(def) != DOORK ? 0 : kindof(doordefval(def))) {
    case con::reportdef: what = reportdef_what(def); break;
    case con::tcdef: what = tcdef_what(def); break;
    case con::yydef: what = yydef_what(def); break;
    default: eject("iserrorreport failed");
    }
    return strncmp(symtext(what), "Warning", 7) != 0;
}

namespace {

// Every element of a term sequence literal; the sequence ends in nilterms.
Boolean islitterms(celltype terms) {
    for (; is(terms, con::consterms); terms = consterms_rear(terms))
        if (!islitterm(consterms_fore(terms))) return FALSE;
    if (!is(terms, con::nilterms)) badcons(terms, "islitterms");
    return TRUE;
}

// Every declaration a synonym x == e of a literal e; the sequence ends in
// nildecls.
Boolean islitdecls(celltype decls) {
    for (; is(decls, con::consdecls); decls = consdecls_rear(decls)) {
        celltype dec = consdecls_fore(decls);
        if (kindof(doordecval(dec)) != con::vardec || vardec_syn(dec) != TRUEBOOLE) return FALSE;
        if (!islitterm(tyte_term(vardec_tyte(dec)))) return FALSE;
    }
    if (!is(decls, con::nildecls)) badcons(decls, "islitdecls");
    return TRUE;
}

// The one declaration of an axiomatic paragraph that defines a schema, or
// bottom when the paragraph is not a schema definition.
celltype schdefdec(celltype def, const char *caller) {
    if (defkind(def, caller) != con::axidef) return bottom;
    celltype sch = axidef_sch(def);
    if (!is(sch, con::textsch) || istermsch(sch) || textsch_bar(sch) != FALSEBOOLE) return bottom;
    celltype decls = textsch_decls(sch);
    if (!is(decls, con::consdecls) || !is(consdecls_rear(decls), con::nildecls)) return bottom;
    celltype dec = consdecls_fore(decls);
    celltype type = prune(decstype(dec));
    if (!is(type, con::pstype) || !is(prune(pstype_type(type)), con::schematype)) return bottom;
    return dec;
}

// The paragraph of a declaration, bottom when it has none.
celltype paragraphof(celltype dec, const char *caller) {
    if (dec == bottom || kindof(dec) != DOORK) badcons(dec, caller);
    return decdef(dec);
}

}  // namespace

Boolean islitterm(celltype term) {
    switch (term == bottom ? 0 : kindof(term)) {
    case con::numbterm:
    case con::strterm: return TRUE;
    case con::setterm: return islitterms(setterm_terms(term));
    case con::tupleterm: return islitterms(tupleterm_terms(term));
    case con::bindterm: return islitdecls(bindterm_decls(term));
    default: return FALSE;
    }
}

Boolean isschdef(celltype def) { return schdefdec(def, "isschdef") != bottom; }

Boolean isschdefdec(celltype dec) {
    celltype def = paragraphof(dec, "isschdefdec");
    return def != bottom && schdefdec(def, "isschdefdec") == dec;
}

Boolean isschdec(celltype dec) {
    celltype def = paragraphof(dec, "isschdec");
    celltype first = def == bottom ? bottom : schdefdec(def, "isschdec");
    if (first == bottom || kindof(doordecval(first)) != con::vardec) return FALSE;
    celltype term = tyte_term(vardec_tyte(first));
    if (!is(term, con::schterm) || !is(schterm_sch(term), con::textsch)) return FALSE;
    for (celltype d = textsch_decls(schterm_sch(term)); is(d, con::consdecls); d = consdecls_rear(d))
        if (consdecls_fore(d) == dec) return TRUE;
    return FALSE;
}

}  // namespace tarno
