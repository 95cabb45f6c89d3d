// Syntactic equality of checked syntax up to a correspondence of bound
// declarations, and the equality of literal values.  A comparison is a set
// of pending pairs, each with the correspondence it is judged under; the
// pairs are taken from a work stack until one differs or none is left, so
// long lists and conjunctions nested to any depth cost no C++ frames.  A
// binder's correspondence is known before its scope is compared (it comes
// from the two signatures), so each scope's pairs go on the stack with it.
#include <cstring>
#include <vector>

#include "rebuild.h"

namespace tarno {

// Two declarations correspond when they are the same cell, or when the first pair in c whose left
// side is d has e on its right. Because each binder puts its pairs in front of c, an inner binding
// hides an outer one for the same d. A d with no pair corresponds only to itself.
bool corresponds(celltype d, celltype e, listtype c) {
    if (d == e) return true;
    for (; c != nil; c = conslist_tail(c))
        if (pair_left(conslist_head(c)) == d) return pair_right(conslist_head(c)) == e;
    return false;
}

// Pairs the two signatures' declarations in order and puts them in front of c, so that lookups in
// corresponds find them before any pair from an enclosing scope.
listtype sigpairs(celltype s, celltype t, listtype c) { return append(zip(sigdecs(s), sigdecs(t)), c); }

namespace {

// Two relations written with the templates of corresponding declarations
// (a phrase and its copy in another document, each with its own template
// cell): the templates stand for each other as the declarations do.
bool correspondingfixes(celltype p, celltype q, listtype c) {
    celltype f = relpred_fix(p), g = relpred_fix(q), r = relpred_rel(p), s = relpred_rel(q);
    // Both relations need a template, and a relation that refers directly to a declaration;
    // anything else cannot be matched this way.
    if (f == bottom || g == bottom || !is(r, con::refterm) || !is(s, con::refterm)) return false;
    celltype d = refterm_dec(r), e = refterm_dec(s);
    // Each template must be the one its referenced declaration carries, and the two declarations
    // must correspond under c; equal template cells are handled before this is called.
    return d != bottom && e != bottom && decfix(d) == f && decfix(e) == g && corresponds(d, e, c);
}

// One kind for each sort of pending pair that step can judge.
enum itemkind : uint8_t { I_TERM, I_TERMS, I_PRED, I_PREDS, I_DECLS, I_DEC, I_RENMS };

// A pending pair: a and b are the two sides, and c is the correspondence list they are judged
// under.
struct item {
    itemkind kind;
    celltype a, b, c;
};

// The work stack is last in, first out, so whatever is pushed last is compared first; pushes in
// the methods below are ordered with that in mind.
struct comparison {
    std::vector<item> work;

    void push(itemkind k, celltype a, celltype b, celltype c) { work.push_back({k, a, b, c}); }

    // Pushes the parts of two schema texts and gives the correspondence of
    // their scope.
    listtype schema(celltype s, celltype t, listtype c) {
        if (!is(s, con::textsch)) badcons(s, "eqsch");
        if (!is(t, con::textsch)) badcons(t, "eqsch");
        // The scope's correspondence is made from the two signatures before anything is compared,
        // so the predicate can go on the stack with it now.
        listtype inner = sigpairs(sch_sig(s), sch_sig(t), c);
        push(I_PRED, textsch_pred(s), textsch_pred(t), inner);
        // The declarations are judged under the outer c, because their types lie outside the
        // binder's scope. Being pushed last, they are compared before the predicate.
        push(I_DECLS, textsch_decls(s), textsch_decls(t), c);
        return inner;
    }

    bool term(celltype t, celltype u, listtype c);
    bool pred(celltype p, celltype q, listtype c);
    bool step(const item &i);

    // Stops at the first pair that differs; the items still on the stack are dropped with the
    // object.
    bool run() {
        while (!work.empty()) {
            item i = work.back();
            work.pop_back();
            if (!step(i)) return false;
        }
        return true;
    }
};

bool comparison::term(celltype t, celltype u, listtype c) {
    unsigned k = kindof(t);
    // Different kinds are never equal; every case below relies on this.
    if (kindof(u) != k) return false;
    switch (k) {
    case con::refterm:
        // A reference needs equal refterm_inst values, equal names, and declarations that
        // correspond; only then are its argument terms queued.
        if (refterm_inst(t) != refterm_inst(u) || !equalnames(refterm_name(t), refterm_name(u)) ||
            !corresponds(refterm_dec(t), refterm_dec(u), c))
            return false;
        push(I_TERMS, refterm_terms(t), refterm_terms(u), c);
        return true;
    case con::thetaterm:
        // eqsig requires the two declaration lists to correspond element by element and to have
        // the same length.
        if (!equal(thetaterm_decors(t), thetaterm_decors(u)) || !eqsig(thetaterm_decs(t), thetaterm_decs(u), c))
            return false;
        push(I_TERM, thetaterm_term(t), thetaterm_term(u), c);
        return true;
    case con::compterm:
    case con::choiceterm:
    case con::letterm:
    case con::lambdaterm:
    case con::qntterm: {
        // The binder terms share one layout: sch at 12 (16 for qntterm), term after it.
        if (k == con::qntterm) {
            if (qntterm_qnt(t) != qntterm_qnt(u)) return false;
            // The body is judged under the inner correspondence that schema returns. schema's own
            // pairs are pushed first, so the body is compared before them.
            push(I_TERM, qntterm_term(t), qntterm_term(u), schema(qntterm_sch(t), qntterm_sch(u), c));
            return true;
        }
        // lambdaterm has no field at term_at_dot to compare; the other binders must match there.
        if (k != con::lambdaterm) {
            int at = term_at_dot(k);
            if (cellhalf(t, at) != cellhalf(u, at)) return false;
        }
        int s = term_at_sch(k);
        int b = term_at_term(k);
        push(I_TERM, cellword(t, b), cellword(u, b), schema(cellword(t, s), cellword(u, s), c));
        return true;
    }
    case con::setterm:
    case con::tupleterm:
    case con::prodterm: {
        // set, tuple and product terms differ only in where their list sits; I_TERMS checks that
        // both lists have the same length.
        int at = term_at_terms(k);
        push(I_TERMS, cellword(t, at), cellword(u, at), c);
        return true;
    }
    case con::selterm:
        if (!equalnames(selterm_name(t), selterm_name(u))) return false;
        push(I_TERM, selterm_term(t), selterm_term(u), c);
        return true;
    case con::psterm:
    case con::negterm:
    case con::preterm:
    case con::postterm:
    case con::hushterm:
    case con::decorterm:
    case con::undecorterm:
    case con::tuselterm: {
        // These kinds have one subterm. Three of them also carry a field (a decoration or a
        // number) that must match first.
        if (k == con::decorterm && !equal(decorterm_decor(t), decorterm_decor(u))) return false;
        if (k == con::undecorterm && !equal(undecorterm_decor(t), undecorterm_decor(u))) return false;
        if (k == con::tuselterm && tuselterm_nat(t) != tuselterm_nat(u)) return false;
        int at = term_at_term(k);
        push(I_TERM, cellword(t, at), cellword(u, at), c);
        return true;
    }
    case con::appterm:
        // The argument is pushed first, so the function is compared first.
        push(I_TERM, appterm_arg(t), appterm_arg(u), c);
        push(I_TERM, appterm_fun(t), appterm_fun(u), c);
        return true;
    case con::logterm:
        // The connectives must match, and then the two operands are compared like the other
        // two-operand kinds.
        if (!eqlog(logterm_log(t), logterm_log(u))) return false;
        [[fallthrough]];
    case con::frcterm:
    case con::pipeterm:
    case con::projterm:
    case con::zovterm: {
        int a = term_at_term1(k), b = term_at_term2(k);
        push(I_TERM, cellword(t, b), cellword(u, b), c);
        push(I_TERM, cellword(t, a), cellword(u, a), c);
        return true;
    }
    // Literals hold no subterms, so the answer comes at once with nothing pushed.
    case con::numbterm: return eqnumb(numbterm_numb(t), numbterm_numb(u));
    case con::strterm: return eqstr(strterm_str(t), strterm_str(u));
    case con::ifterm:
        push(I_TERM, ifterm_term2(t), ifterm_term2(u), c);
        push(I_TERM, ifterm_term1(t), ifterm_term1(u), c);
        // Pushed last, so the condition is compared first, then term1, then term2.
        push(I_PRED, ifterm_pred(t), ifterm_pred(u), c);
        return true;
    case con::bindterm: push(I_DECLS, bindterm_decls(t), bindterm_decls(u), c); return true;
    // The scope's correspondence is not needed here: a schema term has no body beyond its schema
    // text.
    case con::schterm: schema(schterm_sch(t), schterm_sch(u), c); return true;
    case con::srenmterm:
        push(I_RENMS, srenmterm_renms(t), srenmterm_renms(u), c);
        push(I_TERM, srenmterm_term(t), srenmterm_term(u), c);
        return true;
    // Hidden names are compared by spelling, not by correspondence.
    case con::hideterm:
        if (!eqnames(hideterm_names(t), hideterm_names(u))) return false;
        push(I_TERM, hideterm_term(t), hideterm_term(u), c);
        return true;
    default: badcons(t, "eqterm");
    }
}

bool comparison::pred(celltype p, celltype q, listtype c) {
    unsigned k = kindof(p);
    if (kindof(q) != k) return false;
    switch (k) {
    case con::termpred: {
        // Two schema predicates are compared by their terms, and by their
        // declaration lists when both have one; a list on one side only
        // makes them different.
        celltype d = termpred_decs(p), e = termpred_decs(q);
        if ((d == bottom) != (e == bottom)) return false;
        if (d != bottom && !eqsig(d, e, c)) return false;
        push(I_TERM, termpred_term(p), termpred_term(q), c);
        return true;
    }
    case con::negpred: push(I_PRED, negpred_pred(p), negpred_pred(q), c); return true;
    case con::hushpred: push(I_PRED, hushpred_pred(p), hushpred_pred(q), c); return true;
    case con::logpred:
        if (!eqlog(logpred_log(p), logpred_log(q))) return false;
        push(I_PRED, logpred_pred2(p), logpred_pred2(q), c);
        push(I_PRED, logpred_pred1(p), logpred_pred1(q), c);
        return true;
    // The quantifiers must match, and the body is judged under the scope's correspondence.
    case con::qntpred:
        if (qntpred_qnt(p) != qntpred_qnt(q)) return false;
        push(I_PRED, qntpred_pred(p), qntpred_pred(q), schema(qntpred_sch(p), qntpred_sch(q), c));
        return true;
    case con::relpred:
        // Different template cells can still match when they belong to corresponding declarations.
        if (relpred_fix(p) != relpred_fix(q) && !correspondingfixes(p, q, c)) return false;
        push(I_TERM, relpred_term(p), relpred_term(q), c);
        push(I_TERM, relpred_rel(p), relpred_rel(q), c);
        return true;
    case con::falsepred:
    case con::truepred:
    // Once the kinds match, constant predicates need nothing more.
    case con::nlpred: return true;
    case con::cmstmpred: {
        celltype a = cmstmpred_cmstm(p), b = cmstmpred_cmstm(q);
        // Names are compared by spelling. Pre is pushed last, so the order is pre, inv, post.
        if (!eqnames(cmstm_names(a), cmstm_names(b))) return false;
        push(I_PRED, cmstm_post(a), cmstm_post(b), c);
        push(I_PRED, cmstm_inv(a), cmstm_inv(b), c);
        push(I_PRED, cmstm_pre(a), cmstm_pre(b), c);
        return true;
    }
    default: badcons(p, "eqpred");
    }
}

bool comparison::step(const item &i) {
    switch (i.kind) {
    case I_TERM: return term(i.a, i.b, i.c);
    case I_PRED: return pred(i.a, i.b, i.c);
    case I_TERMS: {
        celltype a = i.a, b = i.b;
        // Every pair is pushed first; the length check that follows still ends the comparison if
        // the lists differ, because run stops at that false.
        for (; kindof(a) != con::nilterms && kindof(b) != con::nilterms; a = consterms_rear(a), b = consterms_rear(b))
            push(I_TERM, consterms_fore(a), consterms_fore(b), i.c);
        return kindof(a) == con::nilterms && kindof(b) == con::nilterms;
    }
    case I_PREDS: {
        listtype a = i.a, b = i.b;
        for (; a != nil && b != nil; a = conslist_tail(a), b = conslist_tail(b))
            push(I_PRED, conslist_head(a), conslist_head(b), i.c);
        return a == nil && b == nil;
    }
    case I_RENMS: {
        celltype a = i.a, b = i.b;
        // Renamings are judged at once by eqrenm, which ignores c, so nothing is pushed.
        for (; kindof(a) != con::nilrenms && kindof(b) != con::nilrenms; a = consrenms_rear(a), b = consrenms_rear(b))
            if (!eqrenm(consrenms_fore(a), consrenms_fore(b), i.c)) return false;
        return kindof(a) == con::nilrenms && kindof(b) == con::nilrenms;
    }
    case I_DECLS: {
        celltype a = i.a, b = i.b;
        for (;;) {
            unsigned ka = kindof(a), kb = kindof(b);
            // Only plain chains are compared; a joker or as-form ending either chain goes to
            // badcons.
            if (ka != con::consdecls && ka != con::nildecls) badcons(a, "eqdecls");
            if (kb != con::consdecls && kb != con::nildecls) badcons(b, "eqdecls");
            if (ka != kb) return false;
            if (ka == con::nildecls) return true;
            push(I_DEC, consdecls_fore(a), consdecls_fore(b), i.c);
            a = consdecls_rear(a);
            b = consdecls_rear(b);
        }
    }
    case I_DEC: {
        bool ia = isinclusion(i.a), ib = isinclusion(i.b);
        if (ia != ib) return false;
        // An inclusion has no name, so two inclusions are compared by their terms alone.
        if (!ia && !equalnames(decname(i.a), decname(i.b))) return false;
        push(I_TERM, decterm(i.a), decterm(i.b), i.c);
        return true;
    }
    }
    // Reached only for a kind not listed above, which counts as different.
    return false;
}

// Each call uses a fresh stack seeded with the one pair, so separate comparisons share no state.
Boolean compare(itemkind k, celltype a, celltype b, listtype c) {
    comparison cmp;
    cmp.push(k, a, b, c);
    return cmp.run() ? TRUE : FALSE;
}

}  // namespace

Boolean eqterm(celltype t, celltype u, listtype c) { return compare(I_TERM, t, u, c); }
Boolean eqterms(celltype t, celltype u, listtype c) { return compare(I_TERMS, t, u, c); }
Boolean eqpred(celltype p, celltype q, listtype c) { return compare(I_PRED, p, q, c); }
Boolean eqpreds(listtype p, listtype q, listtype c) { return compare(I_PREDS, p, q, c); }
Boolean eqdec(celltype d, celltype e, listtype c) { return compare(I_DEC, d, e, c); }
Boolean eqdecls(celltype d, celltype e, listtype c) { return compare(I_DECLS, d, e, c); }

// On success, returns the scope's correspondence so that the caller (eqhyp, for one) can judge
// later parts under it; returns bottom when the schemas differ.
listtype eqsch(celltype s, celltype t, listtype c) {
    comparison cmp;
    listtype inner = cmp.schema(s, t, c);
    return cmp.run() ? inner : bottom;
}

// Example: l = (d1, d2), m = (e1, e2) and c = ((d1, e1), (d2, e2)) gives TRUE. With m = (e1), the
// loop stops early and the length test gives FALSE.
Boolean eqsig(listtype l, listtype m, listtype c) {
    for (; l != nil && m != nil; l = conslist_tail(l), m = conslist_tail(m))
        if (!corresponds(conslist_head(l), conslist_head(m), c)) return FALSE;
    return l == nil && m == nil ? TRUE : FALSE;
}

Boolean eqnames(celltype a, celltype b) {
    for (; is(a, con::consnames) && is(b, con::consnames); a = consnames_rear(a), b = consnames_rear(b))
        if (!equalnames(consnames_fore(a), consnames_fore(b))) return FALSE;
    // Both chains must end as name lists; equal kinds at that point means both ended together.
    if (!is(a, con::nilnames) && !is(a, con::consnames)) badcons(a, "eqnames");
    if (!is(b, con::nilnames) && !is(b, con::consnames)) badcons(b, "eqnames");
    return kindof(a) == kindof(b) ? TRUE : FALSE;
}

// Compares the renamed declarations' names and the new names by spelling; the correspondence is
// not used.
Boolean eqrenm(celltype r, celltype s, listtype) {
    return equalnames(decname(renm_dec2(r)), decname(renm_dec2(s))) && equalnames(renm_name(r), renm_name(s));
}

Boolean eqrenms(celltype r, celltype s, listtype c) { return compare(I_RENMS, r, s, c); }

listtype eqhyp(celltype h, celltype k, listtype c) {
    listtype a = hyp_schs(h), b = hyp_schs(k);
    for (; a != nil && b != nil; a = conslist_tail(a), b = conslist_tail(b)) {
        // Each schema's correspondence is passed on to the next, so later schemas and the
        // predicates see every earlier binding.
        c = eqsch(conslist_head(a), conslist_head(b), c);
        if (c == bottom) return bottom;
    }
    // A different number of schemas makes the hypotheses different.
    if (a != nil || b != nil) return bottom;
    return eqpreds(hyp_preds(h), hyp_preds(k), c) ? c : bottom;
}

Boolean eqdef(celltype d, celltype e, listtype c) {
    unsigned kd = defkind(d, "eqdef"), ke = defkind(e, "eqdef");
    if (kd != ke) return FALSE;
    // Only theorem definitions are compared; other matching kinds go to badcons.
    if (kd != con::thmdef) badcons(d, "eqdef");
    celltype cd = thmdef_cmd(d), ce = thmdef_cmd(e);
    bool ad = is(cd, con::annotationcmd), ae = is(ce, con::annotationcmd);
    if (ad != ae) return FALSE;
    if (ad) {
        celltype sd = annotationcmd_sym(cd), se = annotationcmd_sym(ce);
        if ((sd == bottom) != (se == bottom)) return FALSE;
        // Annotation symbols must both be absent, or have the same text.
        if (sd != bottom && strcmp(symtext(sd), symtext(se)) != 0) return FALSE;
    }
    listtype gd = thmdef_gens(d), ge = thmdef_gens(e), td = thmdef_gtcs(d), te = thmdef_gtcs(e);
    // Lengths are checked before zipping, so that each generic and each constraint has a partner.
    if (length(gd) != length(ge) || length(td) != length(te)) return FALSE;
    // Generic pairs come first, then constraint pairs, then the caller's c, so all of them are
    // visible in the hypothesis and the predicates.
    listtype inner = append(zip(gd, ge), append(zip(td, te), c));
    listtype scope = eqhyp(thmdef_hyp(d), thmdef_hyp(e), inner);
    return scope == bottom ? FALSE : eqpreds(thmdef_preds(d), thmdef_preds(e), scope);
}

// ---------------------------------------------------------------- literal values
Boolean eltuples(celltype t, celltype u) {
    // Tuples are equal element by element under elterm, and both must end together.
    for (; is(t, con::consterms) && is(u, con::consterms); t = consterms_rear(t), u = consterms_rear(u))
        if (!elterm(consterms_fore(t), consterms_fore(u))) return FALSE;
    if (!is(t, con::nilterms) && !is(t, con::consterms)) badcons(t, "eltuples");
    if (!is(u, con::nilterms) && !is(u, con::consterms)) badcons(u, "eltuples");
    return kindof(t) == kindof(u) ? TRUE : FALSE;
}

namespace {

// Every element of t has an elterm-equal element in u.
bool within(celltype t, celltype u) {
    // Looks up each element of t by a linear search of u, so the cost is the product of the two
    // lengths.
    for (; is(t, con::consterms); t = consterms_rear(t)) {
        bool found = false;
        for (celltype v = u; !found && is(v, con::consterms); v = consterms_rear(v))
            found = elterm(consterms_fore(t), consterms_fore(v));
        if (!found) return false;
    }
    return true;
}

bool synvardec(celltype d) { return deckind(d) == con::vardec && vardec_syn(d) == TRUEBOOLE; }

}  // namespace

// Mutual containment ignores repeats and order: {1, 2} and {2, 1, 1} are equal.
Boolean elsets(celltype t, celltype u) { return within(t, u) && within(u, t) ? TRUE : FALSE; }

Boolean elbinds(celltype t, celltype u) {
    // The declarations of u not yet matched, in a scratch chain.
    std::vector<celltype> rest;
    for (celltype e = u; is(e, con::consdecls); e = consdecls_rear(e)) rest.push_back(consdecls_fore(e));
    for (; is(t, con::consdecls); t = consdecls_rear(t)) {
        celltype d = consdecls_fore(t);
        // Only synonym variable declarations count as binding literals; any other element makes
        // the bindings different.
        if (!synvardec(d)) return FALSE;
        bool found = false;
        for (size_t i = 0; i < rest.size(); i++) {
            celltype e = rest[i];
            if (synvardec(e) && equalnames(vardec_name(d), vardec_name(e)) && elterm(decterm(d), decterm(e))) {
                // A matched declaration is removed, so each one in u answers at most one in t.
                rest.erase(rest.begin() + static_cast<long>(i));
                found = true;
                break;
            }
        }
        if (!found) return FALSE;
    }
    // t must end in nildecls, not in a joker form.
    if (!is(t, con::nildecls)) badcons(t, "elbinds");
    // Anything left unmatched in u means u has more components than t.
    return rest.empty() ? TRUE : FALSE;
}

Boolean elterm(celltype t, celltype u) {
    unsigned k = kindof(t);
    if (kindof(u) != k) return FALSE;
    switch (k) {
    case con::setterm: return elsets(setterm_terms(t), setterm_terms(u));
    case con::tupleterm: return eltuples(tupleterm_terms(t), tupleterm_terms(u));
    case con::numbterm:
    // Numbers and strings are compared as terms with no correspondence, since they bind nothing.
    case con::strterm: return eqterm(t, u, nil);
    case con::bindterm: return elbinds(bindterm_decls(t), bindterm_decls(u));
    // Any other kind of term is not treated as a literal value, so it is never equal here, even to
    // itself.
    default: return FALSE;
    }
}

}  // namespace tarno
