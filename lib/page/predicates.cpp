// Predicates: each is one selectable item, the predicate frame of a start
// mark, its content and the end mark of its site.  Besides the notation's
// symbols, the layout the author wrote comes back: chains of relations
// sharing their middle operand (a < b < c), conjunctions written as line
// breaks, comments between predicates, and the vertical layout of chains
// of ∧, ∨ and ⊻ in boxes.
//
// A connective nested to the left to any depth (a conjunction of thousands
// of conjuncts) is built along its left spine by loops: the spine is taken
// apart once, what each level needs of its left operand (whether it chains,
// holds a predicate, holds a comment) is computed from the level below, and
// the shapes are built from the innermost level outwards.  A predicate's
// last part (a right operand, a quantifier's body, a negated predicate)
// goes through lastpred or lastterm, so that nesting to the right is built
// by the loop of spines.cpp.
#include <string>
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

namespace {


bool islog(celltype p) { return kindof(p) == con::logpred; }
bool isandlog(celltype p) { return islog(p) && kindof(logpred_log(p)) == con::andlog; }
bool isnland(celltype p) { return isandlog(p) && andlog_and(logpred_log(p)) == NLAND; }
bool settype() { return outputstyle == con::setstyle; }

// The predicate frame; its trace "P" is written before the content's.
celltype frame(celltype pred, listtype content) {
    std::vector<celltype> v{startmark()};
    pushshapes(v, content);
    v.push_back(zeorzm(pred_site(pred)));
    return blockof(v);
}

// The bare empty pair: a site that shows nothing, straight in a list.
void pushbarepair(std::vector<celltype> &v) { pushshapes(v, emptyitem()); }

// predin (nlcounts FALSE) or predorcmtin (TRUE) over the whole predicate,
// with an explicit stack.
bool holdspredicate(celltype pred, bool comments) {
    std::vector<celltype> stack{pred};
    while (!stack.empty()) {
        celltype p = stack.back();
        stack.pop_back();
        if (islog(p)) {
            stack.push_back(logpred_pred2(p));
            stack.push_back(logpred_pred1(p));
        } else if (kindof(p) != con::nlpred || (comments && nlpred_com(p) != bottom)) {
            return true;
        }
    }
    return false;
}

// One side of a membership: bracketed as an operand of the relation; the
// right side is the last part of the predicate.
celltype membershipside(celltype term, bool last) {
    return mkblockshape(parens(TRUE, 40, RightAssoc, NoFix, termprec(term), termassoc(term), termfixity(term),
                               last ? lastterm(term) : ppterm(term)));
}

listtype relation(celltype pred) {
    celltype rel = relpred_rel(pred), term = relpred_term(pred), fix = relpred_fix(pred);
    if (fix != bottom && kindof(rel) == con::refterm && refterm_inst(rel) == FALSEBOOLE) {
        if (fixvalc(fix) <= 1) return ppfancily(rel, term, fix, FALSE, 40);
        // The argument tuple is not written as such but has its site.
        tracez("T");
        return append(emptyitem(), ppfancily(rel, term, fix, FALSE, 40));
    }
    celltype left = membershipside(term, false);
    return listof({left, pphalfems(MEMBER), SH_BREAK0, membershipside(rel, true)});
}

// The text of a comment: characters up to U+00FF are its bytes (made safe
// for troff in setstyle), the others written through the style's map.
celltype commenttext(celltype com) {
    std::string out, bytes;
    bool troff = settype();
    auto flush = [&] {
        out += troff ? troffescape(bytes.data(), bytes.size()) : bytes;
        bytes.clear();
    };
    for (const zchartype *c = wsymtext(com); *c != 0; c++) {
        if (*c <= 0xFF) {
            bytes += static_cast<char>(*c);
            continue;
        }
        flush();
        out += troff ? zchar2str(*c) : zchar2markup(*c);
    }
    flush();
    return texttoshape(out.c_str());
}

celltype ppnlpred(celltype pred) {
    celltype com = nlpred_com(pred);
    std::vector<celltype> v;
    if (com == bottom) {
        pushbarepair(v);
        v.push_back(zchar2shape(SIXTHEM));
        return blockof(v);
    }
    v.push_back(startmark());
    v.push_back(settype() ? zchar2shape(COMMENTSTART) : texttoshape("comment \""));
    v.push_back(commenttext(com));
    v.push_back(settype() ? zchar2shape(COMMENTEND) : texttoshape("\""));
    v.push_back(zeorzm(pred_site(pred)));
    return blockof(v);
}

// The operand of a prefix form (¬, a named pattern), its last part.
void pushprefixed(std::vector<celltype> &v, prectype outp, celltype inner) {
    pushshapes(v, parens(FALSE, outp, RightAssoc, PreFix, predprec(inner), RightAssoc, predfixity(inner),
                         lastpred(inner, FALSE)));
}

// The precondition or invariant of a specification statement: hidden when
// it (and for the precondition, the invariant too) is true.
void pushcondition(std::vector<celltype> &v, celltype pred, bool hidden) {
    celltype shape = pppred(pred, FALSE);
    if (hidden) {
        pushshapes(v, emptysels(shape));
        return;
    }
    v.push_back(shape);
    v.push_back(texts2shape(",%c", HALFEM));
    v.push_back(SH_BREAK0);
}

listtype ppspecification(celltype cmstm) {
    celltype pre = cmstm_pre(cmstm), inv = cmstm_inv(cmstm);
    bool invtrue = kindof(inv) == con::truepred;
    std::vector<celltype> v{texts2shape("%c%c", DELTA, HALFEM)};
    pushshapes(v, ppnames(cmstm_names(cmstm)));
    v.push_back(SH_BREAK0);
    v.push_back(SH_BREAK0);
    v.push_back(text2shape("["));
    pushcondition(v, pre, invtrue && kindof(pre) == con::truepred);
    pushcondition(v, inv, invtrue);
    v.push_back(lastpred(cmstm_post(cmstm), FALSE));
    v.push_back(text2shape("]"));
    return mkconslist(blockof(v), nil);
}

// A schema reference as a predicate, with the renamings of the components
// it releases when it carries its components' declarations.
listtype ppschemapred(celltype pred) {
    celltype term = termpred_term(pred), decs = termpred_decs(pred);
    listtype content = mkconslist(ppterm(term), nil);
    if (decs == bottom || term_type(term) == bottom) return content;
    celltype type = expandtype(term_type(term));
    if (kindof(type) != con::pstype || kindof(pstype_type(type)) != con::schematype) return content;
    listtype sigs = sigdecs(schematype_sig(pstype_type(type)));
    if (length(decs) != length(sigs)) return content;
    return renamereleased(decs, sigs, content, zchar2shape(EXISTS));
}

// = ≠ < ≤ > ≥ between two terms, with no break and no brackets.
listtype comparison(celltype pred) {
    celltype t1, t2;
    zchartype op;
#define COMPARISON(kind, ch)     \
    case con::kind:              \
        t1 = kind##_term1(pred); \
        t2 = kind##_term2(pred); \
        op = ch;                 \
        break;
    switch (kindof(pred)) {
        COMPARISON(eqpred, '=')
        COMPARISON(neqpred, NEQ)
        COMPARISON(ltpred, '<')
        COMPARISON(leqpred, LEQ)
        COMPARISON(gtpred, '>')
        COMPARISON(geqpred, GEQ)
    default: badcons(pred, "pppred");
    }
#undef COMPARISON
    celltype left = ppterm(t1);
    return listof({left, pphalfems(op), lastterm(t2)});
}

listtype content(celltype pred) {
    std::vector<celltype> v;
    switch (kindof(pred)) {
    case con::termpred: return ppschemapred(pred);
    case con::negpred:
        v.push_back(texts2shape("%c%c", NOT, HALFEM));
        v.push_back(SH_BREAK0);
        pushprefixed(v, 35, negpred_pred(pred));
        return listof(v);
    case con::qntpred:
        v.push_back(quantifiershape(qntpred_qnt(pred), "pppred qntpred"));
        v.push_back(ppsch(qntpred_sch(pred), qntpred_pred(pred), ctpred));
        pushspot(v);
        v.push_back(lastpred(qntpred_pred(pred), FALSE));
        return listof(v);
    case con::relpred: return relation(pred);
    case con::truepred: return mkconslist(text2shape("true"), nil);
    case con::falsepred: return mkconslist(text2shape("false"), nil);
    case con::wildpred: return mkconslist(text2shape("_pred"), nil);
    case con::jokpred:
        pushparened(v, ppname(jokpred_name(pred)), jokpred_one(pred) == TRUEBOOLE);
        return listof(v);
    case con::aspred:
        pushasjoker(v, jokpred_name(aspred_jok(pred)));
        pushprefixed(v, predprec(pred), aspred_pred(pred));
        return listof(v);
    case con::hushpred: return mkconslist(text2shape(" ... "), emptysels(pppred(hushpred_pred(pred), FALSE)));
    case con::cmstmpred: return ppspecification(cmstmpred_cmstm(pred));
    case con::eqpred:
    case con::neqpred:
    case con::ltpred:
    case con::leqpred:
    case con::gtpred:
    case con::geqpred: return comparison(pred);
    default: badcons(pred, "pppred");
    }
}

// ---------------------------------------------------------------- connectives

// What a level of a left spine needs of its left operand besides its shape.
struct leftfacts {
    bool predin;       // it holds a predicate
    bool predorcmtin;  // it holds a predicate or a comment
};

// The operator of a connective that is not a newline conjunction.
zchartype connective(celltype log) {
    switch (kindof(log)) {
    case con::andlog:
        if (andlog_and(log) == ANDAND) return AND;
        if (andlog_and(log) == SEMIAND) return ';';
        badord(andlog_and(log), "pppred logpred andlog");
    case con::orlog: return OR;
    case con::xorlog: return XOR;
    case con::implog: return IMPLIES;
    case con::ifflog: return IFF;
    default: badcons(log, "pppred logpred");
    }
}

// A chain's first conjunct (its shape left) and its second relation pred2,
// whose first operand the first conjunct printed.
listtype chainshapes(celltype left, celltype pred2) {
    std::vector<celltype> v{left, SH_BREAK0};
    std::vector<celltype> chain;
    tracez("P");
    celltype fix = relpred_fix(pred2);
    if (fix == bottom) {
        chain.push_back(pphalfems(MEMBER));
        chain.push_back(SH_BREAK0);
        chain.push_back(lastterm(relpred_rel(pred2)));
    } else {
        tracez("T");
        pushbarepair(chain);
        pushshapes(chain, ppfancily(relpred_rel(pred2), relpred_term(pred2), fix, TRUE, 40));
    }
    v.push_back(ppselectlist(listof(chain), pred_site(pred2)));
    return listof(v);
}

// The shape of the logpred pred whose left operand's shape is left.
celltype pplog(celltype pred, Boolean indlogs, celltype left, const leftfacts &lf, bool chain) {
    if (chain) return frame(pred, chainshapes(left, logpred_pred2(pred)));
    celltype pred1 = logpred_pred1(pred), pred2 = logpred_pred2(pred);
    celltype log = logpred_log(pred);
    prectype prec = predprec(pred);
    std::vector<celltype> v;
    if (isnland(pred)) {
        pushshapes(v, parens(TRUE, prec, LeftAssoc, InFix, predprec(pred1), LeftAssoc, predfixity(pred1), left));
        v.push_back(SH_NEWLINE);
        pushshapes(v, parens(FALSE, prec, LeftAssoc, InFix, predprec(pred2), LeftAssoc, predfixity(pred2),
                             lastpred(pred2, FALSE)));
        if (lf.predorcmtin && holdspredicate(pred2, true)) return frame(pred, listof(v));
        // Only bare line breaks on one side: the site, not selectable.
        std::vector<celltype> w;
        pushbarepair(w);
        w.insert(w.end(), v.begin(), v.end());
        return blockof(w);
    }
    zchartype op = connective(log);
    unsigned k = kindof(log);
    assoctype assoc = k == con::implog ? RightAssoc : LeftAssoc;
    Boolean indlogs1 = islog(pred1) && eqlog(logpred_log(pred1), log) ? indlogs : FALSE;
    Boolean indlogs2 = islog(pred2) && eqlog(logpred_log(pred2), log) ? indlogs : FALSE;
    bool set = settype();
    bool nlend1 = set && nlend(pred1);
    pushshapes(v, parens(TRUE, prec, assoc, InFix, predprec(pred1), predassoc(pred1), predfixity(pred1), left));
    if (nlend1) v.push_back(SH_NEWLINE);
    listtype s2 = parens(FALSE, prec, assoc, InFix, predprec(pred2), predassoc(pred2), predfixity(pred2),
                         lastpred(pred2, indlogs2));
    bool bothin = !set || (lf.predin && predin(pred2));
    if (k == con::implog || k == con::ifflog || op == ';') {
        v.push_back(op == ';' ? texts2shape(";%c", HALFEM) : pphalfems(op));
        v.push_back(set && commentstart(pred2) ? mkibreakshape(NEVERFITS, 6) : SH_IBREAK06);
    } else if (indlogs == FALSE) {
        if (bothin) v.push_back(pphalfems(op));
        v.push_back(set && !nlend1 && commentstart(pred2) ? SH_NEWLINE : SH_BREAK0);
    } else {
        if (indlogs1 == FALSE) v.insert(v.begin(), zchar2shape(INDENT));
        if (bothin) {
            v.push_back(SH_NEWLINE);
            v.push_back(zchar2shape(op));
        }
        v.push_back(SH_NEWLINE);
        v.push_back(zchar2shape(INDENT));
    }
    pushshapes(v, s2);
    return frame(pred, listof(v));
}

// A logpred and the spine of logpreds down its left operands, built from
// the innermost level outwards.
celltype ppspine(celltype pred, Boolean indlogs) {
    std::vector<celltype> spine;
    for (celltype p = pred; islog(p); p = logpred_pred1(p)) spine.push_back(p);
    size_t n = spine.size();
    // Whether each conjunction's second operand continues the chain of its
    // first, from the bottom up: (a ∧ b) ∧ c chains with d when a, b and
    // b, c and c, d do.
    std::vector<char> chain(n, 0), chainsitself(n, 0);
    for (size_t i = n; i-- > 0;) {
        celltype p = logpred_pred1(spine[i]), q = logpred_pred2(spine[i]);
        bool c;
        if (isandlog(p)) c = chainsitself[i + 1] && !isandlog(logpred_pred2(p)) && chainableconjuncts(logpred_pred2(p), q);
        else c = chainableconjuncts(p, q);
        chainsitself[i] = c && isandlog(spine[i]);
        chain[i] = chainsitself[i];
    }
    // The layout each level asks of the level below, from the top down.
    std::vector<Boolean> ind(n);
    ind[0] = indlogs;
    for (size_t i = 1; i < n; i++) {
        celltype above = spine[i - 1];
        bool passes = !chain[i - 1] && !isnland(above) && eqlog(logpred_log(spine[i]), logpred_log(above));
        ind[i] = passes ? ind[i - 1] : FALSE;
    }
    // What each level's left operand holds, from the bottom up.
    std::vector<leftfacts> facts(n);
    celltype bottom1 = logpred_pred1(spine[n - 1]);
    facts[n - 1] = {holdspredicate(bottom1, false), holdspredicate(bottom1, true)};
    for (size_t i = n - 1; i-- > 0;) {
        celltype q = logpred_pred2(spine[i + 1]);
        facts[i] = {facts[i + 1].predin || holdspredicate(q, false), facts[i + 1].predorcmtin || holdspredicate(q, true)};
    }
    // The traces of the frames, outermost first, as a walk down would write
    // them; a newline conjunction next to bare line breaks has none.
    for (size_t i = 0; i < n; i++)
        if (chain[i] || !isnland(spine[i]) || (facts[i].predorcmtin && holdspredicate(logpred_pred2(spine[i]), true)))
            tracez("P");
    // The innermost left operand is no logpred: it never takes the layout.
    celltype shape = pppred(bottom1, FALSE);
    {
        holdwhole below;
        for (size_t i = n; i-- > 1;) shape = pplog(spine[i], ind[i], shape, facts[i], chain[i]);
    }
    return pplog(pred, ind[0], shape, facts[0], chain[0]);
}

}  // namespace

celltype predlevel(celltype pred, Boolean indlogs) {
    switch (kindof(pred)) {
    case con::logpred: return ppspine(pred, indlogs);
    case con::nlpred: return ppnlpred(pred);
    case con::specpred: return ppastm(specpred_astm(pred));
    default: tracez("P"); return frame(pred, content(pred));
    }
}

listtype chainconjuncts(celltype pred1, celltype pred2) {
    return chainshapes(pppred(pred1, FALSE), pred2);
}

Boolean nlend(celltype pred) {
    for (;;) {
        switch (kindof(pred)) {
        case con::logpred: pred = logpred_pred2(pred); continue;
        case con::qntpred: pred = qntpred_pred(pred); continue;
        case con::nlpred: return TRUE;
        default: return FALSE;
        }
    }
}

Boolean commentstart(celltype pred) {
    while (islog(pred)) pred = logpred_pred1(pred);
    return kindof(pred) == con::nlpred && nlpred_com(pred) != bottom ? TRUE : FALSE;
}

Boolean predin(celltype pred) { return holdspredicate(pred, false) ? TRUE : FALSE; }
Boolean predorcmtin(celltype pred) { return holdspredicate(pred, true) ? TRUE : FALSE; }

listtype pppreds(listtype preds) {
    std::vector<celltype> v;
    for (listtype l = preds; l != nil; l = conslist_tail(l)) {
        if (l != preds) {
            v.push_back(texts2shape(",%c", HALFEM));
            v.push_back(SH_NEWLINE);
        }
        v.push_back(pppred(conslist_head(l), FALSE));
    }
    return listof(v);
}

}  // namespace tarno
