// Rewrite rules and the antecedent test.  A rule is a named theorem without
// hypotheses and with one consequent: an equation rewrites its left side to
// its right, an equivalence its left operand to its right, a negation its
// operand to false and any other predicate itself to true.  Its generic
// parameters are variables, and so are the components of a quantifier
// around its body, whose declarations and constraint become side
// conditions.  A rule matches a selected term or predicate by unification;
// its side conditions must simplify to true or stand among the hypotheses
// that the schema texts around the selection give.  The antecedent test
// tells whether a predicate is available as an assumption at a place of a
// goal.
#include <cstring>
#include <string>
#include <unordered_set>

#include "misc.h"
#include "ucs.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The Z string of a paragraph's word.
const zchartype *wordtext(celltype word) { return wsymtext(word_wsym(word)); }

bool isequation(celltype p) {
    return is(p, con::relpred) && is(relpred_rel(p), con::refterm) && refterm_dec(relpred_rel(p)) == equalsdec &&
           is(relpred_term(p), con::tupleterm);
}

// The side of an equation, 0 left, 1 right.
celltype side(celltype equation, int n) {
    celltype ts = tupleterm_terms(relpred_term(equation));
    return n == 0 ? consterms_fore(ts) : consterms_fore(consterms_rear(ts));
}

// The elements of a type that is a set, abbreviations expanded at the top;
// any other type stands for itself.
celltype elementtype(celltype type) {
    celltype t = expandtype(prune(type));
    return is(t, con::pstype) ? pstype_type(t) : t;
}

// The equation l = r, typed as the checker types one.
celltype equation(celltype l, celltype r) {
    celltype pair = mkprodtype(mkconslist(term_type(l), mkconslist(term_type(r), nil)));
    celltype eq = mkrefterm(mklitname(equalsword, nil), mknilterms());
    setreftermdec(eq, equalsdec);
    settermtype(eq, mkpstype(pair));
    celltype args = mktupleterm(mkconsterms(l, mkconsterms(r, mknilterms())));
    settermtype(args, pair);
    return mkrelpred(eq, args, decfix(equalsdec));
}

// The schema predicate of an inclusion's term, over the included schema's
// components.
celltype schemapred(celltype term, celltype incl) {
    celltype p = mktermpred(term);
    celltype sig = inclsig(incl);
    settermpreddecs(p, sig == bottom ? nil : sigdecs(sig));
    return p;
}

// The condition simplified in the goal: 1 holds, 0 fails, -1 open.
int simplified(celltype goal, celltype cond) {
    celltype s = etsimppred(mkpredzed(goal, cond));
    if (is(s, con::truepred)) return 1;
    if (is(s, con::falsepred)) return 0;
    return -1;
}

// The assumptions the schema texts around the selection give: each
// declaration's membership or equation (an inclusion's schema predicate),
// then the text's constraint, gathered from the trace of the search.
listtype tracehypotheses() {
    listtype hyps = nil;
    for (; actrace != nil; actrace = conslist_tail(actrace)) {
        celltype z = conslist_head(actrace);
        if (!is(z, con::schzed)) continue;
        celltype text = schzed_sch(z);
        listtype components = sigdecs(sch_sig(text));
        for (celltype d = textsch_decls(text); is(d, con::consdecls); d = consdecls_rear(d)) {
            celltype dec = consdecls_fore(d);
            celltype h = isinclusion(dec) ? schemapred(decterm(dec), dec)
                                          : normpred(dec, finddec(decname(dec), components));
            hyps = mkconslist(h, hyps);
        }
        if (!is(textsch_pred(text), con::truepred)) hyps = mkconslist(textsch_pred(text), hyps);
    }
    return hyps;
}

bool amongst(celltype cond, listtype hyps) {
    for (listtype l = hyps; l != nil; l = conslist_tail(l))
        if (eqpred(cond, conslist_head(l), nil)) return true;
    return false;
}

// The trace line of a match: the rule's name, the subject and the result as
// plain text, all given as arguments of a fixed format.
void traceline(const zchartype *name, celltype subject, celltype result, bool isterm) {
    std::string rule = zchars2str(name);
    char *from = isterm ? sputterm(subject, ASCIISTYLE) : sputpred(subject, ASCIISTYLE);
    char *to = isterm ? sputterm(result, ASCIISTYLE) : sputpred(result, ASCIISTYLE);
    fpdebug("rule %s: %s ===> %s\n", rule.c_str(), from, to);
    myfree(from);
    myfree(to);
}

}  // namespace

Boolean isrewriterule(celltype def) {
    if (def == bottom || kindof(def) != DOORK || kindof(doordefval(def)) != con::thmdef) return FALSE;
    celltype hyp = thmdef_hyp(def);
    bool rule = thmdef_word(def) != bottom && hyp_schs(hyp) == nil && hyp_preds(hyp) == nil &&
                thmdef_preds(def) != nil && conslist_tail(thmdef_preds(def)) == nil;
    return rule ? TRUE : FALSE;
}

celltype rwmatch(listtype gens, celltype consequent, celltype term, celltype pred, celltype goal,
                 const zchartype *name) {
    // The body and the variables.
    bool quantified = is(consequent, con::qntpred);
    celltype body = quantified ? qntpred_pred(consequent) : consequent;
    listtype variables = quantified ? append(gens, sigdecs(sch_sig(qntpred_sch(consequent)))) : gens;

    // The sides and the unifier.
    celltype right, mgu;
    if (term != bottom && isequation(body)) {
        right = side(body, 1);
        mgu = uzterm(side(body, 0), term, variables, nil, nil);
    } else {
        celltype left;
        if (is(body, con::logpred) && is(logpred_log(body), con::ifflog)) {
            left = logpred_pred1(body);
            right = logpred_pred2(body);
        } else if (is(body, con::negpred)) {
            left = negpred_pred(body);
            right = mkfalsepred();
        } else {
            left = body;
            right = mktruepred();
        }
        mgu = pred == bottom ? bottom : uzpred(left, pred, variables, nil, nil);
    }
    if (mgu == bottom || length(mgu) != length(variables)) return bottom;

    // The substitution and the type environment, in the reverse order of
    // the unifier.
    listtype env = nil, env2 = nil;
    for (listtype l = mgu; l != nil; l = conslist_tail(l)) {
        celltype v = pair_left(conslist_head(l)), t = pair_right(conslist_head(l));
        env = mkconslist(mkpair(v, mktermzed(goal, t)), env);
        env2 = mkconslist(mkpair(v, elementtype(term_type(t))), env2);
    }

    // The side conditions that simplification leaves open.
    listtype open = nil;
    if (quantified) {
        celltype text = qntpred_sch(consequent);
        for (celltype d = textsch_decls(text); is(d, con::consdecls); d = consdecls_rear(d)) {
            celltype dec = consdecls_fore(d);
            celltype set = interm(decterm(dec), env, env2);
            celltype cond;
            if (isinclusion(dec)) {
                cond = schemapred(set, dec);
            } else {
                celltype b = assoc(dec, mgu);
                cond = decsyn(dec) == TRUEBOOLE ? equation(b, set) : mkrelpred(set, b, bottom);
            }
            int s = simplified(goal, cond);
            if (s == 0) return bottom;
            if (s < 0) open = mkconslist(cond, open);
        }
        celltype constraint = inpred(textsch_pred(text), env, env2);
        if (simplified(goal, constraint) != 1) open = mkconslist(constraint, open);
    }
    if (open != nil) {
        nattype site = term != bottom ? term_site(term) : pred_site(pred);
        acdef2(goal, site, 1);
        listtype hyps = tracehypotheses();
        for (listtype l = open; l != nil; l = conslist_tail(l))
            if (!amongst(conslist_head(l), hyps)) return bottom;
    }

    celltype subject = term != bottom ? term : pred;
    celltype result = term != bottom ? interm(right, env, env2) : inpred(right, env, env2);
    if (dwopt && name != nullptr) traceline(name, subject, result, term != bottom);
    return mkconslist(mkpair(subject, result), nil);
}

celltype findrewriterule(const char *text, celltype pred, celltype term, celltype goal, celltype doc) {
    // Depth first through the sections built on, each searched once: a
    // section met again can answer nothing the first visit did not.
    std::unordered_set<celltype> seen;
    std::vector<celltype> stack{doc};
    while (!stack.empty()) {
        celltype d = stack.back();
        stack.pop_back();
        if (!seen.insert(d).second) continue;
        for (listtype l = doc_defs(d); l != nil; l = conslist_tail(l)) {
            celltype def = conslist_head(l);
            if (def == goal || !isrewriterule(def)) continue;
            const zchartype *name = wordtext(thmdef_word(def));
            if (std::strstr(zchars2str(name), text) == nullptr) continue;
            celltype r = rwmatch(thmdef_gens(def), conslist_head(thmdef_preds(def)), term, pred, goal, name);
            if (r != bottom) return mkpair(def, r);
        }
        std::vector<celltype> parents = elements(doc_docs(d));
        for (size_t i = parents.size(); i-- > 0;) stack.push_back(parents[i]);
    }
    return bottom;
}

listtype applyrewriterule(const char *text, celltype zed) {
    celltype term = bottom, pred = bottom;
    if (is(zed, con::termzed)) term = termzed_term(zed);
    else if (is(zed, con::predzed)) pred = predzed_pred(zed);
    else badcons(zed, "applyrewriterule");
    celltype goal = zed_def(zed);
    celltype found = findrewriterule(text, pred, term, goal, defdoc2(goal));
    if (found == bottom) eject("applyrewriterule");
    celltype made = rpdef(goal, pair_right(found), nil);
    return mkconslist(made, mkconslist(pair_left(found), nil));
}

// ---------------------------------------------------------------- the antecedent test
namespace {

// Whether the site lies before the part of a binder where its constraint
// holds: the constraint itself when the text has a bar, else the body.
bool beforescope(celltype sch, nattype site, nattype bodysite) {
    if (textsch_bar(sch) == TRUEBOOLE) return site < pred_site(textsch_pred(sch));
    return site < bodysite;
}

bool binderterm(unsigned k) {
    return k == con::compterm || k == con::lambdaterm || k == con::choiceterm || k == con::letterm;
}

celltype bindersch(celltype t) {
    switch (kindof(t)) {
    case con::compterm: return compterm_sch(t);
    case con::lambdaterm: return lambdaterm_sch(t);
    case con::choiceterm: return choiceterm_sch(t);
    default: return letterm_sch(t);
    }
}

celltype binderbody(celltype t) {
    switch (kindof(t)) {
    case con::compterm: return compterm_term(t);
    case con::lambdaterm: return lambdaterm_term(t);
    case con::choiceterm: return choiceterm_term(t);
    default: return letterm_term(t);
    }
}

}  // namespace

whytype isantecedent(celltype pred, nattype site, celltype goal, listtype trace1, listtype trace2) {
    // The last term or predicate both searches entered.
    celltype context = bottom;
    for (; trace1 != nil && trace2 != nil; trace1 = conslist_tail(trace1), trace2 = conslist_tail(trace2)) {
        celltype z1 = conslist_head(trace1), z2 = conslist_head(trace2);
        unsigned k = kindof(z1);
        if (kindof(z2) != k) break;
        if (k == con::schzed) continue;
        if (k != con::termzed && k != con::predzed) badcons(z1, "isantecedent");
        celltype item = zedcell(z1);
        if (item != zedcell(z2)) break;
        context = item;
    }
    listtype available = nil;
    if (context == bottom) {
        if (!siteinpreds(site, goal)) return "N_INPREDS";
        for (listtype l = hyp_preds(thmdef_hyp(goal)); l != nil; l = conslist_tail(l))
            available = append(available, predtoconjs(conslist_head(l)));
    } else if (familyof[kindof(context)] == fam::term) {
        if (!binderterm(kindof(context))) return "N_ANTE";
        celltype sch = bindersch(context);
        available = predtoconjs(textsch_pred(sch));
        if (beforescope(sch, site, term_site(binderbody(context)))) return "N_LEIBNIZDECL";
    } else {
        switch (kindof(context)) {
        case con::logpred: {
            unsigned log = kindof(logpred_log(context));
            if (log == con::andlog) available = predtoconjs(context);
            else if (log == con::implog) available = predtoconjs(logpred_pred1(context));
            else return "N_ANTE";
            break;
        }
        case con::qntpred: {
            celltype sch = qntpred_sch(context);
            available = predtoconjs(textsch_pred(sch));
            if (beforescope(sch, site, pred_site(qntpred_pred(context)))) return "N_LEIBNIZDECL";
            if (qntpred_qnt(context) != FORALLQNT) available = append(available, predtoconjs(qntpred_pred(context)));
            break;
        }
        default: return "N_ANTE";
        }
    }
    return member(pred, available) ? "Y_APPLICABLE" : "N_ANTE";
}

}  // namespace tarno
