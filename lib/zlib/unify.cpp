// Unification of checked syntax in which some declarations are variables:
// a reference to one may stand for any term, a generic type of one (on the
// first side) for any type.  The unifier is a list of pairs (variable,
// term), the newest in front, each binding stored as found; the walks below
// are written out because the order in which they meet the parts decides
// the order of the unifier.  Binders on both sides are matched through a
// correspondence of their declarations.  The occurrence walk (octerm) tells
// which of some declarations a phrase mentions; the occurs check is that
// walk over the phrase with the unifier applied.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// Each method takes env, the correspondence of bound declarations, and mgu, the unifier so far,
// and answers the unifier extended by what it had to bind, or bottom when the two sides do not
// unify; sch alone answers a pair (unifier, inner correspondence).
struct unifier {
    listtype decs;   // the variables

    // bottom is never a variable, so a reference or generic type without a declaration is compared
    // as ordinary syntax.
    bool variable(celltype dec) const { return dec != bottom && member(dec, decs); }
    // A reference to a variable.
    bool occurrence(celltype t) const { return is(t, con::refterm) && variable(refterm_dec(t)); }

    celltype term(celltype t1, celltype t2, listtype env, listtype mgu);
    celltype terms(celltype a, celltype b, listtype env, listtype mgu);
    celltype pred(celltype p1, celltype p2, listtype env, listtype mgu);
    celltype type(celltype t1, celltype t2, listtype env, listtype mgu);
    celltype types(listtype a, listtype b, listtype env, listtype mgu);
    celltype sch(celltype s1, celltype s2, listtype env, listtype mgu);
    celltype decls(celltype a, celltype b, listtype env, listtype mgu);
    celltype dec(celltype a, celltype b, listtype env, listtype mgu);
    // Fails, with bottom, when the occurs check does; otherwise the new pair goes in front of mgu.
    celltype bind(celltype dec, celltype t, listtype mgu);
};

// The declaration is bound in the unifier.
celltype binding(celltype dec, listtype mgu) { return dec == bottom ? bottom : assoc(dec, mgu); }

// The term is first written out under the unifier, so a cycle through earlier bindings is caught
// too: with y bound to x, binding x to y gives puterm(y) = x, in which x occurs.
bool occurs(celltype dec, celltype t, listtype mgu) {
    return octerm(puterm(t, mgu), mkconslist(dec, nil), nil) != nil;
}

// Two declarations stand at the same place: the same cell, or paired in the
// correspondence either way round.
bool corresponding(celltype a, celltype b, listtype env) {
    // Both directions are looked up because term swaps its sides when only the second is a
    // variable, so a later comparison may meet a pair of env reversed.
    return a == b || (a != bottom && assoc(a, env) == b) || (b != bottom && assoc(b, env) == a);
}

// The declarations of two θ terms or schema predicates correspond; both
// left unset count as corresponding, one alone does not.
bool samedecs(listtype a, listtype b, listtype env) {
    // A bottom on one side only fails, since then a differs from b.
    if (a == bottom || b == bottom) return a == b;
    return eqsig(a, b, env) == TRUE;
}

celltype unifier::bind(celltype d, celltype t, listtype mgu) {
    if (occurs(d, t, mgu)) return bottom;
    return mkconslist(mkpair(d, t), mgu);
}

// Loops instead of recursing where one step leaves a single pair of types to compare: ℙ, and
// abbreviations expanded.
celltype unifier::type(celltype type1, celltype type2, listtype env, listtype mgu) {
    for (;;) {
        // Both sides pruned: a checked term keeps its type variables bound.
        celltype t1 = prune(type1), t2 = prune(type2);
        // A missing type ends the run through badcons.
        if (t1 == bottom || t2 == bottom) badcons(t1 == bottom ? t1 : t2, "uztype");
        // Only the first side's generic types bind; a variable's generic type on the second side
        // matches only the very same generic type.
        if (is(t1, con::gentype) && variable(gentype_dec(t1))) {
            celltype d = gentype_dec(t1), b = binding(d, mgu);
            if (b != bottom) {
                // The binding is a term for a type, so its own type must be ℙ of that type: bound
                // to the term for ℤ, of type ℙ ℤ, the variable's generic type then matches only ℤ.
                celltype bt = expandtype(prune(term_type(b)));
                return is(bt, con::pstype) && equaltypes(pstype_type(bt), t2) ? mgu : bottom;
            }
            // Stored as a term so that the unifier keeps the one shape (declaration, term).
            return bind(d, typetoterm(t2), mgu);
        }
        unsigned k1 = kindof(t1), k2 = kindof(t2);
        // Kinds differ: expand an abbreviation, the first side's first, and compare again; with no
        // abbreviation on either side they cannot unify.
        if (k1 != k2) {
            if (k1 == con::abbrtype) type1 = expandtype(t1);
            else if (k2 == con::abbrtype) type2 = expandtype(t2);
            else return bottom;
            continue;
        }
        switch (k1) {
        case con::giventype: return giventype_dec(t1) == giventype_dec(t2) ? mgu : bottom;
        case con::gentype: return gentype_dec(t1) == gentype_dec(t2) ? mgu : bottom;
        // Compares the two element types in the next turn of the loop.
        case con::pstype:
            type1 = pstype_type(t1);
            type2 = pstype_type(t2);
            continue;
        case con::prodtype: return types(prodtype_types(t1), prodtype_types(t2), env, mgu);
        // Schema types are not looked into here: any two unify and add nothing.
        case con::schematype: return mgu;
        case con::abbrtype: {
            // Different abbreviations may still expand to the same type, so both are expanded.
            if (abbrtype_dec(t1) != abbrtype_dec(t2)) {
                type1 = expandtype(t1);
                type2 = expandtype(t2);
                continue;
            }
            // The same abbreviation: its environments' values are compared in order, and
            // environments of different lengths fail.
            listtype a = abbrtype_env(t1), b = abbrtype_env(t2);
            for (; a != nil && b != nil && mgu != bottom; a = conslist_tail(a), b = conslist_tail(b))
                mgu = type(pair_right(conslist_head(a)), pair_right(conslist_head(b)), env, mgu);
            return mgu != bottom && a == nil && b == nil ? mgu : bottom;
        }
        // Two unbound type variables: nothing says they are the same type.
        case con::vartype: return t1 == t2 ? mgu : bottom;
        // Any other kind ends the run through badcons.
        default: badcons(t1, "uztype");
        }
    }
}

// Lists in lockstep, each type's bindings seen by the next; a length mismatch fails, so ℤ × ℤ
// against ℤ × ℤ × ℤ fails after two types.
celltype unifier::types(listtype a, listtype b, listtype env, listtype mgu) {
    for (; a != nil && b != nil; a = conslist_tail(a), b = conslist_tail(b)) {
        mgu = type(conslist_head(a), conslist_head(b), env, mgu);
        if (mgu == bottom) return bottom;
    }
    return a == nil && b == nil ? mgu : bottom;
}

// Both chains must reach nilterms at the same step; a chain ending in anything else fails here
// instead of ending the run.
celltype unifier::terms(celltype a, celltype b, listtype env, listtype mgu) {
    for (; is(a, con::consterms) && is(b, con::consterms); a = consterms_rear(a), b = consterms_rear(b)) {
        mgu = term(consterms_fore(a), consterms_fore(b), env, mgu);
        if (mgu == bottom) return bottom;
    }
    return is(a, con::nilterms) && is(b, con::nilterms) ? mgu : bottom;
}

// Types first: a variable binds only to a term whose type unifies with its own, and that step may
// itself bind generic types.
celltype unifier::term(celltype t1, celltype t2, listtype env, listtype mgu) {
    mgu = type(term_type(t1), term_type(t2), env, mgu);
    if (mgu == bottom) return bottom;
    if (occurrence(t1)) {
        celltype d1 = refterm_dec(t1), b = binding(d1, mgu);
        // Already bound: its binding is compared instead, so a chain of bindings is followed to
        // its end.
        if (b != bottom) return term(b, t2, env, mgu);
        if (is(t2, con::refterm)) {
            celltype d2 = refterm_dec(t2);
            // The same unbound variable on both sides adds nothing; binding it to itself would
            // fail the occurs check.
            if (d2 == d1) return mgu;
            celltype b2 = binding(d2, mgu);
            if (b2 != bottom) return term(t1, b2, env, mgu);
        }
        // t2 may be another unbound variable: d1 is then bound to the reference to it.
        return bind(d1, t2, mgu);
    }
    // Swapped so that the variable is always on the first side.
    if (occurrence(t2)) return term(t2, t1, env, mgu);
    unsigned k = kindof(t1);
    if (kindof(t2) != k) return bottom;
    // A binder: the texts, then the body under the correspondence they give.
    auto binder = [&](celltype s1, celltype s2, celltype b1, celltype b2) -> celltype {
        celltype p = sch(s1, s2, env, mgu);
        if (p == bottom) return bottom;
        return term(b1, b2, pair_right(p), pair_left(p));
    };
    // Two pairs of parts in order, the bindings of the first pair seen by the second.
    auto both = [&](celltype a1, celltype a2, celltype b1, celltype b2) -> celltype {
        celltype m = term(a1, a2, env, mgu);
        return m == bottom ? bottom : term(b1, b2, env, m);
    };
    switch (k) {
    case con::refterm:
        // Not a variable: the same declaration or one bound at the same place, then their term
        // lists.
        if (!corresponding(refterm_dec(t1), refterm_dec(t2), env)) return bottom;
        return terms(refterm_terms(t1), refterm_terms(t2), env, mgu);
    // Decorations must be equal and the declarations correspond before the inner terms are
    // compared.
    case con::thetaterm:
        if (!equal(thetaterm_decors(t1), thetaterm_decors(t2)) ||
            !samedecs(thetaterm_decs(t1), thetaterm_decs(t2), env))
            return bottom;
        return term(thetaterm_term(t1), thetaterm_term(t2), env, mgu);
    case con::compterm: return binder(compterm_sch(t1), compterm_sch(t2), compterm_term(t1), compterm_term(t2));
    case con::lambdaterm:
        return binder(lambdaterm_sch(t1), lambdaterm_sch(t2), lambdaterm_term(t1), lambdaterm_term(t2));
    case con::choiceterm:
        return binder(choiceterm_sch(t1), choiceterm_sch(t2), choiceterm_term(t1), choiceterm_term(t2));
    case con::letterm: return binder(letterm_sch(t1), letterm_sch(t2), letterm_term(t1), letterm_term(t2));
    case con::qntterm:
        // Quantifiers must be the same before their texts and bodies are compared.
        if (qntterm_qnt(t1) != qntterm_qnt(t2)) return bottom;
        return binder(qntterm_sch(t1), qntterm_sch(t2), qntterm_term(t1), qntterm_term(t2));
    case con::setterm: return terms(setterm_terms(t1), setterm_terms(t2), env, mgu);
    case con::tupleterm: return terms(tupleterm_terms(t1), tupleterm_terms(t2), env, mgu);
    case con::prodterm: return terms(prodterm_terms(t1), prodterm_terms(t2), env, mgu);
    case con::selterm:
        if (!equalnames(selterm_name(t1), selterm_name(t2))) return bottom;
        return term(selterm_term(t1), selterm_term(t2), env, mgu);
    case con::psterm: return term(psterm_term(t1), psterm_term(t2), env, mgu);
    case con::negterm: return term(negterm_term(t1), negterm_term(t2), env, mgu);
    case con::preterm: return term(preterm_term(t1), preterm_term(t2), env, mgu);
    case con::postterm: return term(postterm_term(t1), postterm_term(t2), env, mgu);
    case con::appterm: return both(appterm_fun(t1), appterm_fun(t2), appterm_arg(t1), appterm_arg(t2));
    case con::frcterm: return both(frcterm_term1(t1), frcterm_term1(t2), frcterm_term2(t1), frcterm_term2(t2));
    case con::pipeterm:
        return both(pipeterm_term1(t1), pipeterm_term1(t2), pipeterm_term2(t1), pipeterm_term2(t2));
    case con::projterm:
        return both(projterm_term1(t1), projterm_term1(t2), projterm_term2(t1), projterm_term2(t2));
    case con::zovterm: return both(zovterm_term1(t1), zovterm_term1(t2), zovterm_term2(t1), zovterm_term2(t2));
    case con::logterm:
        if (!eqlog(logterm_log(t1), logterm_log(t2))) return bottom;
        return both(logterm_term1(t1), logterm_term1(t2), logterm_term2(t1), logterm_term2(t2));
    case con::ifterm: {
        celltype m = pred(ifterm_pred(t1), ifterm_pred(t2), env, mgu);
        if (m == bottom) return bottom;
        m = term(ifterm_term1(t1), ifterm_term1(t2), env, m);
        return m == bottom ? bottom : term(ifterm_term2(t1), ifterm_term2(t2), env, m);
    }
    // Literals compare by value and bind nothing.
    case con::numbterm: return eqnumb(numbterm_numb(t1), numbterm_numb(t2)) ? mgu : bottom;
    case con::strterm: return eqstr(strterm_str(t1), strterm_str(t2)) ? mgu : bottom;
    case con::tuselterm:
        if (tuselterm_nat(t1) != tuselterm_nat(t2)) return bottom;
        return term(tuselterm_term(t1), tuselterm_term(t2), env, mgu);
    // The declarations are compared under the outer env; no correspondence comes from them.
    case con::bindterm: return decls(bindterm_decls(t1), bindterm_decls(t2), env, mgu);
    case con::decorterm:
        if (!equal(decorterm_decor(t1), decorterm_decor(t2))) return bottom;
        return term(decorterm_term(t1), decorterm_term(t2), env, mgu);
    case con::undecorterm:
        if (!equal(undecorterm_decor(t1), undecorterm_decor(t2))) return bottom;
        return term(undecorterm_term(t1), undecorterm_term(t2), env, mgu);
    // No body follows, so the inner correspondence of the pair is dropped and only the unifier
    // kept.
    case con::schterm: {
        celltype p = sch(schterm_sch(t1), schterm_sch(t2), env, mgu);
        return p == bottom ? bottom : pair_left(p);
    }
    case con::srenmterm:
        if (!eqrenms(srenmterm_renms(t1), srenmterm_renms(t2), env)) return bottom;
        return term(srenmterm_term(t1), srenmterm_term(t2), env, mgu);
    case con::hideterm:
        if (!eqnames(hideterm_names(t1), hideterm_names(t2))) return bottom;
        return term(hideterm_term(t1), hideterm_term(t2), env, mgu);
    // Two concealed terms unify without being looked into, though the occurrence walk goes into
    // them.
    case con::hushterm: return mgu;
    // Any other kind ends the run through badcons.
    default: badcons(t1, "uzterm");
    }
}

// Predicates of different kinds never unify.
celltype unifier::pred(celltype p1, celltype p2, listtype env, listtype mgu) {
    unsigned k = kindof(p1);
    if (kindof(p2) != k) return bottom;
    switch (k) {
    case con::termpred:
        // As for θ terms: both declaration lists unset, or corresponding, then the terms.
        if (!samedecs(termpred_decs(p1), termpred_decs(p2), env)) return bottom;
        return term(termpred_term(p1), termpred_term(p2), env, mgu);
    case con::negpred: return pred(negpred_pred(p1), negpred_pred(p2), env, mgu);
    case con::logpred: {
        // A conjunction nested to the left is walked down its spine without
        // a C++ frame a level: the innermost left operands first, then the
        // right operands from the inside out, as the plain recursion would.
        std::vector<std::pair<celltype, celltype>> spine;
        while (is(p1, con::logpred) && is(p2, con::logpred)) {
            // Each level's connectives must be equal; the spine stops where either side stops
            // being a logpred, and the next step fails unless what remains is of one kind on both
            // sides.
            if (!eqlog(logpred_log(p1), logpred_log(p2))) return bottom;
            spine.push_back({logpred_pred2(p1), logpred_pred2(p2)});
            p1 = logpred_pred1(p1);
            p2 = logpred_pred1(p2);
        }
        mgu = pred(p1, p2, env, mgu);
        // Counts down from the size, so an empty spine runs no turn: for (A ∧ B) ∧ C the spine
        // holds C then B, and the order is A, B, C.
        for (size_t i = spine.size(); i-- > 0 && mgu != bottom;) mgu = pred(spine[i].first, spine[i].second, env, mgu);
        return mgu;
    }
    case con::qntpred: {
        if (qntpred_qnt(p1) != qntpred_qnt(p2)) return bottom;
        // As in a binder term: the texts, then the body under their inner correspondence.
        celltype p = sch(qntpred_sch(p1), qntpred_sch(p2), env, mgu);
        if (p == bottom) return bottom;
        return pred(qntpred_pred(p1), qntpred_pred(p2), pair_right(p), pair_left(p));
    }
    case con::relpred: {
        celltype m = term(relpred_rel(p1), relpred_rel(p2), env, mgu);
        return m == bottom ? bottom : term(relpred_term(p1), relpred_term(p2), env, m);
    }
    case con::falsepred:
    case con::truepred:
    case con::nlpred:
    // Nothing inside to compare; concealed predicates unify unlooked, as concealed terms do.
    case con::hushpred: return mgu;
    default: badcons(p1, "uzpred");
    }
}

// Answers the pair (unifier, inner correspondence) for the callers to go on under.
celltype unifier::sch(celltype s1, celltype s2, listtype env, listtype mgu) {
    if (!is(s1, con::textsch) || !is(s2, con::textsch)) {
        // Non-text schemas of different kinds fail; of one kind they end the run through badcons.
        if (kindof(s1) != kindof(s2)) return bottom;
        badcons(s1, "uzsch");
    }
    mgu = decls(textsch_decls(s1), textsch_decls(s2), env, mgu);
    if (mgu == bottom) return bottom;
    // The signatures' declarations paired in order, in front of env so that a lookup finds them
    // before any outer pair for the same declaration.
    listtype inner = append(zip(sigdecs(sch_sig(s1)), sigdecs(sch_sig(s2))), env);
    mgu = pred(textsch_pred(s1), textsch_pred(s2), inner, mgu);
    return mgu == bottom ? bottom : mkpair(mgu, inner);
}

// Both chains must end in nildecls at the same step; any kind but consdecls or nildecls ends the
// run.
celltype unifier::decls(celltype a, celltype b, listtype env, listtype mgu) {
    for (;;) {
        unsigned k = kindof(a);
        if (kindof(b) != k) return bottom;
        if (k == con::nildecls) return mgu;
        if (k != con::consdecls) badcons(a, "uzdecls");
        mgu = dec(consdecls_fore(a), consdecls_fore(b), env, mgu);
        if (mgu == bottom) return bottom;
        a = consdecls_rear(a);
        b = consdecls_rear(b);
    }
}

// An inclusion matches only an inclusion and is not asked for a name; any other declaration needs
// an equal name, then the declared terms are compared.
celltype unifier::dec(celltype a, celltype b, listtype env, listtype mgu) {
    if (isinclusion(a) || isinclusion(b)) {
        if (!isinclusion(a) || !isinclusion(b)) return bottom;
    } else if (!equalnames(decname(a), decname(b))) {
        return bottom;
    }
    return term(decterm(a), decterm(b), env, mgu);
}

// ---------------------------------------------------------------- occurrence
// The walk meets a phrase's parts in field order with an explicit stack.
// Besides the parts unification compares it goes into concealed terms and
// predicates and into the terms of θ terms and schema predicates: applying
// a unifier goes into them, so a binding must not hide its own variable
// there either.
struct occurrences {
    // look holds the declarations sought, found those met so far; the stack holds the parts still
    // to visit.
    listtype look, found;
    std::vector<celltype> stack;

    void see(celltype dec) {
        if (dec != bottom && member(dec, look)) found = insert(dec, found);
    }
    void seeall(listtype decs) {
        // An unset list, bottom, shows nothing.
        if (decs == bottom) return;
        for (listtype l = decs; l != nil; l = conslist_tail(l)) see(conslist_head(l));
    }
    // The parts, the first on top.
    void push(std::initializer_list<celltype> parts) {
        // Pushed in reverse so that the first part is popped first: push({a, b}) leaves a on top,
        // and bottom parts are left out.
        for (auto p = std::rbegin(parts); p != std::rend(parts); ++p)
            if (*p != bottom) stack.push_back(*p);
    }
    // A text's declared terms (a declaration that shares its neighbour's
    // type term once), then its predicate.
    void pushtext(celltype sch) {
        if (!is(sch, con::textsch)) badcons(sch, "ocsch");
        // Pushed first, so the predicate is visited after every declared term.
        stack.push_back(textsch_pred(sch));
        std::vector<celltype> terms;
        celltype prev = bottom;
        celltype d = textsch_decls(sch);
        for (; is(d, con::consdecls); d = consdecls_rear(d)) {
            celltype dec = consdecls_fore(d);
            // In x, y : T the two declarations share one type term, which is visited once; an
            // inclusion resets prev, so the declaration after it always gives its own term.
            if (isinclusion(dec) || prev == bottom || dectyte(dec) != prev) terms.push_back(decterm(dec));
            prev = isinclusion(dec) ? bottom : dectyte(dec);
        }
        if (!is(d, con::nildecls)) badcons(d, "ocsch");
        // Reverse order puts the first declaration's term on top.
        for (size_t i = terms.size(); i-- > 0;)
            if (terms[i] != bottom) stack.push_back(terms[i]);
    }
    // A binder: its text first, then the body.
    void pushbinder(celltype sch, celltype body) {
        // Below the text, so the text is walked before the body.
        stack.push_back(body);
        pushtext(sch);
    }

    void term(celltype t);
    void pred(celltype p);
    void run(celltype x);
};

void occurrences::term(celltype t) {
    switch (kindof(t)) {
    case con::refterm:
        see(refterm_dec(t));
        push({refterm_terms(t)});
        break;
    case con::thetaterm:
        seeall(thetaterm_decs(t));
        push({thetaterm_term(t)});
        break;
    case con::compterm: pushbinder(compterm_sch(t), compterm_term(t)); break;
    case con::lambdaterm: pushbinder(lambdaterm_sch(t), lambdaterm_term(t)); break;
    case con::choiceterm: pushbinder(choiceterm_sch(t), choiceterm_term(t)); break;
    case con::letterm: pushbinder(letterm_sch(t), letterm_term(t)); break;
    case con::qntterm: pushbinder(qntterm_sch(t), qntterm_term(t)); break;
    case con::setterm: push({setterm_terms(t)}); break;
    case con::tupleterm: push({tupleterm_terms(t)}); break;
    case con::prodterm: push({prodterm_terms(t)}); break;
    case con::selterm: push({selterm_term(t)}); break;
    case con::psterm: push({psterm_term(t)}); break;
    case con::negterm: push({negterm_term(t)}); break;
    case con::preterm: push({preterm_term(t)}); break;
    case con::postterm: push({postterm_term(t)}); break;
    case con::hushterm: push({hushterm_term(t)}); break;
    case con::appterm: push({appterm_fun(t), appterm_arg(t)}); break;
    case con::frcterm: push({frcterm_term1(t), frcterm_term2(t)}); break;
    case con::pipeterm: push({pipeterm_term1(t), pipeterm_term2(t)}); break;
    case con::projterm: push({projterm_term1(t), projterm_term2(t)}); break;
    case con::zovterm: push({zovterm_term1(t), zovterm_term2(t)}); break;
    case con::logterm: push({logterm_term1(t), logterm_term2(t)}); break;
    case con::ifterm: push({ifterm_pred(t), ifterm_term1(t), ifterm_term2(t)}); break;
    case con::tuselterm: push({tuselterm_term(t)}); break;
    case con::decorterm: push({decorterm_term(t)}); break;
    case con::undecorterm: push({undecorterm_term(t)}); break;
    case con::srenmterm: push({srenmterm_term(t)}); break;
    case con::hideterm: push({hideterm_term(t)}); break;
    // The whole text, predicate included.
    case con::schterm: pushtext(schterm_sch(t)); break;
    case con::bindterm: {
        // The declarations alone: a text without its predicate.
        std::vector<celltype> terms;
        celltype d = bindterm_decls(t);
        // Each declaration's term, with no sharing of a neighbour's type term as pushtext does.
        for (; is(d, con::consdecls); d = consdecls_rear(d)) terms.push_back(decterm(consdecls_fore(d)));
        for (size_t i = terms.size(); i-- > 0;)
            if (terms[i] != bottom) stack.push_back(terms[i]);
        break;
    }
    case con::numbterm:
    case con::strterm: break;
    default: badcons(t, "octerm");
    }
}

void occurrences::pred(celltype p) {
    switch (kindof(p)) {
    case con::termpred:
        seeall(termpred_decs(p));
        push({termpred_term(p)});
        break;
    case con::negpred: push({negpred_pred(p)}); break;
    case con::hushpred: push({hushpred_pred(p)}); break;
    case con::logpred: push({logpred_pred1(p), logpred_pred2(p)}); break;
    case con::qntpred: pushbinder(qntpred_sch(p), qntpred_pred(p)); break;
    case con::relpred: push({relpred_rel(p), relpred_term(p)}); break;
    case con::falsepred:
    case con::truepred:
    case con::nlpred: break;
    default: badcons(p, "ocpred");
    }
}

// The cell given is visited first, then its parts, depth first in field order.
void occurrences::run(celltype x) {
    stack.push_back(x);
    while (!stack.empty()) {
        celltype c = stack.back();
        stack.pop_back();
        switch (familyof[kindof(c)]) {
        case fam::term: term(c); break;
        case fam::pred: pred(c); break;
        case fam::terms:
            // fore above rear, so a list's elements are met in order.
            if (is(c, con::consterms)) push({consterms_fore(c), consterms_rear(c)});
            else if (!is(c, con::nilterms)) badcons(c, "octerms");
            break;
        default: badcons(c, "octerm");
        }
    }
}

}  // namespace

// A fresh unifier over the variables decs, starting from the given correspondence and unifier.
celltype uzterm(celltype t1, celltype t2, listtype decs, listtype env, listtype mgu) {
    unifier u{decs};
    return u.term(t1, t2, env, mgu);
}

celltype uzpred(celltype p1, celltype p2, listtype decs, listtype env, listtype mgu) {
    unifier u{decs};
    return u.pred(p1, p2, env, mgu);
}

// Answers found extended by each declaration of look met in the term; occurs relies on nil coming
// back when found starts nil and none is met.
listtype octerm(celltype term, listtype look, listtype found) {
    occurrences o{look, found, {}};
    o.run(term);
    return o.found;
}

}  // namespace tarno
