// The declarations in scope at a cell of a paragraph (the ld search), and
// the signature of a list of schema texts in turn.  The search keeps its
// pending parts on an explicit stack, each with the signature it is
// searched under, and takes them in written order, so the first hit is
// the one a walk from the left would meet, without a C++ frame per list
// element or per nested conjunction.
#include <vector>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The kinds of item the search opens. L_SCHS, L_PREDS, L_DECS and L_FRETS are plain lists whose
// elements become items of their own. L_DECLS, L_TERMS and L_RENMS are chains opened one cell at a
// time, so each cell can itself be a hit.
enum ldcat : uint8_t { L_SCH, L_SCHS, L_PRED, L_PREDS, L_TERM, L_TERMS, L_DEC, L_DECS, L_DECLS, L_FRETS, L_RENMS };

struct search {
    struct item {
        ldcat cat;
        // sig is the signature in scope where x stands; run returns it when x is the target.
        celltype x, sig;
    };
    // Compared with == against each popped item, so only this very cell matches, not an equal one
    // elsewhere.
    celltype target;
    std::vector<item> stack;
    // Reused for every item: cleared before each open, filled by it, then moved onto the stack.
    std::vector<item> parts;   // the parts of the item being opened, in written order

    void part(ldcat c, celltype x, celltype sig) { parts.push_back({c, x, sig}); }
    // The signature inside a binder: sig with the schema's own signature laid over it by
    // mkoversig. It is used for a schema text's predicate and a binder's body, never for the
    // schema itself.
    celltype inner(celltype sig, celltype sch) { return mkoversig(sig, sch_sig(sch)); }

    // The parts of a list, each searched under sig.
    void listparts(ldcat c, listtype l, celltype sig) {
        for (; l != nil; l = conslist_tail(l)) part(c, conslist_head(l), sig);
    }

    void open(const item &i);

    // The target is tested when an item is popped, before it is opened. A hit can therefore be a
    // whole list or chain cell, and nothing below a hit is searched. The result is bottom when the
    // stack empties without a hit.
    celltype run(ldcat c, celltype x, celltype sig) {
        stack.push_back({c, x, sig});
        while (!stack.empty()) {
            item i = stack.back();
            stack.pop_back();
            if (i.x == target) return i.sig;
            parts.clear();
            open(i);
            // Pushed last to first so the first written part is popped next. For example, parts
            // [A, B] are pushed B then A, so A and everything inside it are searched before B: a
            // depth-first walk from the left.
            for (size_t n = parts.size(); n-- > 0;) stack.push_back(parts[n]);
        }
        return bottom;
    }
};

void search::open(const item &i) {
    celltype x = i.x, sig = i.sig;
    switch (i.cat) {
    case L_SCHS: listparts(L_SCH, x, sig); return;
    case L_PREDS: listparts(L_PRED, x, sig); return;
    case L_DECS: listparts(L_DEC, x, sig); return;
    // Only the branches' declarations become items, each under sig. The free types' own
    // declarations and the fret cells are never compared with the target.
    case L_FRETS:
        for (listtype l = x; l != nil; l = conslist_tail(l))
            for (listtype b = fret_bras(conslist_head(l)); b != nil; b = conslist_tail(b))
                part(L_DEC, bra_dec(conslist_head(b)), sig);
        return;
    // The declarations are searched under the outer signature and the predicate under the inner
    // one, since the schema's variables are in scope only in its predicate.
    case L_SCH:
        part(L_DECLS, textsch_decls(x), sig);
        part(L_PRED, textsch_pred(x), inner(sig, x));
        return;
    case L_DECLS:
        // The chain's cells in turn, each followed by its declaration.
        if (kindof(x) == con::nildecls) return;
        // Any cell other than a nil or cons decls is refused through badcons.
        if (kindof(x) != con::consdecls) badcons(x, "lddecls");
        part(L_DEC, consdecls_fore(x), sig);
        part(L_DECLS, consdecls_rear(x), sig);
        return;
    case L_DEC:
        // vardec, incldec and instdec are all searched through their decterm; a gendec has no
        // parts.
        switch (deckind(x)) {
        case con::vardec:
        case con::incldec:
        case con::instdec: part(L_TERM, decterm(x), sig); return;
        case con::gendec: return;
        default: badcons(x, "lddec");
        }
    case L_TERMS:
        // Anything but a cons cell, the nil end included, stops the chain here.
        if (kindof(x) != con::consterms) return;
        part(L_TERM, consterms_fore(x), sig);
        part(L_TERMS, consterms_rear(x), sig);
        return;
    case L_RENMS:
        // Only the chain's cells are items; the renamings they hold are not opened.
        if (kindof(x) == con::consrenms) part(L_RENMS, consrenms_rear(x), sig);
        return;
    case L_PRED:
        switch (kindof(x)) {
        case con::termpred: part(L_TERM, termpred_term(x), sig); return;
        case con::negpred: part(L_PRED, negpred_pred(x), sig); return;
        case con::hushpred: part(L_PRED, hushpred_pred(x), sig); return;
        case con::logpred:
            part(L_PRED, logpred_pred1(x), sig);
            part(L_PRED, logpred_pred2(x), sig);
            return;
        case con::qntpred:
            part(L_SCH, qntpred_sch(x), sig);
            // As for a schema text: the quantified predicate sees the quantifier schema's
            // signature.
            part(L_PRED, qntpred_pred(x), inner(sig, qntpred_sch(x)));
            return;
        case con::relpred:
            part(L_TERM, relpred_rel(x), sig);
            part(L_TERM, relpred_term(x), sig);
            return;
        case con::cmstmpred: {
            celltype c = cmstmpred_cmstm(x);
            part(L_PRED, cmstm_pre(c), sig);
            part(L_PRED, cmstm_inv(c), sig);
            part(L_PRED, cmstm_post(c), sig);
            return;
        }
        case con::falsepred:
        case con::truepred:
        case con::nlpred: return;
        default: badcons(x, "ldpred");
        }
    case L_TERM: {
        unsigned k = kindof(x);
        switch (k) {
        case con::refterm: part(L_TERMS, refterm_terms(x), sig); return;
        case con::compterm:
        case con::lambdaterm:
        case con::choiceterm:
        case con::letterm:
        case con::qntterm: {
            // The schema and body are read at per-kind field offsets, which lets these five
            // binders share one case; only the body gets the inner signature.
            celltype s = cellword(x, term_at_sch(k)), body = cellword(x, term_at_term(k));
            part(L_SCH, s, sig);
            part(L_TERM, body, inner(sig, s));
            return;
        }
        case con::schterm: part(L_SCH, schterm_sch(x), sig); return;
        case con::bindterm: part(L_DECLS, bindterm_decls(x), sig); return;
        case con::srenmterm:
            part(L_TERM, srenmterm_term(x), sig);
            part(L_RENMS, srenmterm_renms(x), sig);
            return;
        case con::ifterm:
            part(L_PRED, ifterm_pred(x), sig);
            part(L_TERM, ifterm_term1(x), sig);
            part(L_TERM, ifterm_term2(x), sig);
            return;
        case con::appterm:
            part(L_TERM, appterm_fun(x), sig);
            part(L_TERM, appterm_arg(x), sig);
            return;
        case con::logterm:
        case con::frcterm:
        case con::pipeterm:
        case con::projterm:
        case con::zovterm:
            part(L_TERM, cellword(x, term_at_term1(k)), sig);
            part(L_TERM, cellword(x, term_at_term2(k)), sig);
            return;
        case con::setterm:
        case con::tupleterm:
        case con::prodterm: part(L_TERMS, cellword(x, term_at_terms(k)), sig); return;
        case con::undecorterm:
        case con::thetaterm:
        case con::selterm:
        case con::psterm:
        case con::tuselterm:
        case con::decorterm:
        case con::negterm:
        case con::preterm:
        case con::postterm:
        case con::hideterm:
        case con::hushterm: part(L_TERM, cellword(x, term_at_term(k)), sig); return;
        case con::numbterm:
        case con::strterm: return;
        default: badcons(x, "ldterm");
        }
    }
    }
}

celltype find(ldcat c, celltype x, celltype zed, celltype sig) {
    // A fresh search per call, so no stack or parts outlive it.
    search s;
    s.target = zed;
    return s.run(c, x, sig);
}

celltype emptysig() { return mkschemasig(nil); }

}  // namespace

celltype ldsch(celltype sch, celltype zed, celltype sig) { return find(L_SCH, sch, zed, sig); }
celltype ldschs(listtype schs, celltype zed, celltype sig) { return find(L_SCHS, schs, zed, sig); }
celltype ldpred(celltype pred, celltype zed, celltype sig) { return find(L_PRED, pred, zed, sig); }
celltype ldpreds(listtype preds, celltype zed, celltype sig) { return find(L_PREDS, preds, zed, sig); }
celltype ldterm(celltype term, celltype zed, celltype sig) { return find(L_TERM, term, zed, sig); }
celltype ldterms(celltype terms, celltype zed, celltype sig) { return find(L_TERMS, terms, zed, sig); }
celltype lddec(celltype dec, celltype zed, celltype sig) { return find(L_DEC, dec, zed, sig); }
celltype lddecs(listtype decs, celltype zed, celltype sig) { return find(L_DECS, decs, zed, sig); }

celltype schstoenv(listtype schs, celltype sig) {
    // Each schema's signature is laid over the result so far, in list order. For example, [S1, S2]
    // gives mkoversig(mkoversig(sig, sig of S1), sig of S2). An empty list returns sig unchanged.
    for (; schs != nil; schs = conslist_tail(schs)) sig = mkoversig(sig, sch_sig(conslist_head(schs)));
    return sig;
}

celltype lddef(celltype def, celltype zed) {
    // The paragraph itself, as target, is inside no scope, so it gets the empty signature without
    // a search.
    if (zed == def) return emptysig();
    switch (defkind(def, "lddef")) {
    case con::axidef:
        // The generic parameters' signature is laid over the empty one and is in scope throughout
        // the schema.
        return ldsch(axidef_sch(def), zed, mkoversig(emptysig(), mkschemasig(axidef_gens(def))));
    case con::datdef: {
        listtype givens = nil;
        // Prepending builds givens in the reverse of the free types' order.
        for (listtype l = datdef_frets(def); l != nil; l = conslist_tail(l))
            givens = mkconslist(fret_dec(conslist_head(l)), givens);
        return find(L_FRETS, datdef_frets(def), zed, mkoversig(emptysig(), mkschemasig(givens)));
    }
    case con::thmdef: {
        // Hypothesis schemas are searched under the generic parameters alone. Hypothesis
        // predicates, then the theorem's own predicates, are searched under every hypothesis
        // schema's signature, because schstoenv folds them all in. The result is bottom when no
        // part holds the target.
        celltype sig0 = mkoversig(emptysig(), mkschemasig(thmdef_gens(def)));
        celltype hyp = thmdef_hyp(def);
        celltype r = ldschs(hyp_schs(hyp), zed, sig0);
        if (r != bottom) return r;
        celltype env = schstoenv(hyp_schs(hyp), sig0);
        r = ldpreds(hyp_preds(hyp), zed, env);
        return r != bottom ? r : ldpreds(thmdef_preds(def), zed, env);
    }
    default: badcons(def, "lddef");
    }
}

}  // namespace tarno
