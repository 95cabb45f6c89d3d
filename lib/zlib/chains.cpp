// Chains of relations (a < b < c held as two conjuncts that share b by
// identity), the conversions between predicates and their lists of
// conjuncts or disjuncts, and the operations on term lists.  Conjunctions
// nested to any depth are taken apart with an explicit stack.
#include <vector>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

bool isand(celltype p) { return is(p, con::logpred) && kindof(logpred_log(p)) == con::andlog; }
bool isor(celltype p) { return is(p, con::logpred) && kindof(logpred_log(p)) == con::orlog; }

// The operand of a relation with a template of one place is its term; of
// more places the operand tuple's first or last term; of a membership (no
// template) the member on the left and the set on the right.
bool oneplace(celltype rel) { return relpred_fix(rel) == bottom || fixvalc(relpred_fix(rel)) == 1; }

celltype rightend(celltype rel) {
    if (relpred_fix(rel) == bottom) return relpred_rel(rel);
    if (oneplace(rel)) return relpred_term(rel);
    return termsfoot(tupleterm_terms(relpred_term(rel)));
}

celltype leftend(celltype rel) {
    if (oneplace(rel)) return relpred_term(rel);
    return consterms_fore(tupleterm_terms(relpred_term(rel)));
}

// A relation written with its template whose relation carries explicit
// generic actuals cannot stand in a chain.
bool instantiated(celltype rel) {
    celltype r = relpred_rel(rel);
    return relpred_fix(rel) != bottom && is(r, con::refterm) && refterm_inst(r) == TRUEBOOLE;
}

// Two relations that chain, their shared operand compared by identity or
// structurally.
bool linked(celltype p, celltype q, bool structural) {
    if (!is(p, con::relpred) || !is(q, con::relpred) || instantiated(p) || instantiated(q)) return false;
    celltype r = rightend(p), l = leftend(q);
    return structural ? r == l || eqterm(r, l, nil) : r == l;
}

// p's last conjunct and q chain, and so does every conjunction down p's
// left spine: (a ∧ b) ∧ c chains with d when a, b and b, c and c, d do.
Boolean chains(celltype p, celltype q, bool structural) {
    for (;;) {
        if (!isand(p)) return linked(p, q, structural);
        if (!linked(logpred_pred2(p), q, structural)) return FALSE;
        q = logpred_pred2(p);
        p = logpred_pred1(p);
    }
}

// The operands of the nested applications of a connective, left to right.
template <typename Split>
listtype operands(celltype p, Split split) {
    listbuilder out;
    std::vector<celltype> stack{p};
    while (!stack.empty()) {
        celltype x = stack.back();
        stack.pop_back();
        if (split(x)) {
            stack.push_back(logpred_pred2(x));
            stack.push_back(logpred_pred1(x));
        } else {
            out.add(x);
        }
    }
    return out.finish(nil);
}

// The predicates of the list joined left-nested by new connectives made by
// connective(), leaving out those equal to skip; empty() when none is left.
template <typename Connective>
celltype joined(listtype preds, unsigned skip, Connective connective, celltype (*empty)()) {
    celltype acc = 0;
    for (listtype l = preds; l != nil; l = conslist_tail(l)) {
        celltype p = conslist_head(l);
        if (skip != 0 && is(p, skip)) continue;
        acc = acc == 0 ? p : mklogpred(connective(), acc, p);
    }
    return acc == 0 ? empty() : acc;
}

}  // namespace

// ---------------------------------------------------------------- chains
Boolean chainableconjuncts(celltype p, celltype q) { return chains(p, q, false); }

Boolean chainableconjunction(celltype pred) {
    return isand(pred) && chainableconjuncts(logpred_pred1(pred), logpred_pred2(pred));
}

Boolean stillchainableconjuncts(celltype p, celltype q) { return chains(p, q, true); }

// p ∧ q chains when p's last conjunct and q do and p chains itself.
bool chainmemo::chains(celltype conj) {
    celltype p = logpred_pred1(conj), q = logpred_pred2(conj);
    bool c;
    if (isand(p)) {
        auto known = known_.find(p);
        bool inner = known != known_.end() ? known->second : chainableconjuncts(logpred_pred1(p), logpred_pred2(p));
        c = inner && !isand(logpred_pred2(p)) && linked(logpred_pred2(p), q, false);
    } else {
        c = linked(p, q, false);
    }
    known_[conj] = c;
    return c;
}

Boolean stillchainable(celltype p, celltype q) {
    while (isand(p)) p = logpred_pred2(p);
    while (isand(q)) q = logpred_pred2(q);
    return linked(p, q, true);
}

void chainlatter(celltype p, celltype q) {
    if (is(p, con::logpred)) p = logpred_pred2(p);
    celltype end = rightend(p);
    if (oneplace(q)) setrelpredterm(q, end);
    else setconstermsfore(tupleterm_terms(relpred_term(q)), end);
}

// ---------------------------------------------------------------- conjunct and disjunct lists
celltype conjstopred(listtype preds) {
    return joined(preds, con::truepred, [] { return mkandlog(con::andand); }, mktruepred);
}

celltype conjstoconjpred(listtype preds) {
    return joined(preds, con::truepred, [] { return mkandlog(con::nland); }, mktruepred);
}

celltype disjstopred(listtype preds) { return joined(preds, con::falsepred, mkorlog, mkfalsepred); }

listtype predtoconjs(celltype pred) { return operands(pred, isand); }

listtype pred2conjs(celltype pred) {
    return operands(pred, [](celltype p) { return isand(p) && andlog_and(logpred_log(p)) != con::andand; });
}

listtype predtodisjs(celltype pred) { return operands(pred, isor); }

Boolean isconjunct(celltype p, celltype q) {
    std::vector<celltype> stack{q};
    while (!stack.empty()) {
        celltype x = stack.back();
        stack.pop_back();
        if (x == p) return TRUE;
        if (isand(x)) {
            stack.push_back(logpred_pred2(x));
            stack.push_back(logpred_pred1(x));
        }
    }
    return FALSE;
}

celltype predtoconjpred(celltype pred) {
    return joined(predtoconjs(pred), 0, [] { return mkandlog(con::nland); }, mktruepred);
}

// ---------------------------------------------------------------- term lists
celltype termsfoot(celltype terms) {
    if (!is(terms, con::consterms)) eject("foot failed");
    while (is(consterms_rear(terms), con::consterms)) terms = consterms_rear(terms);
    return consterms_fore(terms);
}

celltype termsreverse(celltype terms) {
    celltype out = mknilterms();
    for (; is(terms, con::consterms); terms = consterms_rear(terms)) out = mkconsterms(consterms_fore(terms), out);
    return out;
}

celltype termsreversequick(celltype terms) {
    celltype out = mknilterms();
    while (is(terms, con::consterms)) {
        celltype next = consterms_rear(terms);
        setconstermsrear(terms, out);
        out = terms;
        terms = next;
    }
    return out;
}

nattype termslength(celltype terms) {
    nattype n = 0;
    for (; is(terms, con::consterms); terms = consterms_rear(terms)) n++;
    return n;
}

celltype termsappend(celltype x, celltype y) {
    celltype first = 0, last = 0;
    for (; is(x, con::consterms); x = consterms_rear(x)) {
        celltype cell = mkconsterms(consterms_fore(x), bottom);
        if (last == 0) first = cell;
        else setconstermsrear(last, cell);
        last = cell;
    }
    if (!is(x, con::nilterms)) badcons(x, "termsappend");
    if (last == 0) return y;
    setconstermsrear(last, y);
    return first;
}

celltype termsitem(nattype n, celltype terms) {
    for (nattype i = 1; is(terms, con::consterms); terms = consterms_rear(terms), i++)
        if (i >= n) return consterms_fore(terms);
    return bottom;
}

Boolean termsmember(celltype t, celltype terms) {
    for (; is(terms, con::consterms); terms = consterms_rear(terms))
        if (consterms_fore(terms) == t) return TRUE;
    return FALSE;
}

}  // namespace tarno
