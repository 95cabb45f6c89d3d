// Lookups by name over the sections read: operator templates, declarations
// of section "prelude", conjectures used as rules and the tactic paragraphs
// of a name.  Sections are scanned in the order of documents (the most
// recently read first), each section's paragraphs in order.
#include "eject.h"
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

unsigned defkind(celltype def, const char *caller) {
    if (def == bottom || kindof(def) != DOORK) badcons(def, caller);
    unsigned k = kindof(doordefval(def));
    if (k < con::axidef || k > con::operdef) badcons(def, caller);
    return k;
}

celltype findfix(celltype word, listtype fixs) {
    for (celltype l = fixs; l != nil; l = conslist_tail(l)) {
        celltype fix = conslist_head(l);
        if (fix_word(fix) == word) return fix;
    }
    return bottom;
}

celltype findprelude(celltype name) {
    celltype prelude = finddoc(zcs(U"prelude"));
    if (prelude == bottom) eject("No section prelude in findprelude");
    for (celltype l = doc_defs(prelude); l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        if (defkind(def, "findprelude") != con::axidef) continue;
        celltype sch = axidef_sch(def);
        if (!is(sch, con::textsch)) continue;
        celltype dec = finddecl(name, textsch_decls(sch));
        if (dec != bottom) return dec;
    }
    return bottom;
}

namespace {

// Calls fn on every paragraph of kind k of every section, in scan order.
template <typename Fn>
void eachdef(unsigned k, const char *caller, Fn fn) {
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        checksection(doc, caller);
        for (celltype d = doc_defs(doc); d != nil; d = conslist_tail(d)) {
            celltype def = conslist_head(d);
            if (defkind(def, caller) == k && !fn(def)) return;
        }
    }
}

}  // namespace

celltype findrule(const char *text) {
    celltype word = findword(str2zchars(text));
    celltype found = bottom;
    eachdef(con::thmdef, "findrule", [&](celltype def) {
        if (thmdef_word(def) != word) return true;
        found = def;
        return false;
    });
    return found;
}

listtype findtac(celltype word) {
    listtype found = nil;
    eachdef(con::tacdef, "findtac", [&](celltype def) {
        if (tacdef_word(def) == word) found = mkconslist(def, found);
        return true;
    });
    return found;
}

}  // namespace tarno
