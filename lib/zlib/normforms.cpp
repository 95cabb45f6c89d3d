// Normal forms of declarations and schema texts: every name declared over
// the carrier of its type, what its declaration said about it turned into
// a conjunct (x : S gives x ∈ S, x == e gives x = e).  Also the search of a
// list of conjuncts for a one-point equation x = e and for an equation of
// two θ terms that binds an included schema.
#include <unordered_set>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

celltype conjoin(celltype p, celltype pred) {
    return is(pred, con::truepred) ? p : mklogpred(mkandlog(con::andand), p, pred);
}

// The common step: the declaration over its carrier with its conjunct in
// front of pred.  Unless mustnorm, a declaration already over a carrier, or
// whose type is not yet known, stays as it is; mustinst makes the new
// declaration over the carrier, else the declaration itself is kept.
pairtype normvardec(celltype d, celltype pred, celltype refdec, bool mustnorm, bool mustinst) {
    celltype tyte = dectyte(d);
    celltype type = fullyexpand(tyte_type(tyte));
    bool synonym = decsyn(d) == TRUEBOOLE;
    if (!mustnorm && !synonym && (isinsttype(type) || istermcarrier(tyte_term(tyte), type) != NOT_CARRIER))
        return mkpair(d, pred);
    celltype p = normpred(d, refdec);
    celltype nd = d;
    if (mustinst) {
        celltype carrier = mktyte(typetoterm(type));
        settytetype(carrier, type);
        nd = mkinstdec(d, carrier);
        setinstdecsyn(nd, FALSEBOOLE);
    }
    return mkpair(nd, conjoin(p, pred));
}

// The first relation x = e of the predicate's operands, as its two
// operands; false for any other predicate.
bool equation(celltype p, celltype &l, celltype &r) {
    if (!is(p, con::relpred) || relpred_fix(p) == bottom) return false;
    celltype rel = relpred_rel(p);
    if (!is(rel, con::refterm) || refterm_dec(rel) != equalsdec) return false;
    celltype args = relpred_term(p);
    if (!is(args, con::tupleterm)) return false;
    celltype ts = tupleterm_terms(args);
    if (!is(ts, con::consterms) || !is(consterms_rear(ts), con::consterms)) return false;
    l = consterms_fore(ts);
    r = consterms_fore(consterms_rear(ts));
    return true;
}

bool refersto(celltype t, celltype dec) { return is(t, con::refterm) && refterm_dec(t) == dec; }

// e does not mention dec: rebinding dec to a stand-in changes nothing that
// equality up to dec itself would overlook.
bool freeof(celltype e, celltype dec) {
    celltype other = mkinstdec(dec, dectyte(dec));
    celltype moved = rbterm(e, mkconslist(mkpair(dec, other), nil));
    return eqterm(e, moved, mkconslist(mkpair(dec, dec), nil));
}

listtype textdecs(celltype sch) { return sch_sig(sch) == bottom ? nil : sigdecs(sch_sig(sch)); }

// The common walk of normsch and normsch3: the declarations in order, each
// named one normalised by norm against the running predicate, each
// inclusion kept as a new inclusion of the same term (with its schema predicate in front of the running
// predicate when inclusions is not null); then the new text localised, the
// inclusion predicates pointed at its components and the running predicate
// rebound to them.
struct normalised {
    celltype sch;        // the new text, its predicate not yet set
    celltype pred;       // the running predicate, rebound
    listtype pairs;      // (old component, new component)
};

normalised normwalk(celltype sch, pairtype (*norm)(celltype, celltype, celltype), bool inclpreds) {
    if (!is(sch, con::textsch)) badcons(sch, "normsch");
    listtype old = textdecs(sch);
    celltype running = textsch_pred(sch);
    declsbuilder decls;
    std::vector<std::pair<celltype, celltype>> incls;   // (inclusion, its predicate)
    for (celltype l = textsch_decls(sch); is(l, con::consdecls); l = consdecls_rear(l)) {
        celltype d = consdecls_fore(l);
        if (isinclusion(d)) {
            // A new inclusion of the same term: localising the new text sets
            // its inclusions' types, which must not reach the source text.
            d = mkincldec(mktyte(tyte_term(incldec_tyte(d))));
            setincldecdoc(d, errordoc);
            decls.add(d);
            if (!inclpreds) continue;
            celltype p = normincl(d);
            incls.push_back({d, p});
            running = conjoin(p, running);
            continue;
        }
        pairtype r = norm(d, running, finddec(decname(d), old));
        decls.add(pair_left(r));
        running = pair_right(r);
    }
    celltype ns = mktextsch(decls.finish(), bottom);
    localisesch(ns, errordoc);
    listtype fresh = textdecs(ns);
    for (auto &[incl, p] : incls) {
        celltype sig = inclsig(incl);
        settermpreddecs(p, filterdecs(fresh, sig == bottom ? nil : sigdecs(sig)));
    }
    listtype pairs = zip(old, fresh);
    return {ns, rbpred(running, pairs), pairs};
}

}  // namespace

celltype normpred(celltype dec, celltype refdec) {
    celltype tyte = dectyte(dec);
    celltype type = tyte_type(tyte);
    celltype x = mkrefterm(cpname(decname(dec)), mknilterms());
    setreftermdec(x, refdec);
    settermtype(x, type);
    if (decsyn(dec) != TRUEBOOLE) return mkrelpred(tyte_term(tyte), x, bottom);
    celltype pair = mkprodtype(mkconslist(type, mkconslist(type, nil)));
    celltype eq = mkrefterm(mklitname(equalsword, nil), mknilterms());
    setreftermdec(eq, equalsdec);
    settermtype(eq, mkpstype(pair));
    celltype args = mktupleterm(mkconsterms(x, mkconsterms(tyte_term(tyte), mknilterms())));
    settermtype(args, pair);
    return mkrelpred(eq, args, decfix(equalsdec));
}

pairtype normdec(celltype dec, celltype pred, celltype refdec) {
    if (isinclusion(dec)) eject("incldec in normdec");
    return normvardec(dec, pred, refdec, false, true);
}

celltype normdec2(celltype dec, listtype decs) {
    if (isinclusion(dec)) return normincl(dec);
    return pair_right(normvardec(dec, mktruepred(), finddec(decname(dec), decs), true, false));
}

pairtype normdec5(celltype dec, celltype pred, celltype refdec) {
    if (isinclusion(dec)) eject("incldec in normdec");
    pairtype r = normvardec(dec, pred, refdec, true, true);
    if (decsyn(dec) != TRUEBOOLE) return r;
    return normvardec(pair_left(r), pair_right(r), refdec, true, false);
}

celltype normincl(celltype incl) { return mktermpred(tyte_term(incldec_tyte(incl))); }

celltype normsch(celltype sch) {
    normalised n = normwalk(sch, normdec, true);
    settextschpred(n.sch, n.pred);
    // A text that says nothing keeps the form it was written in.
    if (is(n.pred, con::truepred)) settextschbar(n.sch, textsch_bar(sch));
    return n.sch;
}

celltype normsch3(celltype sch) {
    normalised n = normwalk(sch, normdec5, false);
    return mktrip(textsch_decls(n.sch), n.pred, n.pairs);
}

pairtype norm2schs(celltype s, celltype t) {
    listtype ds = sortdecs(decls2decs(textsch_decls(s)));
    listtype dt = sortdecs(decls2decs(textsch_decls(t)));
    listtype sigs = textdecs(s), sigt = textdecs(t);
    celltype runs = textsch_pred(s), runt = textsch_pred(t);
    listbuilder merged;
    listtype pairs = nil;
    auto record = [&](celltype a, celltype b) { pairs = mkconslist(mkpair(a, b), pairs); };
    // The declaration normalised against its own text's running predicate
    // and namesake; the namesake and the new declaration.
    auto normone = [&](celltype d, celltype &run, listtype sig, celltype &namesake) {
        namesake = finddec(decname(d), sig);
        pairtype r = normdec(d, run, namesake);
        run = pair_right(r);
        return pair_left(r);
    };
    while (ds != nil || dt != nil) {
        int c = ds == nil ? 1 : dt == nil ? -1 : namecmp(decname(conslist_head(ds)), decname(conslist_head(dt)));
        celltype r1 = bottom, r2 = bottom;
        if (c < 0) {
            celltype nd = normone(conslist_head(ds), runs, sigs, r1);
            merged.add(nd);
            record(r1, nd);
            ds = conslist_tail(ds);
        } else if (c > 0) {
            celltype nd = normone(conslist_head(dt), runt, sigt, r2);
            merged.add(nd);
            record(r2, nd);
            dt = conslist_tail(dt);
        } else {
            celltype d1 = conslist_head(ds), d2 = conslist_head(dt);
            if (eqterm(decterm(d1), decterm(d2), nil)) {
                r1 = finddec(decname(d1), sigs);
            } else {
                d1 = normone(d1, runs, sigs, r1);
                d2 = normone(d2, runt, sigt, r2);
                record(r2, d1);
            }
            merged.add(d1);
            record(r1, d1);
            record(d2, d1);
            ds = conslist_tail(ds);
            dt = conslist_tail(dt);
        }
    }
    pairs = reverse(pairs);
    celltype both = mklogpred(mkandlog(con::andand), rbpred(runs, pairs), rbpred(runt, pairs));
    return mkpair(merged.finish(nil), both);
}

pairtype findconj(celltype dec, listtype conjuncts) {
    for (listtype l = conjuncts; l != nil; l = conslist_tail(l)) {
        celltype p = conslist_head(l), a, b;
        if (!equation(p, a, b)) continue;
        celltype e = refersto(a, dec) ? b : refersto(b, dec) ? a : bottom;
        if (e != bottom && freeof(e, dec)) return mkpair(p, e);
    }
    return bottom;
}

celltype findthetaconj(celltype incl, listtype conjuncts) {
    celltype sig = inclsig(incl);
    listtype comps = sig == bottom ? nil : sigdecs(sig);
    // How many of the components the θ term's declarations hold.
    auto held = [&](celltype theta) {
        std::unordered_set<celltype> decs;
        for (listtype l = thetaterm_decs(theta); l != bottom && l != nil; l = conslist_tail(l))
            decs.insert(conslist_head(l));
        nattype n = 0, all = 0;
        for (listtype l = comps; l != nil; l = conslist_tail(l), all++) n += decs.count(conslist_head(l)) ? 1 : 0;
        return std::pair<nattype, nattype>(n, all);
    };
    for (listtype l = conjuncts; l != nil; l = conslist_tail(l)) {
        celltype p = conslist_head(l), a, b;
        if (!equation(p, a, b) || !is(a, con::thetaterm) || !is(b, con::thetaterm)) continue;
        auto [na, all] = held(a);
        nattype nb = held(b).first;
        if (na == all && nb == 0) return mktrip(p, b, a);
        if (nb == all && na == 0) return mktrip(p, a, b);
    }
    return bottom;
}

}  // namespace tarno
