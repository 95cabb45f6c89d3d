// Instantiation: terms substituted for declarations in checked syntax.  A
// reference to a declaration of the substitution becomes the very term given
// for it, a reference name the name given for it; every other node is new,
// every type of a new term is instantiated through the type environment
// (freshstart), and every binder is renewed as instance declarations of its
// source, so that the result shares no bound declaration with its source.
//
// The walk is grounding's (bindwalk.h) with instantiation's rules: one pass
// carries the map of renewed binders, so that references in a binder's scope
// point at the renewal as they are rebuilt, where the plain statement of the
// operation rebinds each scope first and instantiates it afterwards.
// Numbers, strings, the literal predicates, renaming lists and the words of
// names are shared with the source.
#include <cstring>

#include "bindwalk.h"

namespace tarno {

namespace {

// The function a kind that instantiation does not take is reported with.
const char *instray(unsigned k) {
    if (const char *n = checkedstray(k, {"interm", "interms", "inpred", "insch", true})) return n;
    switch (familyof[k]) {
    case fam::name: return k == con::litname || k == con::refname ? nullptr : "inname";
    case fam::names: return k == con::consnames || k == con::nilnames ? nullptr : "innames";
    default: return nullptr;
    }
}

// The zed's third field: the substitute term or name it holds.
celltype substitute(celltype zed) { return zedcell(zed); }

struct inwalk : bindwalk {
    listtype env;    // the substitution: pairs (declaration, zed of the substitute)
    listtype env2;   // the type environment handed to freshstart
    std::unordered_map<celltype, celltype> subst;   // env by declaration, the first pair counting

    inwalk(decmap &m, listtype e, listtype e2) : bindwalk(GROUNDING, m), env(e), env2(e2) {
        for (listtype l = env; l != nil; l = conslist_tail(l))
            subst.emplace(pair_left(conslist_head(l)), pair_right(conslist_head(l)));
    }

    celltype run(celltype x) { return rebuild(*this, x); }

    // The substitute zed of a declaration that no binder in scope renews.
    celltype lookup(celltype dec) const {
        if (dec == bottom || map.find(dec) != bottom) return bottom;
        auto it = subst.find(dec);
        return it == subst.end() ? bottom : it->second;
    }

    celltype instype(celltype type) const {
        return type == bottom ? bottom : pair_left(freshstart(type, nil, env2));
    }

    celltype before(celltype x, unsigned k) {
        if (const char *name = instray(k)) badcons(x, name);
        switch (k) {
        case con::refterm: {
            celltype z = lookup(refterm_dec(x));
            if (z == bottom) break;
            celltype t = substitute(z);
            settermjoks(t, term_joks(x));   // the field check refuses a substitute that is no term
            return t;
        }
        case con::refname: {
            celltype z = lookup(refname_dec(x));
            if (z != bottom) return substitute(z);
            break;
        }
        case con::litname:
        case con::numbterm:
        case con::strterm:
        case con::falsepred:
        case con::truepred:
        case con::nlpred: return x;
        default: break;
        }
        switch (familyof[k]) {
        case fam::decls: return indecls(x);
        case fam::renms: return x;
        default: return bindwalk::before(x, k);
        }
    }

    fieldaction field(celltype src, unsigned k, unsigned i, uint32_t &v, const uint32_t *done) {
        const char *n = constable[k].fields[i].name;
        if (std::strcmp(n, "joks") == 0) {
            // Terms, predicates, schema texts and reference names keep their
            // jokers; lists do not.
            unsigned f = familyof[k];
            return f == fam::term || f == fam::pred || f == fam::sch || k == con::refname ? FA_CARRY : FA_DEFAULT;
        }
        if (k == con::refterm && std::strcmp(n, "name") == 0) return FA_CARRY;
        return bindwalk::field(src, k, i, v, done);
    }

    celltype make(celltype src, unsigned k, const uint32_t *given, uint32_t carried) {
        const consdesc &c = constable[k];
        uint32_t vals[32];
        std::memcpy(vals, given, c.nfields * sizeof(uint32_t));
        if (k == con::relpred) vals[fieldindex(k, "fix")] = relationtemplate(vals[fieldindex(k, "rel")]);
        celltype made = bindwalk::make(src, k, vals, carried);
        if (familyof[k] != fam::term) return made;
        // The type: the one the new parts give (θ, schema and binding terms)
        // or the source's, instantiated.
        switch (k) {
        case con::thetaterm:
        case con::schterm:
        case con::bindterm: settermtype(made, instype(term_type(made))); break;
        default: settermtype(made, instype(term_type(src))); break;
        }
        return made;
    }

    // ------------------------------------------------------------ declarations
    // A new type term of the instantiated declared term, typed as the
    // declaration declares; a declaration without a term keeps its type,
    // instantiated.
    celltype newtyte(celltype dec) {
        celltype term = run(decterm(dec));
        celltype tyte = mktyte(term);
        settytetype(tyte, term == bottom ? instype(decstype(dec))
                                         : declaredtype(term_type(term), decsyn(dec) != TRUEBOOLE));
        return tyte;
    }

    celltype instinclusion(celltype dec) {
        celltype tyte = incldec_tyte(dec);
        celltype made = mktyte(run(tyte_term(tyte)));
        celltype sig = inclsig(dec);
        if (tyte_type(tyte) != bottom && sig != bottom)
            settytetype(made, mkpstype(mkschematype(mkschemasig(indecs(sigdecs(sig))))));
        celltype incl = mkincldec(made);
        setincldecdoc(incl, errordoc);
        setincldecjoks(incl, incldec_joks(dec));
        return incl;
    }

    // prevtyte, prevnew: the source type term of the declaration handled
    // before and its new one; a declaration of the same term shares it.
    celltype indec(celltype d, celltype prevtyte, celltype prevnew) {
        switch (deckind(d)) {
        case con::incldec: return instinclusion(d);
        case con::vardec:
        case con::instdec:
        case con::localdec: {
            celltype tyte = dectyte(d) == prevtyte && prevtyte != bottom ? prevnew : newtyte(d);
            celltype made = mkinstdec(d, tyte);
            setinstdecjoks(made, decjoks(d));
            return made;
        }
        default: badcons(d, "indec");
        }
    }

    // The elements from the last to the first, each in front of the rest;
    // the pair of type terms passes on after the kinds in passes.
    template <class Passes>
    std::vector<celltype> indecsof(const std::vector<celltype> &decs, Passes passes) {
        std::vector<celltype> made(decs.size());
        celltype prevtyte = bottom, prevnew = bottom;
        for (size_t i = decs.size(); i-- > 0;) {
            celltype d = decs[i];
            made[i] = indec(d, prevtyte, prevnew);
            bool on = passes(deckind(d));
            prevtyte = on ? dectyte(d) : bottom;
            prevnew = on ? dectyte(made[i]) : bottom;
        }
        return made;
    }

    celltype indecls(celltype decls) {
        std::vector<celltype> cells, decs;
        celltype end = decls;
        for (; is(end, con::consdecls); end = consdecls_rear(end)) cells.push_back(end);
        if (!is(end, con::nildecls)) badcons(end, "indecls");
        for (celltype c : cells) decs.push_back(consdecls_fore(c));
        std::vector<celltype> made =
            indecsof(decs, [](unsigned k) { return k == con::vardec || k == con::instdec; });
        celltype rest = end;
        for (size_t i = made.size(); i-- > 0;) rest = mkconsdecls(made[i], rest);
        return rest;
    }

    listtype indecs(listtype decs) {
        std::vector<celltype> made = indecsof(elements(decs), [](unsigned k) {
            return k == con::vardec || k == con::instdec || k == con::localdec;
        });
        listbuilder out;
        for (celltype d : made) out.add(d);
        return out.finish(nil);
    }
};

// One walk of its own, from an empty map of renewed binders.
struct inrun {
    decmap map{nil};
    inwalk walk;
    inrun(listtype env, listtype env2) : walk(map, env, env2) {}
};

// The walk of a cell of the family, which the entry point named checks.
celltype instantiate(celltype x, unsigned family, const char *name, listtype env, listtype env2) {
    if (x == bottom || familyof[kindof(x)] != family) badcons(x, name);
    return inrun(env, env2).walk.run(x);
}

}  // namespace

celltype interm(celltype term, listtype env, listtype env2) { return instantiate(term, fam::term, "interm", env, env2); }
celltype interms(celltype terms, listtype env, listtype env2) {
    return instantiate(terms, fam::terms, "interms", env, env2);
}
celltype inpred(celltype pred, listtype env, listtype env2) { return instantiate(pred, fam::pred, "inpred", env, env2); }

listtype inpreds(listtype preds, listtype env, listtype env2) {
    listbuilder out;
    for (listtype l = preds; l != nil; l = conslist_tail(l)) out.add(inpred(conslist_head(l), env, env2));
    return out.finish(nil);
}

pairtype insch(celltype sch, listtype env, listtype env2) {
    celltype made = instantiate(sch, fam::sch, "insch", env, env2);
    return mkpair(made, zip(sigdecs(sch_sig(sch)), sigdecs(sch_sig(made))));
}

celltype indecls(celltype decls, listtype env, listtype env2) { return inrun(env, env2).walk.indecls(decls); }
listtype indecs(listtype decs, listtype env, listtype env2) { return inrun(env, env2).walk.indecs(decs); }
celltype indec(celltype dec, listtype env, listtype env2, celltype prevtyte, celltype prevtyte2) {
    return inrun(env, env2).walk.indec(dec, prevtyte, prevtyte2);
}

celltype inname(celltype name, listtype env, listtype env2) { return instantiate(name, fam::name, "inname", env, env2); }
celltype innames(celltype names, listtype env, listtype env2) {
    return instantiate(names, fam::names, "innames", env, env2);
}

}  // namespace tarno
