// Schema texts in their two layouts: across the line inside a formula
// (declarations separated by ";", then " | " and the predicate) and down the
// page in a box (one declaration a line, the middle line, the predicates in
// the vertical layout of chains); the generic formals of a box's opening
// line; and one branch of a free type.  A schema text's bound names are
// renamed first where they would capture a name free in what they bind.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {


}  // namespace

celltype ppsch(celltype sch, celltype arg, capturetest ctfn) {
    tracez("X");
    std::vector<celltype> v;
    switch (kindof(sch)) {
    case con::textsch: {
        celltype pred = textsch_pred(sch);
        renamecaptures(sch, pred, ctpred, arg, ctfn, bottom, nullptr);
        listtype sep = mkconslist(texts2shape(";%c", HALFEM), mkconslist(SH_BREAK0, nil));
        pushshapes(v, blockshape_shapes(ppdecls(textsch_decls(sch), sep)));
        if (textsch_bar(sch) == TRUEBOOLE) {
            v.push_back(pphalfems('|'));
            v.push_back(SH_BREAK0);
            v.push_back(pppred(pred, FALSE));
        } else {
            // The implicit predicate is not shown but keeps its sites.
            pushshapes(v, emptysels(pppred(pred, FALSE)));
        }
        break;
    }
    case con::joksch: pushparened(v, ppname(joksch_name(sch)), joksch_one(sch) == TRUEBOOLE); break;
    case con::assch:
        pushasjoker(v, joksch_name(assch_jok(sch)));
        v.push_back(ppsch(assch_sch(sch), arg, ctfn));
        break;
    case con::wildsch: v.push_back(text2shape("_stxt")); break;
    default: badcons(sch, "ppsch");
    }
    return ppselectshape(blockof(v), sch_site(sch));
}

celltype ppvsch(celltype sch) {
    tracez("X");
    celltype pred = textsch_pred(sch), decls = textsch_decls(sch);
    renamecaptures(sch, pred, ctpred, bottom, nullptr, bottom, nullptr);
    std::vector<celltype> v{startmark()};
    pushshapes(v, blockshape_shapes(ppdecls(decls, mkconslist(SH_NEWLINE, nil))));
    if (textsch_bar(sch) == TRUEBOOLE) {
        if (kindof(decls) == con::consdecls) {
            v.push_back(SH_NEWLINE);
        } else if (outputstyle != con::asciistyle) {
            // troff's continuation: no empty line above the middle line.
            v.push_back(texttoshape("\\c"));
            v.push_back(SH_NEWLINE);
        }
        v.push_back(zchar2shape(MIDDLELINE));
        v.push_back(SH_NEWLINE);
        v.push_back(pppred(pred, TRUE));
    } else {
        pushshapes(v, emptysels(pppred(pred, TRUE)));
    }
    v.push_back(zeorzm(sch_site(sch)));
    return blockof(v);
}

listtype ppdefgens(listtype gens, listtype gtcs, listtype res, Boolean startpara) {
    if (gens == nil && gtcs == nil) return res;
    bool set = outputstyle == con::setstyle;
    // In troff the formals are one argument of the opening macro, quoted;
    // plain troff mark-up puts them after a blank, unquoted, as the
    // converter reads them back; LaTeX mark-up straight after the opening.
    bool latexplain = !set && latexmarkup();
    std::vector<celltype> v;
    if (set) v.push_back(texttoshape(" \""));
    else if (!latexplain) v.push_back(texttoshape(" "));
    if (startpara) v.push_back(startmark());
    v.push_back(ppgens(gens, gtcs, FALSE));
    if (set) v.push_back(texttoshape("\""));
    return listof(v, res);
}

celltype ppbra(celltype bra) {
    celltype dec = bra_dec(bra), fix = bra_fix(bra);
    celltype term = decterm(dec);
    std::vector<celltype> v;
    if (fix == bottom) {
        v.push_back(ppdecname(dec));
        tracez("N");
        v.push_back(ppselectlist(nil, name_site(decname(dec))));
    }
    if (kindof(term) == con::psterm) {
        celltype e = consterms_fore(prodterm_terms(psterm_term(term)));
        v.push_back(zchar2shape(HALFEM));
        if (fix == bottom) {
            v.push_back(texts2shape("%c%c", FREEOPEN, SIXTHEM));
            v.push_back(ppterm(e));
            v.push_back(texts2shape("%c%c", SIXTHEM, FREECLOSE));
        } else {
            // The constructor in its operator form over the argument sets.
            celltype ref = mkrefterm(decname(dec), mknilterms());
            setreftermdec(ref, dec);
            settermtype(ref, term_type(term));
            if (fixvalc(fix) > 1) {
                celltype tuple = mktupleterm(prodterm_terms(e));
                if (term_type(e) != bottom && kindof(term_type(e)) == con::pstype)
                    settermtype(tuple, pstype_type(term_type(e)));
                e = tuple;
            }
            pushshapes(v, ppfancily(ref, e, fix, FALSE, 100));
        }
    }
    return blockof(v);
}

}  // namespace tarno
