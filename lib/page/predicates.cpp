// Predicates: each is one selectable item, the predicate frame of a start
// mark, its content and the end mark of its site.  The constants and the
// relations are built here; the predicate kinds not yet built end the run
// as an unknown kind does.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {

constexpr zchartype MEMBER = 0x2208;

// One side of a membership: bracketed as an operand of the relation.
celltype membershipside(celltype term) {
    return mkblockshape(parens(TRUE, 40, RightAssoc, NoFix, termprec(term), termassoc(term), termfixity(term),
                               ppterm(term)));
}

listtype relation(celltype pred) {
    celltype rel = relpred_rel(pred), term = relpred_term(pred), fix = relpred_fix(pred);
    if (fix != bottom && kindof(rel) == con::refterm && refterm_inst(rel) == FALSEBOOLE) {
        listtype shapes = ppfancily(rel, term, fix, FALSE, 40);
        if (fixvalc(fix) <= 1) return shapes;
        // The argument tuple is not written as such but has its site.
        tracez("T");
        return append(emptyitem(), shapes);
    }
    return listof({membershipside(term), pphalfems(MEMBER), SH_BREAK0, membershipside(rel)});
}

listtype content(celltype pred) {
    switch (kindof(pred)) {
    case con::truepred: return mkconslist(text2shape("true"), nil);
    case con::falsepred: return mkconslist(text2shape("false"), nil);
    case con::wildpred: return mkconslist(text2shape("_pred"), nil);
    case con::relpred: return relation(pred);
    default: badcons(pred, "pppred");
    }
}

}  // namespace

celltype pppred(celltype pred, Boolean) {
    tracez("P");
    std::vector<celltype> v{startmark()};
    pushshapes(v, content(pred));
    v.push_back(zeorzm(pred_site(pred)));
    return blockof(v);
}

}  // namespace tarno
