// Declarations and templates of the toolkit sections: the search of the
// toolkit for a name, of named sections for a declaration or a template,
// and the three declarations the decision procedures ask for (real and
// integer division, unary minus), kept in their roots once found.  A real
// division that the toolkit lacks is remembered as missing until another
// section is read or the heap changes, so asking again costs no scan of the
// sections' paragraphs.
#include <cstdint>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The declaration of name in the section's axiomatic, free-type and
// given-set paragraphs, in paragraph order; bottom when none.
celltype indoc(celltype doc, celltype name) {
    for (listtype l = doc_defs(doc); l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        switch (defkind(def, "findkitdec")) {
        case con::axidef: {
            celltype sch = axidef_sch(def);
            celltype d = is(sch, con::textsch) ? finddecl(name, textsch_decls(sch)) : bottom;
            if (d != bottom) return d;
            break;
        }
        case con::datdef:
            for (listtype f = datdef_frets(def); f != nil; f = conslist_tail(f)) {
                celltype fret = conslist_head(f);
                if (equalnames(decname(fret_dec(fret)), name)) return fret_dec(fret);
                for (listtype b = fret_bras(fret); b != nil; b = conslist_tail(b))
                    if (equalnames(decname(bra_dec(conslist_head(b))), name)) return bra_dec(conslist_head(b));
            }
            break;
        case con::givdef: {
            celltype d = finddec(name, givdef_gens(def));
            if (d != bottom) return d;
            break;
        }
        default: break;
        }
    }
    return bottom;
}

const char32_t *const kitsections[] = {U"toolkit",          U"numdefs",     U"setdefs",
                                       U"seqdefs",          U"standard_toolkit", U"set_toolkit",
                                       U"number_toolkit",   U"sequence_toolkit", U"prelude"};

// The sections read and the heap's epoch when the toolkit was last found to
// lack a real division.
struct toolkitstate {
    celltype documents = 0;
    uint32_t epoch = 0;
    bool same() const { return documents == tarno::documents && epoch == heapepoch; }
    void note() {
        documents = tarno::documents;
        epoch = heapepoch;
    }
};
toolkitstate rdivmissing;

// The root's declaration, looked up in the toolkit on first need.
celltype kitdec(celltype &root, celltype word) {
    if (root == bottom) root = findkitdec(mklitname(word, nil));
    return root;
}

}  // namespace

celltype findkitdec(celltype name) {
    for (const char32_t *section : kitsections) {
        celltype doc = finddoc(zcs(section));
        celltype d = doc == bottom ? bottom : indoc(doc, name);
        if (d != bottom) return d;
    }
    return bottom;
}

celltype finddecindocs(celltype name, listtype sections) {
    for (listtype l = sections; l != nil; l = conslist_tail(l)) {
        celltype doc = finddoc(str2zchars(symtext(conslist_head(l))));
        celltype d = doc == bottom ? bottom : indoc(doc, name);
        if (d != bottom) return d;
    }
    return bottom;
}

celltype findfixindoc(celltype word, const zchartype *section) {
    celltype doc = finddoc(section);
    if (doc == bottom) eject("findfixindoc of a section not loaded");
    for (listtype l = doc_defs(doc); l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        if (defkind(def, "findfixindoc") != con::fixdef) continue;
        celltype fix = findfix(word, fixdef_fixs(def));
        if (fix != bottom) return fix;
    }
    return bottom;
}

celltype findrdivdec() {
    if (rdivdec == bottom && rdivmissing.same()) return bottom;
    if (kitdec(rdivdec, rdivword) == bottom) rdivmissing.note();
    return rdivdec;
}

celltype findidivdec() {
    if (kitdec(idivdec, idivword) == bottom) eject("Can't find declaration of integer division");
    return idivdec;
}

celltype finduminusdec() {
    if (kitdec(uminusdec, uminusword) == bottom) eject("Can't find declaration of unary minus");
    return uminusdec;
}

}  // namespace tarno
