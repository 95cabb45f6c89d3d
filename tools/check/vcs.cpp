// The verification conditions of a refinement: the weakest precondition of
// the refining statements with respect to the refined statement's
// postcondition, computed backwards over the statements, and the side
// conditions that loops and inner specification statements leave.  A
// condition is a list of sequents (hypotheses and one goal), all of which
// must hold; the orders below fix the order, and so the names, of the
// conditions.  A statement whose obligation cannot be stated (a record
// field assigned, a call or a return that does not fit its declaration, a
// construct without translation, a loop without its specification) is
// reported and leaves an obligation that cannot be proved, never none.
#include "checkdocs.h"
#include "eject.h"
#include "refinement.h"
#include "types.h"
#include "univ.h"
#include "zlib.h"

namespace tarno {

namespace {

// A sequent while it is being built; its cells may be shared with other
// sequents until the conditions are made, each as a copy of its own.
struct sequent {
    std::vector<celltype> schs;   // schema texts of declarations
    std::vector<celltype> hyps;   // hypothesis predicates, in order
    celltype goal;
};
using condition = std::vector<sequent>;

struct result {
    condition pre;   // the weakest precondition
    condition side;  // the side conditions
};

condition goal(celltype pred) { return {sequent{{}, {}, pred}}; }
condition given(celltype hyp, celltype pred) { return {sequent{{}, {hyp}, pred}}; }

condition operator+(condition a, const condition &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// p put first among the hypotheses of each sequent; the sequents come out
// in the reverse order.
condition join(celltype p, const condition &s) {
    condition out;
    for (size_t i = s.size(); i-- > 0;) {
        sequent q = s[i];
        q.hyps.insert(q.hyps.begin(), p);
        out.push_back(q);
    }
    return out;
}

celltype exists(std::vector<celltype> decs, celltype pred) {
    if (decs.empty()) return pred;
    return mkqntpred(con::existsqnt, mktextsch(declsof(decs), mktruepred()), pred);
}

celltype lit(celltype word, celltype decors = nil) { return mklitname(word, decors); }
celltype refword(celltype word, celltype decors = nil) {
    return mkrefterm(mkrefname(word, decors), mknilterms());
}
celltype initial() { return mkconslist(mknatdecor(0), nil); }

// pred with t for x: the existential quantification over x == t.
celltype sub(celltype pred, celltype x, celltype t) { return exists({definition(lit(x), t)}, pred); }

// Every hypothesis and goal of the sequents with t for x, the sequents in
// the reverse order.
condition subseq(const condition &s, celltype x, celltype t) {
    condition out;
    for (size_t i = s.size(); i-- > 0;) {
        sequent q = s[i];
        for (celltype &h : q.hyps) h = sub(h, x, t);
        q.goal = sub(q.goal, x, t);
        out.push_back(q);
    }
    return out;
}

// The words of a frame.
using frame = std::vector<celltype>;

// x == x0 for each frame word (towards 1) or x0 == x (towards 0), the
// last word's first.
std::vector<celltype> framerws(const frame &f, int direction) {
    std::vector<celltype> decs;
    for (size_t i = f.size(); i-- > 0;) {
        celltype x = f[i];
        decs.push_back(direction == 1 ? definition(lit(x), refword(x, initial()))
                                      : definition(lit(x, initial()), refword(x)));
    }
    return decs;
}

celltype subspred(celltype pred, const frame &f, int direction) { return exists(framerws(f, direction), pred); }

celltype subsexp(celltype e, const frame &f) {
    if (f.empty()) return e;
    return mkletterm(mktextsch(declsof(framerws(f, 1)), mktruepred()), e);
}

// The words of a specification statement's frame that it declares (w).
frame frameof(celltype spec) {
    frame f;
    for (celltype l = specastm_w(spec); l != nil; l = conslist_tail(l)) f.push_back(litname_word(decname(conslist_head(l))));
    return f;
}

celltype nameword(celltype name) {
    return kindof(name) == con::refname ? refname_word(name) : litname_word(name);
}

// The formal parameters of a body, in order.
std::vector<celltype> formals(listtype pars) {
    std::vector<celltype> names;
    for (celltype l = pars; l != nil; l = conslist_tail(l))
        for (celltype n = paradec_names(conslist_head(l)); n != nil; n = conslist_tail(n)) names.push_back(conslist_head(n));
    return names;
}

// The calculation of one refinement, with its rule context.
class calculation {
public:
    calculation(celltype def, celltype unit, celltype until) : def(def), unit(unit), until(until) {}
    result wp(listtype astms, const condition &after);

private:
    celltype def, unit, until;

    celltype zedof(celltype astm) { return mkastmzed(def, astm); }
    result unprovable() { return {goal(mkfalsepred()), {}}; }
    result bad(celltype astm, const char *key, celltype who) {
        srerror(zedof(astm), who, key);
        return unprovable();
    }
    result rule(celltype astm, const condition &after);
    result ruleof(celltype astm, const condition &after);
    result assignment(celltype astm, const condition &after);
    result specification(celltype spec, const condition &after, bool wholeframe);
    result call(celltype astm, const condition &after);
    result exit(celltype astm, const condition &after);
    result ret(celltype astm, const condition &after);
    result ifstmt(celltype astm, const condition &after);
    result casestmt(celltype astm, const condition &after);
    result forloop(celltype astm, const condition &after);
    result whileloop(celltype astm, const condition &after);
    celltype choice(celltype e, listtype choices);
};

result calculation::wp(listtype astms, const condition &after) {
    std::vector<celltype> list;
    for (celltype l = astms; l != nil; l = conslist_tail(l)) list.push_back(conslist_head(l));
    result r{after, {}};
    for (size_t i = list.size(); i-- > 0;) {
        result s = rule(list[i], r.pre);
        r.pre = s.pre;
        r.side = s.side + r.side;
    }
    return r;
}

// A statement's rule; one that met a construct without translation leaves
// only an obligation that cannot be proved.
result calculation::rule(celltype astm, const condition &after) {
    unsigned mark = untranslatedmark();
    result r = ruleof(astm, after);
    if (untranslated(mark, zedof(astm))) return unprovable();
    return r;
}

result calculation::ruleof(celltype astm, const condition &after) {
    switch (caseof<consof::astm>(astm, "wp")) {
    case consof::astm::nullastm: return {after, {}};
    case consof::astm::assastm: return assignment(astm, after);
    case consof::astm::specastm: return specification(astm, after, specastm_names(astm) == nil);
    case consof::astm::callastm: return call(astm, after);
    case consof::astm::exitastm: return exit(astm, after);
    case consof::astm::retastm: return ret(astm, after);
    case consof::astm::ifastm: return ifstmt(astm, after);
    case consof::astm::caseastm: return casestmt(astm, after);
    case consof::astm::forastm: return forloop(astm, after);
    case consof::astm::whileastm: return whileloop(astm, after);
    }
    badcons(astm, "wp");
}

result calculation::assignment(celltype astm, const condition &after) {
    celltype anam = assastm_lval(astm);
    celltype n = anam_name(anam);
    std::vector<celltype> sels;
    for (celltype l = anam_sels(anam); l != nil; l = conslist_tail(l)) {
        if (kindof(conslist_head(l)) == con::fieldsel) {
            fpreport("Records not supported in wp_assign\n");
            return bad(astm, "R_RECORDASSIGN", bottom);
        }
        sels.push_back(conslist_head(l));
    }
    celltype t = transaexp(assastm_rval(astm));
    celltype fix = kitfix(nameword(n));
    for (size_t k = sels.size(); k-- > 0;) {
        std::vector<celltype> index;
        for (celltype l = elemsel_aexps(sels[k]); l != nil; l = conslist_tail(l)) index.push_back(transaexp(conslist_head(l)));
        celltype i = index.size() == 1 ? index[0] : tupleof(index);
        celltype b = refword(nameword(n));
        for (size_t j = 0; j < k; j++) {
            std::vector<celltype> before;
            for (celltype l = elemsel_aexps(sels[j]); l != nil; l = conslist_tail(l)) before.push_back(transaexp(conslist_head(l)));
            b = mkappterm(b, before.size() == 1 ? before[0] : tupleof(before), fix);
        }
        celltype maplet = mkappterm(refto(mletword), tupleof({i, t}), kitfix(mletword));
        t = mkappterm(refto(fxovword), tupleof({b, mksetterm(termsof({maplet}))}), kitfix(fxovword));
    }
    return {subseq(after, nameword(n), t), {}};
}

// With an empty frame the postcondition's obligations belong to the
// precondition, else they are side conditions.
result calculation::specification(celltype spec, const condition &after, bool wholeframe) {
    condition pre = goal(specastm_pre(spec));
    condition post = join(specastm_subpost(spec), after);
    if (wholeframe) return {pre + post, {}};
    return {pre, post};
}

// The called procedure's specification stated about the actuals: each
// formal is its actual, and a formal of the frame is a variable, whose
// value and initial value are the formal's.  The formals are replaced all
// at once (one quantification), so an actual never meets a formal.
result calculation::call(celltype astm, const condition &after) {
    celltype name = callastm_name(astm);
    celltype word = nameword(name);
    char form = 0;
    celltype adec = word == bottom || word_adecs(word) == nil ? bottom : conslist_head(word_adecs(word));
    if (word == bottom) form = 'A';
    else if (adec == bottom) form = 'B';
    else if (kindof(adec) != con::bodyadec) form = 'C';
    else if (kindof(bodyadec_body(adec)) != con::prcbody) form = 'D';
    if (form != 0) {
        fpdebug("Badly formed call (%c) to wp_proc_call\n", form);
        return bad(astm, "R_BADCALL", name);
    }
    celltype body = bodyadec_body(adec), spec = prcbody_spec(body);
    if (spec == bottom || specastm_subpost(spec) == bottom) return bad(astm, "R_BADCALL", name);
    std::vector<celltype> actuals;
    if (!transactuals(callastm_pass(astm), &actuals)) return bad(astm, "R_BADCALL", name);
    std::vector<celltype> pars = formals(prcbody_pars(body));
    if (pars.size() != actuals.size()) return bad(astm, "R_BADCALL", name);
    frame f = frameof(spec);
    std::vector<celltype> predecs, postdecs;
    for (size_t k = 0; k < pars.size(); k++) {
        celltype x = litname_word(pars[k]);
        predecs.push_back(definition(lit(x), actuals[k]));
        bool inframe = false;
        for (celltype w : f) inframe = inframe || w == x;
        if (!inframe) {
            postdecs.push_back(definition(lit(x), actuals[k]));
            continue;
        }
        celltype actual = actuals[k];
        if (kindof(actual) != con::refterm || kindof(refterm_terms(actual)) != con::nilterms) return bad(astm, "R_BADCALL", name);
        celltype v = nameword(refterm_name(actual));
        postdecs.push_back(definition(lit(x), refword(v)));
        postdecs.push_back(definition(lit(x, initial()), refword(v, initial())));
    }
    return {goal(exists(predecs, specastm_pre(spec))), join(exists(postdecs, specastm_subpost(spec)), after)};
}

// An exit without a condition is an exit when TRUE; outside a loop with an
// exit predicate the exit must not be reached.
result calculation::exit(celltype astm, const condition &after) {
    celltype e = exitastm_aexp(astm);
    celltype c = e == bottom ? mktruepred() : transcond(e);
    celltype notc = e == bottom ? mkfalsepred() : transnegcond(e);
    celltype target = until == bottom ? mkfalsepred() : until;
    return {given(c, target) + join(notc, after), {}};
}

result calculation::ret(celltype astm, const condition &after) {
    celltype body = enclosingbody(unit);
    celltype kind = body == bottom ? bottom : bodyadec_body(body);
    if (kind != bottom && kindof(kind) == con::funbody && funbody_spec(kind) != bottom) {
        std::vector<celltype> params;
        for (celltype p : formals(funbody_pars(kind))) params.push_back(refword(litname_word(p)));
        celltype fword = litname_word(body_name(kind));
        celltype result = applied(refto(fword), params, kitfix(fword));
        return {join(equation(result, transaexp(retastm_aexp(astm))), after), {}};
    }
    bool wrongbody = kind != bottom && kindof(kind) != con::funbody;
    if (wrongbody) fpreport("Wrong sort of body in wp_return\n");
    fpreport("Function body not found in wp_return\n");
    // A return in a procedure or a package body is reported by the check of
    // the statements already.
    if (wrongbody) return unprovable();
    return bad(astm, "R_BADRETURN", bottom);
}

result calculation::ifstmt(celltype astm, const condition &after) {
    result e = ifastm_els(astm) == nil ? result{after, {}} : wp(ifastm_els(astm), after);
    auto step = [&](celltype cond, listtype then, const result &rest) {
        result r = wp(then, after);
        return result{join(transcond(cond), r.pre) + join(transnegcond(cond), rest.pre), r.side + rest.side};
    };
    std::vector<celltype> elsifs;
    for (celltype l = ifastm_elsif(astm); l != nil; l = conslist_tail(l)) elsifs.push_back(conslist_head(l));
    for (size_t k = elsifs.size(); k-- > 0;) e = step(pair_left(elsifs[k]), pair_right(elsifs[k]), e);
    return step(ifastm_aexp(astm), ifastm_then(astm), e);
}

// The predicate of a case alternative: e in any of its ranges, or among
// its values.
celltype calculation::choice(celltype e, listtype choices) {
    std::vector<celltype> parts, values;
    for (celltype l = choices; l != nil; l = conslist_tail(l)) {
        celltype ran = conslist_head(l);
        if (ran_lwr(ran) == bottom) parts.push_back(membership(transaexp(e), transtnam(ran_tnam(ran))));
        else if (ran_upr(ran) == bottom) values.push_back(transaexp(ran_lwr(ran)));
        else
            parts.push_back(membership(transaexp(e), mkappterm(refto(dotdotword), tupleof({transaexp(ran_lwr(ran)), transaexp(ran_upr(ran))}),
                                                               kitfix(dotdotword))));
    }
    if (!values.empty()) parts.push_back(membership(transaexp(e), mksetterm(termsof(values))));
    celltype p = parts.back();
    for (size_t k = parts.size() - 1; k-- > 0;) p = mklogpred(mkorlog(), parts[k], p);
    return p;
}

// The alternatives in order, then the others part under the negation of
// every alternative.
result calculation::casestmt(celltype astm, const condition &after) {
    celltype e = caseastm_aexp(astm);
    condition pre, side;
    celltype others = bottom;
    for (celltype l = caseastm_alts(astm); l != nil; l = conslist_tail(l)) {
        celltype alt = conslist_head(l);
        result r = wp(pair_right(alt), after);
        pre = join(choice(e, pair_left(alt)), r.pre) + pre;
        side = side + r.side;
        celltype no = mknegpred(choice(e, pair_left(alt)));
        others = others == bottom ? no : conjunction(others, no);
    }
    result r = wp(caseastm_dflt(astm), after);
    pre = pre + join(others == bottom ? mktruepred() : others, r.pre);
    return {pre, side + r.side};
}

namespace {

bool valuebound(celltype aexp) {
    if (aexp == bottom) return true;
    switch (kindof(aexp)) {
    case con::dnumaexp: case con::bnumaexp: case con::charaexp: case con::straexp: case con::nameaexp: return true;
    default: return false;
    }
}

// The declarations of a loop's control variable, as a schema text.
celltype controlschema(celltype ctl) {
    celltype def = adec_def(ctl);
    if (def == bottom) badcons(ctl, "wp");
    return mktextsch(cpdecls(textsch_decls(axidef_sch(def))), mktruepred());
}

celltype firstspec(listtype astms) {
    if (astms == nil || kindof(conslist_head(astms)) != con::specastm) return bottom;
    return conslist_head(astms);
}

}  // namespace

// Every iteration keeps the body's precondition, the invariant, and the
// last one's postcondition gives what follows; an empty range leaves the
// state as it is, so what follows must hold of it.  Bounds that are not
// values are taken at the start, with the frame's initial values.  The
// body is its specification statement: what the statement gives after one
// iteration is not what follows the loop.
result calculation::forloop(celltype astm, const condition &after) {
    celltype spec = firstspec(forastm_astms(astm));
    // The check of the statements reported a loop without its specification.
    if (spec == bottom || specastm_subpost(spec) == bottom) return unprovable();
    celltype ctl = forastm_ctl(astm), ran = forastm_ran(astm);
    celltype i = litname_word(conslist_head(varadec_names(ctl)));
    celltype lwr = ran_lwr(ran), upr = ran_upr(ran);
    auto lo = [&] { return lwr == bottom ? refto(litname_word(suffixname(ran_tnam(ran), "__FIRST"))) : transaexp(lwr); };
    auto hi = [&] {
        if (lwr == bottom) return refto(litname_word(suffixname(ran_tnam(ran), "__LAST")));
        return transaexp(upr == bottom ? lwr : upr);
    };
    bool values = valuebound(lwr) && valuebound(upr);
    frame f = frameof(spec);
    auto lo0 = [&] { return values ? lo() : subsexp(lo(), f); };
    auto hi0 = [&] { return values ? hi() : subsexp(hi(), f); };
    auto range = [&](celltype a, celltype b) { return mkappterm(refto(dotdotword), tupleof({a, b}), kitfix(dotdotword)); };
    celltype inv = specastm_pre(spec), post = specastm_subpost(spec);
    condition pre = given(relation(leqword, lo(), hi()), sub(inv, i, lo())) + join(relation(gtword, lo(), hi()), after);
    celltype next = mkappterm(refto(plusword), tupleof({refto(i), mknumbterm(mkunivnumb(uurat(1, 1)))}), kitfix(plusword));
    sequent step{{controlschema(ctl)},
                 {conjunction(membership(refto(i), range(lo0(), hi0())), conjunction(relation(neqword, refto(i), hi0()), post))},
                 sub(inv, i, next)};
    condition side = {step};
    side = side + join(sub(post, i, hi0()), after);
    if (celltype u = forastm_until(astm); u != bottom) {
        celltype some = mkqntpred(con::existsqnt, controlschema(ctl), membership(refto(i), range(lo0(), hi0())));
        side = side + join(some, join(u, after));
    }
    return {pre, side};
}

result calculation::whileloop(celltype astm, const condition &after) {
    celltype spec = firstspec(whileastm_astms(astm));
    if (spec == bottom || specastm_subpost(spec) == bottom) return unprovable();
    celltype inv = specastm_pre(spec), post = specastm_subpost(spec);
    celltype c = whileastm_aexp(astm);
    condition p = c == bottom ? goal(inv) : given(transcond(c), inv) + join(transnegcond(c), after);
    condition side = join(post, p);
    if (celltype u = whileastm_until(astm); u != bottom) side = side + join(u, after);
    return {p, side};
}

// The conditions as sequents: each a conjecture of its own, made of
// copies, so that no two share a cell.
celltype conjecture(const sequent &s) {
    listbuilder schs, hyps;
    for (celltype sch : s.schs) schs.add(cpsch(sch));
    for (celltype h : s.hyps) hyps.add(cppred(h));
    return mkthmdef(nil, nil, mkhyp(schs.finish(nil), hyps.finish(nil)), mkconslist(cppred(s.goal), nil));
}

}  // namespace

listtype rfinevcs(celltype spec, listtype astms) {
    if (specastm_subpost(spec) == bottom) return nil;
    calculation calc(checker->def, specastm_mum(spec), specastm_until(spec));
    result r = calc.wp(astms, goal(specastm_subpost(spec)));
    frame f = frameof(spec);
    condition starts;
    for (size_t k = r.pre.size(); k-- > 0;) {
        sequent q = r.pre[k];
        q.goal = subspred(q.goal, f, 0);
        starts.push_back(q);
    }
    condition all = join(specastm_pre(spec), starts) + join(subspred(specastm_pre(spec), f, 1), r.side);
    listbuilder vcs;
    for (const sequent &s : all) vcs.add(conjecture(s));
    return vcs.finish(nil);
}

}  // namespace tarno
