// Fresh generic instances: a type, signature or constraint with the generic
// parameters replaced through an environment and the renewable unbound
// variables replaced by new ones.  Every part that does not change is
// shared, and an argument comes back itself when nothing in it changed.
//
// Within one freshstart every renewed variable gets one new counterpart,
// in the type and in all the constraints alike: the tables of the renewed
// type and signature variables map each old one to its new one.  They are
// the file's own state, emptied by every freshstart and holding cells only
// while no collection runs (they are also emptied when the heap's epoch has
// moved on, so that a direct call after a collection finds no moved cell).
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// What freshening can change: variables, generic parameters and given
// types (when the environment maps their declarations).  A signature in
// which the walk meets no variable and no generic parameter comes back
// itself under the empty environment, and under every environment when it
// holds no given type either; it stays so, since bindings are never undone
// and normalisation rewrites a type in place only into an equal one.  Such
// signatures are remembered (by cell, until the heap's epoch moves on), so
// that the signature of a declaration referred to again and again is
// walked once, not once per reference.
struct renewals {
    std::unordered_map<celltype, celltype> vartypes, varsigs;
    uint32_t epoch = 0;
    // Counts of what the walks met: variables and generic parameters, and
    // given types.
    unsigned long open = 0, givens = 0;
    // The signatures known to be inert, with whether they hold a given type.
    std::unordered_map<celltype, bool> inert;

    void reset() {
        vartypes.clear();
        varsigs.clear();
        check();
    }
    void check() {
        if (epoch == heapepoch) return;
        vartypes.clear();
        varsigs.clear();
        inert.clear();
        epoch = heapepoch;
    }
};

renewals renewed;

// The instantiable generic parameter's replacement, or 0.
celltype genericentry(celltype dec, listtype env) {
    if (gendec_fsh(dec) == FALSEBOOLE) return 0;
    celltype r = assoc(dec, env);
    return r == bottom ? 0 : r;
}

// The list with each element renewed by f, in order, each once; the list
// itself when no element changed, else a new list sharing nothing of it.
template <typename F>
listtype renewlist(listtype list, F f) {
    for (listtype l = list; l != nil; l = conslist_tail(l)) {
        celltype r = f(conslist_head(l));
        if (r == conslist_head(l)) continue;
        listbuilder b;
        for (listtype k = list; k != l; k = conslist_tail(k)) b.add(conslist_head(k));
        b.add(r);
        for (l = conslist_tail(l); l != nil; l = conslist_tail(l)) b.add(f(conslist_head(l)));
        return b.finish(nil);
    }
    return list;
}

// The walk of freshsig, without the look-up of inert signatures at the top.
celltype renewsig(celltype sig, listtype env);

}  // namespace

pairtype freshstart(celltype type, listtype constraints, listtype env) {
    renewed.reset();
    listtype cs = freshconstraints(constraints, env);
    celltype t = fresh(type, env);
    return mkpair(t, cs);
}

celltype fresh(celltype t, listtype env) {
    renewed.check();
    t = prune(t);   // a bound variable stands for what it is bound to
    switch (t == bottom ? 0 : kindof(t)) {
    case con::giventype: {
        renewed.givens++;
        celltype r = assoc(giventype_dec(t), env);
        return r == bottom ? t : r;
    }
    case con::gentype: {
        renewed.open++;
        celltype r = genericentry(gentype_dec(t), env);
        return r == 0 ? t : r;
    }
    case con::pstype: {
        celltype e = fresh(pstype_type(t), env);
        return e == pstype_type(t) ? t : mkpstype(e);
    }
    case con::prodtype: {
        listtype parts = renewlist(prodtype_types(t), [env](celltype p) { return fresh(p, env); });
        return parts == prodtype_types(t) ? t : mkprodtype(parts);
    }
    case con::schematype: {
        celltype s = freshsig(schematype_sig(t), env);
        return s == schematype_sig(t) ? t : mkschematype(s);
    }
    case con::vartype: {
        renewed.open++;
        auto it = renewed.vartypes.find(t);
        if (it != renewed.vartypes.end()) return it->second;
        if (vartype_fsh(t) != TRUEBOOLE) return t;
        celltype v = mkvartype();
        renewed.vartypes.emplace(t, v);
        return v;
    }
    case con::abbrtype: {
        listtype pairs = renewlist(abbrtype_env(t), [env](celltype p) {
            celltype r = fresh(pair_right(p), env);
            return r == pair_right(p) ? p : mkpair(pair_left(p), r);
        });
        return pairs == abbrtype_env(t) ? t : mkabbrtype(abbrtype_dec(t), pairs);
    }
    default: badcons(t, "fresh");
    }
}

celltype freshsig(celltype sig, listtype env) {
    renewed.check();
    auto known = renewed.inert.find(sig);
    if (known != renewed.inert.end() && (env == nil || !known->second)) return sig;
    unsigned long open = renewed.open, givens = renewed.givens;
    celltype made = renewsig(sig, env);
    if (made == sig && renewed.open == open) renewed.inert.emplace(sig, renewed.givens != givens);
    return made;
}

namespace {

celltype renewsig(celltype sig, listtype env) {
    auto leaf = [env](celltype s) {
        switch (s == bottom ? 0 : kindof(s)) {
        case con::varsig: {
            if (varsig_sig(s) != bottom) return sigagain(varsig_sig(s));
            renewed.open++;
            auto it = renewed.varsigs.find(s);
            if (it != renewed.varsigs.end()) return sigvalue(it->second);
            if (varsig_fsh(s) != TRUEBOOLE) return sigvalue(s);
            celltype v = mkvarsig();
            renewed.varsigs.emplace(s, v);
            return sigvalue(v);
        }
        case con::schemasig: {
            listtype decs = freshdecs2(schemasig_decs(s), env);
            return sigvalue(decs == schemasig_decs(s) ? s : mkschemasig(decs));
        }
        case con::gensig: {
            renewed.open++;
            celltype r = genericentry(gensig_dec(s), env);
            return sigvalue(r == 0 ? s : r);
        }
        default: badcons(s, "freshsig");
        }
    };
    // A merge or override of the same kind when either part changed.
    auto join = [](celltype s, celltype a, celltype b) {
        if (a == sigpart1(s) && b == sigpart2(s)) return sigvalue(s);
        return sigvalue(kindof(s) == con::mergesig ? mkmergesig(a, b) : mkoversig(a, b));
    };
    return sigwalk(sig, leaf, join);
}

}  // namespace

listtype freshsigs(listtype sigs, listtype env) {
    listbuilder b;
    for (listtype l = sigs; l != nil; l = conslist_tail(l)) b.add(freshsig(conslist_head(l), env));
    return b.finish(nil);
}

celltype freshdec2(celltype dec, listtype env) {
    switch (deckind(dec)) {
    case con::vardec:
    case con::instdec:
    case con::localdec: {
        celltype tyte = dectyte(dec);
        if (tyte == bottom) {
            renewed.open++;   // a type may be given to it later
            return dec;
        }
        celltype type = fresh(tyte_type(tyte), env);
        if (type == tyte_type(tyte)) return dec;
        celltype newtyte = mktyte(tyte_term(tyte));
        settytetype(newtyte, type);
        celltype inst = mkinstdec(dec, newtyte);
        setinstdecenv(inst, env);
        return inst;
    }
    case con::incldec:
    case con::gendec: return dec;
    default: badcons(dec, "freshdec2");
    }
}

listtype freshdecs2(listtype decs, listtype env) {
    return renewlist(decs, [env](celltype d) { return freshdec2(d, env); });
}

namespace {

// The constraint kinds that carry the signature of the environment a
// deferred check is redone in: their maker and their reader of it.
struct envconstraint {
    unsigned kind;
    celltype (*make)(celltype zed, celltype env);
    celltype (*env)(celltype c);
};

const envconstraint envconstraints[] = {
    {con::thetaconstraint, mkthetaconstraint, thetaconstraint_env},
    {con::refconstraint, mkrefconstraint, refconstraint_env},
    {con::hideconstraint, mkhideconstraint, hideconstraint_env},
    {con::joktermconstraint, mkjoktermconstraint, joktermconstraint_env},
    {con::joktermsconstraint, mkjoktermsconstraint, joktermsconstraint_env},
    {con::jokdecconstraint, mkjokdecconstraint, jokdecconstraint_env},
    {con::jokpredconstraint, mkjokpredconstraint, jokpredconstraint_env},
    {con::jokdeclsconstraint, mkjokdeclsconstraint, jokdeclsconstraint_env},
    {con::jokschconstraint, mkjokschconstraint, jokschconstraint_env},
};

}  // namespace

celltype freshconstraint(celltype c, listtype env) {
    unsigned k = kindof(c);
    for (const envconstraint &e : envconstraints)
        if (e.kind == k) return e.make(constraint_zed(c), freshsig(e.env(c), env));
    switch (k) {
    case con::unifyconstraint: {
        // The first type first, so that the new variables are numbered in
        // the order they are met.
        celltype type1 = fresh(unifyconstraint_type1(c), env);
        celltype type2 = fresh(unifyconstraint_type2(c), env);
        return mkunifyconstraint(constraint_zed(c), unifyconstraint_sym1(c), type1, unifyconstraint_sym2(c), type2,
                                 unifyconstraint_what(c), unifyconstraint_who(c));
    }
    case con::compatconstraint:
        return mkcompatconstraint(constraint_zed(c), freshsigs(compatconstraint_sigs(c), env));
    case con::tuselconstraint:
    case con::selconstraint:
    case con::lambdaconstraint:
    case con::genconstraint:
    case con::relconstraint:
    case con::appconstraint:
    case con::decorconstraint:
    case con::logconstraint:
    case con::frcconstraint:
    case con::bindconstraint:
    case con::srenmconstraint:
    case con::preconstraint:
    case con::postconstraint:
    case con::pipeconstraint:
    case con::projconstraint:
    case con::zovconstraint:
    case con::qntconstraint:
    case con::undecorconstraint:
    case con::schtermconstraint: return c;
    default: badcons(c, "freshconstraint");
    }
}

listtype freshconstraints(listtype cs, listtype env) {
    listbuilder b;
    for (listtype l = cs; l != nil; l = conslist_tail(l)) b.add(freshconstraint(conslist_head(l), env));
    return b.finish(nil);
}

}  // namespace tarno
