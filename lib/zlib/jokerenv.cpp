// Joker environments on the syntax: jkdef spreads an environment onto the
// joks fields of a paragraph's nodes (every node the walk reaches gets the
// jokers whose zed names it) and collects one back from them (each joker
// bound to the first node the walk meets that carries it).  The walk's
// order is observable (the first node met wins), so it is written out: a
// node's own joks, then its parts in a fixed order per kind, lists from
// their last element to their first, with an explicit stack.
//
// A binding to a node without a joks field of its own (a renaming list or
// one renaming, a type, a signature) cannot travel on the syntax.  The
// spread keeps such pairs aside, in a root, and the next collect binds them
// again if their node is still in the paragraph it walks (a command shared
// it unchanged), and reports each one it cannot bind on the trace output.
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bindwalk.h"
#include "misc.h"

namespace tarno {

long jkspaceused = 0;

namespace {

// The categories of the nodes the walk visits; for the lists it visits
// element by element (of predicates, schema texts, free types, branches),
// the element's category.
enum jkcat : uint8_t { JTERM, JTERMS, JPRED, JSCH, JDEC, JDECLS, JNAME, JNAMES, JSTR, JNUMB, JFRET, JBRA, JDEF };

struct item {
    celltype cell;
    jkcat cat;
};

// The category of a field's value.
jkcat catof(unsigned family) {
    switch (family) {
    case fam::term: return JTERM;
    case fam::terms: return JTERMS;
    case fam::pred: return JPRED;
    case fam::sch: return JSCH;
    case fam::dec: return JDEC;
    case fam::decls: return JDECLS;
    case fam::name: return JNAME;
    case fam::names: return JNAMES;
    case fam::str: return JSTR;
    case fam::numb: return JNUMB;
    default: badcons(bottom, "jkterm");
    }
}

// The parts of the terms, predicates and names the walk enters, by field
// name in visiting order; a kind not here has no parts or is refused.
struct partsof {
    unsigned k;
    const char *fields[3];
};
const partsof termparts[] = {
    {con::refterm, {"terms", "name"}},   {con::thetaterm, {"term"}},      {con::psterm, {"term"}},
    {con::tuselterm, {"term"}},          {con::decorterm, {"term"}},      {con::srenmterm, {"term"}},
    {con::negterm, {"term"}},            {con::preterm, {"term"}},        {con::postterm, {"term"}},
    {con::hushterm, {"term"}},           {con::compterm, {"term", "sch"}}, {con::lambdaterm, {"term", "sch"}},
    {con::choiceterm, {"term", "sch"}},  {con::letterm, {"term", "sch"}}, {con::setterm, {"terms"}},
    {con::tupleterm, {"terms"}},         {con::prodterm, {"terms"}},      {con::selterm, {"name", "term"}},
    {con::appterm, {"arg", "fun"}},      {con::frcterm, {"term2", "term1"}}, {con::pipeterm, {"term2", "term1"}},
    {con::projterm, {"term2", "term1"}}, {con::zovterm, {"term2", "term1"}}, {con::logterm, {"term2", "term1"}},
    {con::numbterm, {"numb"}},           {con::strterm, {"str"}},         {con::ifterm, {"term2", "term1", "pred"}},
    {con::bindterm, {"decls"}},          {con::undecorterm, {"term"}},    {con::schterm, {"sch"}},
    {con::qntterm, {"term", "sch"}},     {con::hideterm, {"names", "term"}},
    {con::termpred, {"term"}},           {con::negpred, {"pred"}},        {con::hushpred, {"pred"}},
    {con::logpred, {"pred2", "pred1"}},  {con::qntpred, {"pred", "sch"}}, {con::relpred, {"rel", "term"}},
    {con::falsepred, {}},                {con::truepred, {}},             {con::nlpred, {}},
    {con::textsch, {"pred", "decls"}},   {con::consterms, {"rear", "fore"}}, {con::nilterms, {}},
    {con::consnames, {"rear", "fore"}},  {con::nilnames, {}},            {con::consdecls, {"rear", "fore"}},
    {con::nildecls, {}},                 {con::litname, {}},             {con::refname, {}},
};

// Per constructor: the field indices of its parts in visiting order, or
// none when the walk refuses the kind.
struct parttable {
    std::vector<std::vector<unsigned>> of;
    std::vector<bool> known;
    parttable() : of(NCONS + 1), known(NCONS + 1) {
        for (const partsof &p : termparts) {
            known[p.k] = true;
            for (const char *f : p.fields)
                if (f != nullptr) of[p.k].push_back(fieldindex(p.k, f));
        }
    }
};

const parttable &parts() {
    static const parttable table;
    return table;
}

// The walker's name a refused kind is reported with.
const char *walkername(jkcat c) {
    switch (c) {
    case JTERM: return "jkterm";
    case JTERMS: return "jkterms";
    case JPRED: return "jkpred";
    case JSCH: return "jksch";
    case JDECLS: return "jkdecls";
    case JNAME: return "jkname";
    case JNAMES: return "jknames";
    default: return "jkdec";
    }
}

// ---------------------------------------------------------------- joks fields and zeds
listtype joksof(celltype x, jkcat c) {
    switch (c) {
    case JTERM: return term_joks(x);
    case JTERMS: return terms_joks(x);
    case JPRED: return pred_joks(x);
    case JSCH: return sch_joks(x);
    case JDEC: return decjoks(x);
    case JDECLS: return decls_joks(x);
    case JNAME: return kindof(x) == con::litname ? litname_joks(x) : refname_joks(x);
    case JNAMES: return names_joks(x);
    case JSTR: return str_joks(x);
    case JNUMB: return numb_joks(x);
    case JDEF: return thmdef_joks(x);
    default: return nil;
    }
}

void setjoks(celltype x, jkcat c, listtype joks) {
    switch (c) {
    case JTERM: settermjoks(x, joks); break;
    case JTERMS: settermsjoks(x, joks); break;
    case JPRED: setpredjoks(x, joks); break;
    case JSCH: setschjoks(x, joks); break;
    case JDEC: setdecjoks(x, joks); break;
    case JDECLS: setdeclsjoks(x, joks); break;
    case JNAME:
        if (kindof(x) == con::litname) setlitnamejoks(x, joks);
        else setrefnamejoks(x, joks);
        break;
    case JNAMES: setnamesjoks(x, joks); break;
    case JSTR: setstrjoks(x, joks); break;
    case JNUMB: setnumbjoks(x, joks); break;
    case JDEF: setthmdefjoks(x, joks); break;
    default: break;
    }
}

celltype zedof(celltype def, celltype x, jkcat c) {
    switch (c) {
    case JTERM: return mktermzed(def, x);
    case JTERMS: return mktermszed(def, x);
    case JPRED: return mkpredzed(def, x);
    case JSCH: return mkschzed(def, x);
    case JDEC: return mkdeczed(def, x);
    case JDECLS: return mkdeclszed(def, x);
    case JNAME: return mknamezed(def, x);
    case JNAMES: return mknameszed(def, x);
    case JSTR: return mkstrzed(def, x);
    case JNUMB: return mknumbzed(def, x);
    default: return mkdefzed(def);
    }
}

// The zeds whose node carries a joks field that the walk reaches.
bool placeable(unsigned zedkind) {
    switch (zedkind) {
    case con::termzed:
    case con::termszed:
    case con::predzed:
    case con::schzed:
    case con::deczed:
    case con::declszed:
    case con::namezed:
    case con::nameszed:
    case con::strzed:
    case con::numbzed:
    case con::defzed: return true;
    default: return false;
    }
}

// The bindings the last spread could not write on the syntax, newest in
// front (a root: a command runs, and the heap may be collected, between the
// spread and the collect).
celltype jkaside = 0;

// ---------------------------------------------------------------- the walk
struct jkwalk {
    bool collecting;
    celltype def;
    listtype env;                                          // collect: the environment so far
    std::unordered_set<celltype> bound;                    // collect: the jokers bound so far
    std::unordered_map<celltype, listtype> atnode;         // spread: the jokers bound to each node
    std::unordered_map<celltype, std::vector<celltype>> aside;   // collect: set-aside pairs by node
    std::vector<item> stack;

    void push(celltype x, jkcat c) {
        if (x != bottom) stack.push_back({x, c});
    }
    // The elements of a list, to be visited from the last to the first.
    void pushlist(listtype l, jkcat c) {
        for (; l != nil && l != bottom; l = conslist_tail(l)) push(conslist_head(l), c);
    }

    void bind(celltype dec, celltype zed) {
        if (bound.insert(dec).second) env = mkconslist(mkpair(dec, zed), env);
    }

    // The node's own joks: collected into the environment, or written from it.
    void own(celltype x, jkcat c) {
        if (collecting) {
            listtype joks = joksof(x, c);
            if (joks == nil || joks == bottom) return;
            celltype zed = zedof(def, x, c);
            for (listtype l = joks; l != nil; l = conslist_tail(l)) bind(conslist_head(l), zed);
        } else {
            auto it = atnode.find(x);
            setjoks(x, c, it == atnode.end() ? nil : it->second);
        }
    }

    // A set-aside binding whose node the collect meets again.
    void meet(celltype node) {
        if (aside.empty() || node == bottom) return;
        auto it = aside.find(node);
        if (it == aside.end()) return;
        for (celltype p : it->second) {
            celltype old = pair_right(p);
            celltype zed = mkgeneric(kindof(old), std::array<uint32_t, 2>{def, node}.data());
            bind(pair_left(p), zed);
        }
        aside.erase(it);
    }

    void visit(celltype x, jkcat c) {
        if (c == JFRET) {
            pushlist(fret_bras(x), JBRA);
            return;
        }
        if (c == JBRA) {
            push(bra_dec(x), JDEC);
            return;
        }
        own(x, c);
        if (c == JDEC) {
            switch (deckind(x)) {
            case con::vardec:
                push(vardec_name(x), JNAME);
                push(tyte_term(vardec_tyte(x)), JTERM);
                return;
            case con::incldec: push(tyte_term(incldec_tyte(x)), JTERM); return;
            case con::gendec: return;
            case con::instdec: push(instdec_dec(x), JDEC); return;
            default: badcons(x, "jkdec");
            }
        }
        if (c == JSTR || c == JNUMB) return;
        unsigned k = kindof(x);
        if (k == con::cmstmpred) {
            celltype s = cmstmpred_cmstm(x);
            push(cmstm_names(s), JNAMES);
            push(cmstm_pre(s), JPRED);
            push(cmstm_inv(s), JPRED);
            push(cmstm_post(s), JPRED);
            return;
        }
        const parttable &t = parts();
        unsigned family = familyof[k];
        bool fits = (c == JTERM && family == fam::term) || (c == JTERMS && family == fam::terms) ||
                    (c == JPRED && family == fam::pred) || (c == JSCH && family == fam::sch) ||
                    (c == JDECLS && family == fam::decls) || (c == JNAME && family == fam::name) ||
                    (c == JNAMES && family == fam::names);
        if (!fits || !t.known[k]) badcons(x, walkername(c));
        if (collecting && c == JTERM) {
            meet(term_type(x));
            if (k == con::srenmterm) {
                meet(srenmterm_renms(x));
                for (celltype l = srenmterm_renms(x); is(l, con::consrenms); l = consrenms_rear(l)) meet(consrenms_fore(l));
            }
        }
        if (collecting && c == JSCH) meet(sch_sig(x));
        const std::vector<unsigned> &ps = t.of[k];
        const consdesc &cd = constable[k];
        for (size_t i = ps.size(); i-- > 0;) {
            const fielddesc &f = cd.fields[ps[i]];
            push(cellword(x, f.offset), catof(f.family));
        }
    }

    void run() {
        while (!stack.empty()) {
            item it = stack.back();
            stack.pop_back();
            visit(it.cell, it.cat);
        }
    }
};

std::string jokername(celltype dec) {
    celltype word = bottom, decors = bottom;
    if (!namespelling(decname(dec), &word, &decors) || word == bottom) return "?";
    // In UTF-8: a trace line needs no character map.
    std::string out;
    for (const zchartype *c = wsymtext(word_wsym(word)); *c != 0; c++) {
        uint32_t u = *c;
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        int n = u < 0x800 ? 1 : u < 0x10000 ? 2 : 3;
        static const uint32_t lead[] = {0, 0xC0, 0xE0, 0xF0};
        out += static_cast<char>(lead[n] | (u >> (6 * n)));
        for (int i = n - 1; i >= 0; i--) out += static_cast<char>(0x80 | ((u >> (6 * i)) & 0x3F));
    }
    return out;
}

}  // namespace

void jokerenvroots(rootops op) {
    if (op == INIT) jkaside = nil;
    else rootop(op, &jkaside);
}

celltype jkdef(celltype def, listtype env) {
    nattype start = cmdsbytes();
    jkwalk w;
    w.collecting = env == bottom;
    w.def = def;
    w.env = nil;
    if (jkaside == 0) jkaside = nil;
    if (w.collecting) {
        for (listtype l = jkaside; l != nil; l = conslist_tail(l)) {
            celltype p = conslist_head(l);
            w.aside[zedcell(pair_right(p))].push_back(p);
        }
        jkaside = nil;
    } else {
        // Each node's jokers in the reverse of the environment's order.
        listbuilder aside;
        for (listtype l = env; l != nil; l = conslist_tail(l)) {
            celltype p = conslist_head(l), zed = pair_right(p);
            if (!placeable(kindof(zed))) {
                aside.add(p);
                continue;
            }
            celltype node = zedcell(zed);
            auto it = w.atnode.find(node);
            w.atnode[node] = mkconslist(pair_left(p), it == w.atnode.end() ? nil : it->second);
        }
        jkaside = aside.finish(nil);
    }
    switch (defkind(def, "jkdef")) {
    case con::axidef: w.push(axidef_sch(def), JSCH); break;
    case con::datdef: w.pushlist(datdef_frets(def), JFRET); break;
    case con::thmdef: {
        celltype hyp = thmdef_hyp(def);
        w.pushlist(hyp_schs(hyp), JSCH);
        w.pushlist(hyp_preds(hyp), JPRED);
        w.pushlist(thmdef_preds(def), JPRED);
        w.own(def, JDEF);
        break;
    }
    default: badcons(def, "jkdef");
    }
    w.run();
    for (auto &[node, pairs] : w.aside)
        for (celltype p : pairs)
            fptrace("jkdef: the binding of joker %s to a %s is lost\n", jokername(pair_left(p)).c_str(),
                    hp_constext(kindof(pair_right(p))));
    jkspaceused += static_cast<long>(cmdsbytes() - start);
    return w.collecting ? w.env : env;
}

listtype joks2decs(listtype joks) {
    listbuilder out;
    for (listtype l = joks; l != nil; l = conslist_tail(l)) out.add(jok_dec(conslist_head(l)));
    return out.finish(nil);
}

void tracejk() { fptrace("allocated %ld bytes in jkdef\n", jkspaceused); }

}  // namespace tarno
