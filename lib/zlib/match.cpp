// Pattern matching with jokers: a pattern (syntax in which joker, as, wild
// and one forms may stand for parts) against checked syntax, the subject.
// A match threads one joker environment through the parts in a fixed order
// per kind, so the order of the environment's pairs is part of the result.
// The pending comparisons wait on a work stack, the next one on top, each
// with the correspondence of bound declarations it is judged under; long
// lists and conjunctions nested to any depth cost no C++ frames.  A binder's
// scope is pushed with the two schema texts that open it, and its
// correspondence is made when the scope comes up, after the texts matched
// (a schema-text joker takes its signature from the subject as it binds).
#include <array>
#include <utility>
#include <vector>

#include "bindwalk.h"
#include "rebuild.h"
#include "univ.h"

namespace tarno {

namespace {

// The categories a match compares, and three steps that are no category of
// their own: one renaming, a structural equality, and two raw values.
enum mtcat : uint8_t { MTERM, MTERMS, MPRED, MSCH, MDEC, MDECLS, MNAME, MNAMES, MRENMS, MSTR, MNUMB, MTYPE, MRENM, MEQUAL, MSAME };

// The pattern forms of a category (0 where it has none), the kind of zed a
// joker of it binds, and the name a refused kind is reported with.  When
// formsfatal is set, one pattern form against the same form is refused;
// otherwise it does not match.
struct category {
    unsigned family;
    unsigned jok, as, wild, one;
    unsigned zed;
    const char *name;
    bool formsfatal;
};

const category categories[] = {
    {fam::term, con::jokterm, con::asterm, con::wildterm, con::oneterm, con::termzed, "mtterm", true},
    {fam::terms, con::jokterms, con::asterms, con::wildterms, 0, con::termszed, "mtterms", false},
    {fam::pred, con::jokpred, con::aspred, con::wildpred, con::onepred, con::predzed, "mtpred", true},
    {fam::sch, con::joksch, con::assch, con::wildsch, con::onesch, con::schzed, "mtsch", false},
    {fam::dec, con::jokdec, con::asdec, con::wilddec, con::onedec, con::deczed, "mtdec", true},
    {fam::decls, con::jokdecls, con::asdecls, con::wilddecls, con::onedecls, con::declszed, "mtdecls", false},
    {fam::name, con::jokname, con::asname, con::wildname, 0, con::namezed, "mtname", false},
    {fam::names, con::joknames, con::asnames, con::wildnames, con::onenames, con::nameszed, "mtnames", false},
    {fam::renms, con::jokrenms, con::asrenms, con::wildrenms, 0, con::renmszed, "mtrenms", false},
    {fam::str, con::jokstr, 0, con::wildstr, 0, con::strzed, "mtstr", true},
    {fam::numb, con::joknumb, 0, con::wildnumb, 0, con::numbzed, "mtnumb", true},
    {fam::type, con::joktype, 0, con::wildtype, 0, con::typezed, "mttype", true},
};

bool isform(const category &c, unsigned k) {
    return k != 0 && (k == c.jok || k == c.as || k == c.wild || k == c.one);
}

// The fields of the pattern forms, by offset in their bodies: a joker's
// declaration, an as-form's joker half and its other half, a one form's
// cell.  An as-form's other half and a one form's cell are their last field.
struct formfields {
    std::array<uint16_t, NCONS + 1> dec{}, jok{}, last{};
    formfields() {
        for (const category &c : categories) {
            dec[c.jok] = constable[c.jok].fields[fieldindex(c.jok, "dec")].offset;
            for (unsigned k : {c.as, c.one}) {
                if (k == 0) continue;
                last[k] = constable[k].fields[constable[k].nfields - 1].offset;
            }
            if (c.as != 0) jok[c.as] = constable[c.as].fields[fieldindex(c.as, "jok")].offset;
        }
        dec[con::decjokterm] = constable[con::decjokterm].fields[fieldindex(con::decjokterm, "dec")].offset;
    }
};

const formfields &forms() {
    static const formfields table;
    return table;
}

celltype formpart(celltype x, const std::array<uint16_t, NCONS + 1> &at) {
    celltype body = contentcell(x);
    return cellword(body, at[kindof(body)]);
}

// The parts of the ordinary kinds that match part by part, by field name
// in matching order, with the category each is matched as.
struct partname {
    const char *field;
    mtcat cat;
};
struct partsof {
    unsigned k;
    partname parts[3];
};
const partsof ordinaryparts[] = {
    {con::thetaterm, {{"term", MTERM}, {"decors", MEQUAL}}},
    {con::setterm, {{"terms", MTERMS}}},
    {con::tupleterm, {{"terms", MTERMS}}},
    {con::prodterm, {{"terms", MTERMS}}},
    {con::selterm, {{"term", MTERM}, {"name", MNAME}}},
    {con::psterm, {{"term", MTERM}}},
    {con::negterm, {{"term", MTERM}}},
    {con::preterm, {{"term", MTERM}}},
    {con::postterm, {{"term", MTERM}}},
    {con::hushterm, {{"term", MTERM}}},
    {con::appterm, {{"fun", MTERM}, {"arg", MTERM}}},
    {con::frcterm, {{"term1", MTERM}, {"term2", MTERM}}},
    {con::pipeterm, {{"term1", MTERM}, {"term2", MTERM}}},
    {con::projterm, {{"term1", MTERM}, {"term2", MTERM}}},
    {con::zovterm, {{"term1", MTERM}, {"term2", MTERM}}},
    {con::logterm, {{"term1", MTERM}, {"term2", MTERM}}},
    {con::ifterm, {{"pred", MPRED}, {"term1", MTERM}, {"term2", MTERM}}},
    {con::numbterm, {{"numb", MNUMB}}},
    {con::strterm, {{"str", MSTR}}},
    {con::tuselterm, {{"term", MTERM}, {"nat", MSAME}}},
    {con::bindterm, {{"decls", MDECLS}}},
    {con::decorterm, {{"term", MTERM}, {"decor", MEQUAL}}},
    {con::undecorterm, {{"term", MTERM}, {"decor", MEQUAL}}},
    {con::schterm, {{"sch", MSCH}}},
    {con::srenmterm, {{"term", MTERM}, {"renms", MRENMS}}},
    {con::hideterm, {{"term", MTERM}, {"names", MNAMES}}},
    {con::termpred, {{"term", MTERM}}},
    {con::negpred, {{"pred", MPRED}}},
    {con::hushpred, {{"pred", MPRED}}},
    {con::logpred, {{"pred1", MPRED}, {"pred2", MPRED}}},
    {con::relpred, {{"rel", MTERM}, {"term", MTERM}}},
    {con::falsepred, {}},
    {con::truepred, {}},
    {con::nlpred, {}},
    {con::consterms, {{"fore", MTERM}, {"rear", MTERMS}}},
    {con::consdecls, {{"fore", MDEC}, {"rear", MDECLS}}},
    {con::consnames, {{"fore", MNAME}, {"rear", MNAMES}}},
    {con::consrenms, {{"fore", MRENM}, {"rear", MRENMS}}},
    {con::nilterms, {}},
    {con::nildecls, {}},
    {con::nilnames, {}},
    {con::nilrenms, {}},
};

struct part {
    uint16_t offset;
    mtcat cat;
};
struct parttable {
    std::vector<std::vector<part>> of;
    std::vector<bool> known;
    parttable() : of(NCONS + 1), known(NCONS + 1) {
        for (const partsof &p : ordinaryparts) {
            known[p.k] = true;
            for (const partname &n : p.parts)
                if (n.field != nullptr) of[p.k].push_back({constable[p.k].fields[fieldindex(p.k, n.field)].offset, n.cat});
        }
    }
};

const parttable &parts() {
    static const parttable table;
    return table;
}

struct item {
    mtcat cat;
    celltype p, s;
    listtype locals;
    // A scope: its correspondence is locals extended by the signatures of
    // these two schema texts (0: none).
    celltype sch1, sch2;
};

// The correspondence of a binder's scope: the components of its two schema
// texts paired in front of l.  A pattern form that was given no signature
// (a wild or as form) pairs none.
listtype scopepairs(celltype psch, celltype ssch, listtype l) {
    celltype a = sch_sig(psch), b = sch_sig(ssch);
    return a == bottom || b == bottom ? l : sigpairs(a, b, l);
}

struct matcher {
    listtype decs;
    listtype env;
    std::vector<item> work;

    matcher(listtype d, listtype e) : decs(d), env(e) {}

    // The steps in the order given: the first is taken next.
    void then(std::initializer_list<item> steps) {
        for (auto i = steps.end(); i != steps.begin();) work.push_back(*--i);
    }
    bool run() {
        while (!work.empty()) {
            item i = work.back();
            work.pop_back();
            if (i.sch1 != 0) i.locals = scopepairs(i.sch1, i.sch2, i.locals);
            if (!step(i)) return false;
        }
        return true;
    }

    bool step(const item &i);
    bool node(mtcat c, celltype p, celltype s, listtype locals);
    bool bind(mtcat c, celltype p, celltype s);
    bool bindref(celltype p, celltype s);
    bool type(celltype p, celltype s);
    bool dec(celltype p, celltype s, celltype pgiven, celltype sgiven, listtype locals);
    bool ordinary(mtcat c, celltype p, celltype s, listtype locals);
    bool scope(mtcat c, celltype psch, celltype ssch, celltype p, celltype s, listtype locals);
};

// A bound joker's node against a later subject: a match without jokers and
// without a correspondence, so only the same shape over the very same
// declarations matches.
bool again(mtcat c, celltype node, celltype s) {
    matcher m(nil, nil);
    m.then({{c, node, s, nil, 0, 0}});
    return m.run();
}

// The kind of x within the category; a cell of another family is refused.
unsigned kindin(const category &c, celltype x) {
    if (x == bottom) badcons(x, c.name);
    if (c.family == fam::dec) {
        if (kindof(x) != DOORK) badcons(x, c.name);
        return deckind(x);
    }
    unsigned k = kindof(x);
    if (familyof[k] != c.family) badcons(x, c.name);
    return k;
}

// A declaration's base: an inclusion as it is, any other through the
// declarations it instantiates.
celltype base(celltype d) { return isinclusion(d) ? d : basedec(d); }

bool matcher::step(const item &i) {
    switch (i.cat) {
    case MRENM:
        then({{MNAME, decname(renm_dec2(i.p)), decname(renm_dec2(i.s)), nil, 0, 0},
              {MNAME, renm_name(i.p), renm_name(i.s), nil, 0, 0}});
        return true;
    case MEQUAL: return equal(i.p, i.s);
    case MSAME: return i.p == i.s;
    default: return node(i.cat, i.p, i.s, i.locals);
    }
}

// The frame every category shares: the same ordinary kind part by part,
// else the pattern forms.
bool matcher::node(mtcat c, celltype p, celltype s, listtype locals) {
    const category &cat = categories[c];
    celltype pb = p, sb = s;
    if (c == MTYPE) {
        pb = p = prune(p);
        sb = s = prune(s);
    }
    if (c == MDEC) {
        pb = base(p);
        sb = base(s);
    }
    unsigned kp = kindin(cat, pb), ks = kindin(cat, sb);
    bool form = isform(cat, kp);
    if (kp == ks) {
        if (form && !cat.formsfatal) return false;
        if (c == MTYPE) return type(pb, sb);
        if (c == MDEC) return dec(pb, sb, p, s, locals);
        return ordinary(c, pb, sb, locals);
    }
    if (c == MTYPE && (kp == con::abbrtype || ks == con::abbrtype)) {
        if (kp == con::abbrtype) p = expandtype(p);
        else s = expandtype(s);
        then({{MTYPE, p, s, nil, 0, 0}});
        return true;
    }
    if (kp == con::decjokterm && c == MTERM) return bindref(pb, sb);
    if (!form) return false;
    if (kp == cat.jok) return bind(c, pb, s);
    if (kp == cat.as) {
        celltype jok = formpart(pb, forms().jok), other = formpart(pb, forms().last);
        // A predicate is matched against its pattern half first.
        if (c == MPRED) std::swap(jok, other);
        then({{c, jok, s, locals, 0, 0}, {c, other, s, locals, 0, 0}});
        return true;
    }
    if (kp == cat.wild) return true;
    return s == formpart(pb, forms().last);
}

// A joker of the category: bound to the subject (a declaration as given)
// the first time, and after that a subject of the same shape only.
bool matcher::bind(mtcat c, celltype p, celltype s) {
    celltype d = formpart(p, forms().dec);
    if (!member(d, decs)) return false;
    celltype zed = assoc(d, env);
    if (zed != bottom) return again(c, zedcell(zed), s);
    if (kindof(p) == con::jokterm) settermtype(p, term_type(s));
    if (kindof(p) == con::joksch) setschsig(p, sch_sig(s));
    std::array<uint32_t, 2> fields{bottom, s};
    env = mkconslist(mkpair(d, mkgeneric(categories[c].zed, fields.data())), env);
    return true;
}

// The declaration joker of terms: a reference, whose declaration it binds.
bool matcher::bindref(celltype p, celltype s) {
    if (!is(s, con::refterm)) return false;
    celltype d = decjokterm_dec(p);
    if (!member(d, decs)) return false;
    celltype zed = assoc(d, env);
    if (zed != bottom) return zedcell(zed) == refterm_dec(s);
    settermtype(p, term_type(s));
    env = mkconslist(mkpair(d, mkdeczed(bottom, refterm_dec(s))), env);
    return true;
}

// Declarations of the same base kind: a variable's synonym flag (of the
// declarations as given), name and type term; an inclusion's type term.
// Only the terms of the type terms are matched, never their types.
bool matcher::dec(celltype p, celltype s, celltype pgiven, celltype sgiven, listtype l) {
    switch (deckind(p)) {
    case con::vardec:
        if (decsyn(pgiven) != decsyn(sgiven)) return false;
        then({{MNAME, decname(p), decname(s), l, 0, 0}, {MTERM, decterm(p), decterm(s), l, 0, 0}});
        return true;
    case con::incldec: then({{MTERM, decterm(p), decterm(s), l, 0, 0}}); return true;
    default: badcons(p, "mtdec");
    }
}

// Pairs of types, the first taken next; false when the lists differ in length.
template <class Part>
bool typepairs(matcher &m, listtype a, listtype b, Part part) {
    std::vector<item> pairs;
    for (; a != nil && b != nil; a = conslist_tail(a), b = conslist_tail(b))
        pairs.push_back({MTYPE, part(conslist_head(a)), part(conslist_head(b)), nil, 0, 0});
    if (a != nil || b != nil) return false;
    m.work.insert(m.work.end(), pairs.rbegin(), pairs.rend());
    return true;
}

bool matcher::type(celltype p, celltype s) {
    auto same = [](celltype t) { return t; };
    switch (kindof(p)) {
    case con::giventype: return giventype_dec(p) == giventype_dec(s);
    case con::gentype: return gentype_dec(p) == gentype_dec(s);
    case con::pstype: then({{MTYPE, pstype_type(p), pstype_type(s), nil, 0, 0}}); return true;
    case con::prodtype: return typepairs(*this, prodtype_types(p), prodtype_types(s), same);
    case con::schematype:
        return typepairs(*this, sigdecs(schematype_sig(p)), sigdecs(schematype_sig(s)), decstype);
    case con::abbrtype:
        if (abbrtype_dec(p) == abbrtype_dec(s)) return typepairs(*this, abbrtype_env(p), abbrtype_env(s), pair_right);
        then({{MTYPE, expandtype(p), expandtype(s), nil, 0, 0}});
        return true;
    default: badcons(p, "mttype");
    }
}

// The ordinary kinds of every category but declarations and types, with
// the few rules of their own first: a reference's declaration and actuals,
// the binders, whose scope comes after their schema text, the connective or
// quantifier that must be the same before the parts, the parts of a
// specification statement, and the values of names, strings and numbers.
// The other kinds match their parts by the table, in its order.
bool matcher::ordinary(mtcat c, celltype p, celltype s, listtype l) {
    unsigned k = kindof(p);
    switch (k) {
    case con::refterm: {
        if (kindof(refterm_name(p)) == con::litname && !corresponds(refterm_dec(p), refterm_dec(s), l)) return false;
        celltype pa = refterm_terms(p), sa = refterm_terms(s);
        if (is(pa, con::nilterms)) {
            then({{MNAME, refterm_name(p), refterm_name(s), l, 0, 0}});
            return true;
        }
        if (is(sa, con::nilterms)) return false;
        then({{MNAME, refterm_name(p), refterm_name(s), l, 0, 0}, {MTERMS, pa, sa, l, 0, 0}});
        return true;
    }
    case con::qntterm:
        if (qntterm_qnt(p) != qntterm_qnt(s)) return false;
        [[fallthrough]];
    case con::compterm:
    case con::lambdaterm:
    case con::choiceterm:
    case con::letterm: return scope(MTERM, cellword(p, term_at_sch(k)), cellword(s, term_at_sch(k)),
                                    cellword(p, term_at_term(k)), cellword(s, term_at_term(k)), l);
    case con::qntpred:
        if (qntpred_qnt(p) != qntpred_qnt(s)) return false;
        return scope(MPRED, qntpred_sch(p), qntpred_sch(s), qntpred_pred(p), qntpred_pred(s), l);
    case con::textsch:
        then({{MDECLS, textsch_decls(p), textsch_decls(s), l, 0, 0}, {MPRED, textsch_pred(p), textsch_pred(s), l, p, s}});
        return true;
    case con::logterm:
        if (!eqlog(logterm_log(p), logterm_log(s))) return false;
        break;
    case con::logpred:
        if (!eqlog(logpred_log(p), logpred_log(s))) return false;
        break;
    case con::cmstmpred: {
        celltype a = cmstmpred_cmstm(p), b = cmstmpred_cmstm(s);
        then({{MNAMES, cmstm_names(a), cmstm_names(b), l, 0, 0},
              {MPRED, cmstm_pre(a), cmstm_pre(b), l, 0, 0},
              {MPRED, cmstm_inv(a), cmstm_inv(b), l, 0, 0},
              {MPRED, cmstm_post(a), cmstm_post(b), l, 0, 0}});
        return true;
    }
    case con::litname:
    case con::refname: return equalnames(p, s);
    case con::wsymstr: return eqstr(p, s);
    case con::univnumb: return eqnumb(p, s);
    default: break;
    }
    const parttable &t = parts();
    if (!t.known[k]) badcons(p, categories[c].name);
    const std::vector<part> &ps = t.of[k];
    for (auto i = ps.rbegin(); i != ps.rend(); ++i)
        work.push_back({i->cat, cellword(p, i->offset), cellword(s, i->offset), l, 0, 0});
    return true;
}

// A binder: its schema texts, then its scope under the correspondence
// extended by their signatures.
bool matcher::scope(mtcat c, celltype psch, celltype ssch, celltype p, celltype s, listtype l) {
    then({{MSCH, psch, ssch, l, 0, 0}, {c, p, s, l, psch, ssch}});
    return true;
}

celltype match(mtcat c, celltype p, celltype s, listtype decs, listtype env, listtype locals) {
    matcher m(decs, env);
    m.then({{c, p, s, locals, 0, 0}});
    return m.run() ? m.env : bottom;
}

}  // namespace

celltype mtterm(celltype p, celltype s, listtype decs, listtype env, listtype locals) { return match(MTERM, p, s, decs, env, locals); }
celltype mtterms(celltype p, celltype s, listtype decs, listtype env, listtype locals) { return match(MTERMS, p, s, decs, env, locals); }
celltype mtpred(celltype p, celltype s, listtype decs, listtype env, listtype locals) { return match(MPRED, p, s, decs, env, locals); }
celltype mtsch(celltype p, celltype s, listtype decs, listtype env, listtype locals) { return match(MSCH, p, s, decs, env, locals); }
celltype mtdec(celltype p, celltype s, listtype decs, listtype env, listtype locals) { return match(MDEC, p, s, decs, env, locals); }
celltype mtdecls(celltype p, celltype s, listtype decs, listtype env, listtype locals) { return match(MDECLS, p, s, decs, env, locals); }
celltype mtnames(celltype p, celltype s, listtype decs, listtype env) { return match(MNAMES, p, s, decs, env, nil); }
celltype mtrenms(celltype p, celltype s, listtype decs, listtype env) { return match(MRENMS, p, s, decs, env, nil); }
celltype mttype(celltype p, celltype s, listtype decs, listtype env) { return match(MTYPE, p, s, decs, env, nil); }

}  // namespace tarno
