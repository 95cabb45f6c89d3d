// Replacement: the new goal of an inference step.  The paragraph is copied
// as grounding copies it (bindwalk.h: every declaration the copy introduces
// renewed in the error document, references and types through the map),
// except that every term, predicate, schema text and declaration is first
// looked up in the replacement list, by identity, and one found there is
// not copied but stands as a grounded copy of its replacement; the parts of
// a replaced node are never visited.  The joker flag says whether rebuilt
// cells keep their source's joker lists.  rptype replaces one cell inside a
// type.
#include <cstring>
#include <unordered_map>

#include "bindwalk.h"
#include "misc.h"

namespace tarno {

int rpjoking = 0;
long rpspaceused = 0;

namespace {

// The replacement list by key: the first pair for a cell counts.
struct keyindex {
    std::unordered_map<celltype, celltype> of;
    explicit keyindex(listtype env) {
        for (listtype l = env; l != nil; l = conslist_tail(l)) {
            celltype p = conslist_head(l);
            of.emplace(pair_left(p), pair_right(p));
        }
    }
    celltype find(celltype x) const {
        auto it = of.find(x);
        return it == of.end() ? bottom : it->second;
    }
};

bool comparison(unsigned k) { return k >= con::eqpred && k <= con::geqpred; }

// The function a kind that replacement does not take is reported with.
const char *rpstray(unsigned k) {
    switch (k) {
    case con::jokterm:
    case con::decjokterm:
    case con::asterm:
    case con::wildterm:
    case con::oneterm: return "rpterm";
    case con::jokpred:
    case con::aspred:
    case con::wildpred:
    case con::onepred: return "rppred";
    case con::joksch:
    case con::wildsch:
    case con::onesch: return "rpsch";
    case con::wildname: return "rpname";
    default: break;
    }
    switch (familyof[k]) {
    case fam::pred: return comparison(k) ? "rppred" : nullptr;
    case fam::names:
        return k == con::consnames || k == con::nilnames || k == con::joknames || k == con::asnames ? nullptr
                                                                                                   : "rpnames";
    case fam::terms:
        return k == con::consterms || k == con::nilterms || k == con::jokterms || k == con::asterms ? nullptr
                                                                                                   : "rpterms";
    default: return nullptr;
    }
}

// The signature of a term's type ℙ of a schema type.
celltype schemasigof(celltype term) {
    celltype t = expandtype(prune(term_type(term)));
    if (!is(t, con::pstype)) return bottom;
    t = prune(pstype_type(t));
    return is(t, con::schematype) ? schematype_sig(t) : bottom;
}

listtype components(celltype sig) { return sig == bottom ? nil : sigdecs(sig); }

struct rpwalk : bindwalk {
    const keyindex &keys;
    std::unordered_map<celltype, bool> madechains;   // conjunctions made: whether they chain

    rpwalk(decmap &m, const keyindex &k) : bindwalk(GROUNDING, m), keys(k) {}

    celltype run(celltype x) { return rebuild(*this, x); }

    // Carries the source's joker list to a new cell when the flag says so.
    static bool joking() { return rpjoking == 1; }

    celltype replaced(celltype x, unsigned family, celltype r) {
        bindwalk g(GROUNDING, map);
        if (family == fam::sch) {
            // The text's scope reaches the construct around it as a
            // remade text's does: by its components, position by position.
            decmap::mark m = map.here();
            celltype made = g.run(r);
            map.restore(m);
            map.extend(zip(components(sch_sig(x)), components(sch_sig(made))));
            setschjoks(made, sch_joks(x));
            return made;
        }
        celltype made = g.run(r);
        if (family == fam::term) settermjoks(made, term_joks(x));
        else setpredjoks(made, pred_joks(x));
        return made;
    }

    celltype before(celltype x, unsigned k) {
        if (const char *name = rpstray(k)) badcons(x, name);
        unsigned family = familyof[k];
        if (family == fam::term || family == fam::pred || family == fam::sch) {
            celltype r = keys.find(x);
            if (r != bottom) return replaced(x, family, r);
        }
        if (family == fam::decls) return rpdecls(x);
        switch (k) {
        case con::numbterm: {
            // Whole, with the number's own jokers: matching binds jokers to
            // numbers too.
            celltype made = gdterm(x, nil);
            if (joking()) setnumbjoks(numbterm_numb(made), numb_joks(numbterm_numb(x)));
            return made;
        }
        case con::strterm: return gdterm(x, nil);
        case con::nlpred: return gdpred(x, nil);
        default: return bindwalk::before(x, k);
        }
    }

    fieldaction field(celltype src, unsigned k, unsigned i, uint32_t &v, const uint32_t *done) {
        const char *n = constable[k].fields[i].name;
        if (std::strcmp(n, "joks") == 0) {
            // Names keep theirs whatever the flag, name lists never do.
            unsigned family = familyof[k];
            if (family == fam::name) return FA_CARRY;
            if (family == fam::names) return FA_DEFAULT;
            return joking() ? FA_CARRY : FA_DEFAULT;
        }
        if (k == con::srenmterm && std::strcmp(n, "renms") == 0) {
            // A renaming of a component of the source schema refers to the
            // component at its place in the copy.
            celltype made = done[fieldindex(k, "term")];
            decmap::mark m = map.here();
            map.extend(zip(components(schemasigof(srenmterm_term(src))), components(schemasigof(made))));
            v = rbrenms(v);
            map.restore(m);
            return FA_SET;
        }
        return bindwalk::field(src, k, i, v, done);
    }

    // p ∧ q of the copies chains when its parts do; a conjunction made here
    // is looked at once, so a long chain costs no walk down its spine at
    // every level.
    bool chainsnow(celltype p, celltype q) {
        bool c;
        auto known = isand(p) ? madechains.find(p) : madechains.end();
        if (known != madechains.end())
            c = known->second && !isand(logpred_pred2(p)) && stillchainableconjuncts(logpred_pred2(p), q);
        else
            c = stillchainableconjuncts(p, q);
        return c;
    }

    celltype make(celltype src, unsigned k, const uint32_t *given, uint32_t carried) {
        const consdesc &c = constable[k];
        uint32_t vals[32];
        std::memcpy(vals, given, c.nfields * sizeof(uint32_t));
        switch (k) {
        case con::logpred: {
            celltype made = makenode(k, vals, carried, contentcell(src));
            if (kindof(logpred_log(made)) != con::andlog) return made;
            celltype p = logpred_pred1(made), q = logpred_pred2(made);
            bool c = chainsnow(p, q);
            madechains[made] = c;
            if (c) chainlatter(p, q);
            return made;
        }
        case con::textsch: {
            celltype text = bindwalk::make(src, k, vals, carried);
            if (!is(textsch_pred(text), con::truepred)) settextschbar(text, TRUEBOOLE);
            if (!joking()) setschjoks(text, nil);
            return text;
        }
        case con::appterm: {
            celltype fun = vals[fieldindex(k, "fun")], fix = bottom;
            if (is(fun, con::refterm) && refterm_dec(fun) != bottom && refterm_inst(fun) == FALSEBOOLE) {
                celltype f = decfix(refterm_dec(fun));
                if (f != bottom && (fixarity(f) == 1 || is(vals[fieldindex(k, "arg")], con::tupleterm))) fix = f;
            }
            vals[fieldindex(k, "fix")] = fix;
            break;
        }
        case con::relpred: vals[fieldindex(k, "fix")] = relationtemplate(vals[fieldindex(k, "rel")]); break;
        default: break;
        }
        return bindwalk::make(src, k, vals, carried);
    }

    // ------------------------------------------------------------ declarations
    celltype newvardec(celltype name, unsigned syn, celltype tyte, listtype gens, celltype fix, celltype joks) {
        celltype made = mkvardec(run(name), syn, tyte);
        setvardecgens(made, gens);
        setvardecdoc(made, errordoc);
        setvardecfix(made, fix);
        if (joking()) setvardecjoks(made, joks);
        return made;
    }

    // A new type term of the copied term, typed as the declaration declares;
    // a declaration without a term (a free type's constant) keeps its type.
    celltype newtyte(celltype dec, bool element) {
        celltype copy = run(decterm(dec));
        celltype tyte = mktyte(copy);
        settytetype(tyte, copy == bottom ? groundtype(decstype(dec), map) : declaredtype(term_type(copy), element));
        return tyte;
    }

    celltype rpincldec(celltype dec) {
        celltype made = mkincldec(mktyte(run(tyte_term(incldec_tyte(dec)))));
        setincldecdoc(made, errordoc);
        if (joking()) setincldecjoks(made, incldec_joks(dec));
        return made;
    }

    celltype rpdecls(celltype decls) {
        std::vector<celltype> cells;
        celltype rest = newdeclsend(decls, cells, [this](celltype part) { return rpdecls(part); }, "rpdecls");
        celltype end = cells.empty() ? decls : consdecls_rear(cells.back());
        if (joking()) setdeclsjoks(rest, decls_joks(end));
        // Last first, each in front of the copied rest.  Generic parameters
        // are renewed for this list only.
        decmap::mark m = map.here();
        celltype prevtyte = bottom, prevnew = bottom;
        listtype prevgens = nil;
        bool unshared = true;
        for (size_t i = cells.size(); i-- > 0;) {
            celltype d = consdecls_fore(cells[i]), made;
            celltype r = keys.find(d);
            switch (deckind(d)) {
            case con::vardec:
            case con::instdec:
                if (r != bottom) {
                    made = gddec(r);
                    unshared = true;
                    break;
                }
                if (unshared || dectyte(d) != prevtyte) {
                    prevgens = gdgens(decgens(d));
                    prevnew = newtyte(d, decsyn(d) != TRUEBOOLE);
                }
                made = newvardec(decname(d), decsyn(d), prevnew, prevgens, decfix(d), decjoks(d));
                prevtyte = dectyte(d);
                unshared = false;
                break;
            case con::incldec: made = r != bottom ? gdincldec(r) : rpincldec(d); break;
            default: badcons(d, "rpdecls");
            }
            rest = mkconsdecls(made, rest);
            if (joking()) setdeclsjoks(rest, decls_joks(cells[i]));
        }
        map.restore(m);
        return rest;
    }

    // ------------------------------------------------------------ free types
    listtype rpbras(listtype bras) {
        listbuilder out;
        for (listtype l = bras; l != nil; l = conslist_tail(l)) {
            celltype b = conslist_head(l), d = bra_dec(b);
            celltype r = keys.find(d);
            celltype made = r != bottom ? gddec(r)
                                        : newvardec(decname(d), decsyn(d), newtyte(d, true), decgens(d),
                                                    decfix(d), decjoks(d));
            out.add(mkbra(made, bra_fix(b)));
        }
        return out.finish(nil);
    }

    listtype rpfrets(listtype frets) {
        listbuilder out;
        for (listtype l = frets; l != nil; l = conslist_tail(l)) {
            celltype f = conslist_head(l);
            out.add(mkfret(fret_dec(f), rpbras(fret_bras(f))));
        }
        return out.finish(nil);
    }
};

// The generic parameters renewed from an empty map, their pairs put in front
// of the map.
listtype renewgens(listtype gens, decmap &map) {
    decmap own(nil);
    bindwalk w(GROUNDING, own);
    listtype made = w.gdgens(gens);
    map.extend(own.list());
    return made;
}

}  // namespace

celltype rpdef(celltype def, listtype env, listtype decpairs) {
    nattype start = cmdsbytes();
    rpjoking = 1;
    keyindex keys(env);
    decmap map(decpairs);
    rpwalk w(map, keys);
    celltype made;
    switch (defkind(def, "rpdef")) {
    case con::axidef: {
        listtype gens = renewgens(axidef_gens(def), map);
        listtype gtcs = renewgens(axidef_gtcs(def), map);
        made = mkaxidef(axidef_box(def), gens, gtcs, w.run(axidef_sch(def)));
        break;
    }
    case con::datdef: {
        // The copy shares each free type's given declaration, which goes on
        // belonging to the source paragraph.
        made = mkdatdef(w.rpfrets(datdef_frets(def)));
        for (listtype l = datdef_frets(def); l != nil; l = conslist_tail(l)) setgendecdef(fret_dec(conslist_head(l)), def);
        break;
    }
    case con::thmdef: {
        listtype gens = renewgens(thmdef_gens(def), map);
        listtype gtcs = renewgens(thmdef_gtcs(def), map);
        celltype hyp = w.run(thmdef_hyp(def));   // its texts' scope reaches the consequents
        listtype preds = w.run(thmdef_preds(def));
        made = mkthmdef(gens, gtcs, hyp, preds);
        if (rpjoking == 1) setthmdefjoks(made, thmdef_joks(def));
        setdecsdef(gens, made);
        setdecsdef(gtcs, made);
        break;
    }
    case con::unitdef: {
        celltype unit = unitdef_unit(def);
        return mkunitdef(unitdef_with(def), mkunit(w.run(unit_adec(unit))));
    }
    case con::rfinedef: return mkrfinedef(rfinedef_slot(def), w.run(rfinedef_astms(def)));
    case con::xpandef: return mkxpandef(xpandef_slot(def), w.run(xpandef_adecs(def)), xpandef_toks(def));
    default: badcons(def, "rpdef");
    }
    setdefenv(made, defenv(def));
    setdefdoc(made, defdoc2(def));
    rpspaceused += static_cast<long>(cmdsbytes() - start);
    return made;
}

celltype rppredicate(celltype pred, listtype env, listtype decpairs, int joking) {
    rpjoking = joking;
    if (pred == bottom || familyof[kindof(pred)] != fam::pred) badcons(pred, "rppred");
    keyindex keys(env);
    decmap map(decpairs);
    rpwalk w(map, keys);
    return w.run(pred);
}

void tracerp() { fptrace("allocated %ld bytes in rpdef\n", rpspaceused); }

// ---------------------------------------------------------------- one type cell replaced
namespace {

struct rptypeop : rebuildbase {
    celltype orig, rpment;
    rptypeop(celltype o, celltype r) : orig(o), rpment(r) {}

    celltype replace(celltype t) { return rebuild(*this, t); }

    celltype before(celltype x, unsigned k) {
        if (x == orig) return rpment;
        switch (k) {
        case con::giventype:
        case con::gentype: return x;
        case con::pstype:
        case con::prodtype: return 0;
        case con::schematype: {
            listbuilder decs;
            for (listtype l = sigdecs(schematype_sig(x)); l != nil; l = conslist_tail(l)) {
                celltype d = conslist_head(l);
                celltype tyte = mktyte(bottom);
                settytetype(tyte, replace(decstype(d)));
                decs.add(mkinstdec(d, tyte));
            }
            return mkschematype(mkschemasig(decs.finish(nil)));
        }
        case con::vartype: {
            if (vartype_type(x) == bottom) return x;
            celltype made = mkvartype();
            setvartypetype(made, replace(vartype_type(x)));
            return made;
        }
        case con::abbrtype: {
            listbuilder env;
            for (listtype l = abbrtype_env(x); l != nil; l = conslist_tail(l)) {
                celltype p = conslist_head(l);
                env.add(mkpair(pair_left(p), replace(pair_right(p))));
            }
            return mkabbrtype(abbrtype_dec(x), env.finish(nil));
        }
        default: badcons(x, "rptype");
        }
    }
};

}  // namespace

celltype rptype(celltype type, celltype orig, celltype rpment) {
    if (type == bottom) badcons(type, "rptype");
    rptypeop op(orig, rpment);
    return op.replace(type);
}

}  // namespace tarno
