// Free and other declarations: the declarations a phrase refers to without
// binding them itself.  The free walk (fv) reports every such declaration
// but equality; the other-declarations walk (od) only those that belong to
// no paragraph, the local variables of enclosing binders.  Both walks meet
// the references in a fixed order (an application's argument before its
// function, a relation's operand before the relation) and put each new
// declaration in front of the accumulator, so that order is part of the
// result.  The walk keeps its own stack of tasks, so conjunctions nested
// to any depth and long term lists cost no depth of the C++ stack; the
// accumulator and the bound declarations are kept in hash sets beside the
// lists, so a declaration is tested in constant time.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

class declwalk {
public:
    declwalk(bool other, listtype bound, listtype acc) : other(other), acc(acc) {
        scopes.push_back({{}, -1});
        for (listtype l = bound; l != nil; l = conslist_tail(l)) scopes[0].decs.insert(conslist_head(l));
        for (listtype l = acc; l != nil; l = conslist_tail(l)) have.insert(conslist_head(l));
    }

    enum what { TERM, TERMS, PRED, SCH, DECLS, DEC, COLLECT, DECLIST, CHAINTAIL };

    listtype run(what w, celltype x) {
        push(w, x, 0);
        while (!tasks.empty()) {
            task t = tasks.back();
            tasks.pop_back();
            step(t);
        }
        return acc;
    }

private:
    struct task {
        what w;
        celltype x;
        int scope;
        celltype body = 0;   // SCH: the binder's body, walked with the text's components bound
        what bodywhat = TERM;
    };
    struct scope {
        std::unordered_set<celltype> decs;
        int outer;
    };

    bool other;
    listtype acc;
    std::unordered_set<celltype> have;
    std::vector<scope> scopes;
    std::vector<task> tasks;
    std::unordered_map<celltype, bool> chained;   // conjunctions met: whether their conjuncts chain

    const char *name(const char *fv, const char *od) const { return other ? od : fv; }

    void push(what w, celltype x, int s) { tasks.push_back({w, x, s}); }
    // Tasks run in the reverse of the order they are pushed: each helper
    // below pushes the parts of a node last part first.
    void pushall(int s, std::initializer_list<std::pair<what, celltype>> parts) {
        for (auto p = parts.end(); p != parts.begin();) {
            --p;
            push(p->first, p->second, s);
        }
    }

    // A new scope inside s holding the declarations of the list.
    int inner(listtype decs, int s) {
        if (decs == nil) return s;
        scope sc{{}, s};
        for (listtype l = decs; l != nil; l = conslist_tail(l)) sc.decs.insert(conslist_head(l));
        scopes.push_back(std::move(sc));
        return static_cast<int>(scopes.size()) - 1;
    }

    bool bound(celltype d, int s) const {
        for (; s >= 0; s = scopes[static_cast<size_t>(s)].outer)
            if (scopes[static_cast<size_t>(s)].decs.count(d)) return true;
        return false;
    }

    void collect(celltype d, int s) {
        // A reference the checker left unresolved names no declaration.
        if (d == bottom || have.count(d) || bound(d, s)) return;
        if (other ? decdef(d) != bottom : d == equalsdec) return;
        have.insert(d);
        acc = mkconslist(d, acc);
    }

    void step(const task &t) {
        switch (t.w) {
        case TERM: term(t.x, t.scope); break;
        case TERMS: terms(t.x, t.scope); break;
        case PRED: pred(t.x, t.scope); break;
        case SCH: sch(t); break;
        case DECLS: decls(t.x, t.scope); break;
        case DEC: dec(t.x, t.scope); break;
        case COLLECT: collect(t.x, t.scope); break;
        case DECLIST:
            // A list the checker never set counts as empty.
            if (t.x != bottom)
                for (listtype l = t.x; l != nil; l = conslist_tail(l)) collect(conslist_head(l), t.scope);
            break;
        case CHAINTAIL: chaintail(t.x, t.scope); break;
        }
    }

    // A binder: its schema text, then the body with the text's components
    // bound.
    void binder(celltype sch, celltype body, what bodywhat, int s) {
        task t{SCH, sch, s, body, bodywhat};
        tasks.push_back(t);
    }

    void sch(const task &t) {
        celltype x = t.x;
        if (!is(x, con::textsch)) badcons(x, name("fvsch", "odsch"));
        celltype sig = sch_sig(x);
        int in = inner(sig == bottom ? nil : sigdecs(sig), t.scope);
        if (t.body != 0) push(t.bodywhat, t.body, in);
        push(PRED, textsch_pred(x), in);
        push(DECLS, textsch_decls(x), t.scope);
    }

    void decls(celltype x, int s) {
        // The declarations in order; x, y : T shares one type term, walked
        // once (under the same generic parameters it gives the same result).
        std::vector<celltype> decs;
        celltype prevtyte = 0, prevgens = 0;
        for (; is(x, con::consdecls); x = consdecls_rear(x)) {
            celltype d = consdecls_fore(x);
            celltype tyte = dectyte(d);
            celltype gens = other || isinclusion(d) ? nil : decgens(d);
            if (tyte == prevtyte && gens == prevgens) continue;
            prevtyte = tyte;
            prevgens = gens;
            decs.push_back(d);
        }
        if (!other && !is(x, con::nildecls)) badcons(x, "fvdecls");
        for (auto d = decs.rbegin(); d != decs.rend(); ++d) {
            if (other) push(TERM, decterm(*d), s);
            else push(DEC, *d, s);
        }
    }

    void dec(celltype d, int s) {
        switch (deckind(d)) {
        case con::vardec:
        case con::instdec: push(TERM, tyte_term(dectyte(d)), inner(decgens(d), s)); break;
        case con::incldec: push(TERM, tyte_term(incldec_tyte(d)), s); break;
        default: badcons(d, "fvdec");
        }
    }

    void terms(celltype x, int s) {
        std::vector<celltype> ts;
        for (; is(x, con::consterms); x = consterms_rear(x)) ts.push_back(consterms_fore(x));
        if (other && !is(x, con::nilterms)) badcons(x, "odterms");
        for (auto t = ts.rbegin(); t != ts.rend(); ++t) push(TERM, *t, s);
    }

    void term(celltype x, int s) {
        // A declaration without a type term (a free type's constant, the
        // built-in power set) refers to nothing.
        if (x == bottom) return;
        switch (kindof(x)) {
        case con::refterm:
            if (other) pushall(s, {{COLLECT, refterm_dec(x)}, {TERMS, refterm_terms(x)}});
            else pushall(s, {{TERMS, refterm_terms(x)}, {COLLECT, refterm_dec(x)}});
            break;
        case con::thetaterm:
            if (other) push(DECLIST, thetaterm_decs(x), s);
            else push(TERM, thetaterm_term(x), s);
            break;
        case con::compterm: binder(compterm_sch(x), compterm_term(x), TERM, s); break;
        case con::lambdaterm: binder(lambdaterm_sch(x), lambdaterm_term(x), TERM, s); break;
        case con::choiceterm: binder(choiceterm_sch(x), choiceterm_term(x), TERM, s); break;
        case con::letterm: binder(letterm_sch(x), letterm_term(x), TERM, s); break;
        case con::qntterm: binder(qntterm_sch(x), qntterm_term(x), TERM, s); break;
        case con::bindterm: push(DECLS, bindterm_decls(x), s); break;
        case con::schterm: binder(schterm_sch(x), 0, TERM, s); break;
        case con::selterm: push(TERM, selterm_term(x), s); break;
        case con::psterm: push(TERM, psterm_term(x), s); break;
        case con::tuselterm: push(TERM, tuselterm_term(x), s); break;
        case con::decorterm: push(TERM, decorterm_term(x), s); break;
        case con::undecorterm: push(TERM, undecorterm_term(x), s); break;
        case con::srenmterm: push(TERM, srenmterm_term(x), s); break;
        case con::negterm: push(TERM, negterm_term(x), s); break;
        case con::preterm: push(TERM, preterm_term(x), s); break;
        case con::postterm: push(TERM, postterm_term(x), s); break;
        case con::hideterm: push(TERM, hideterm_term(x), s); break;
        case con::hushterm: push(TERM, hushterm_term(x), s); break;
        case con::setterm: push(TERMS, setterm_terms(x), s); break;
        case con::tupleterm: push(TERMS, tupleterm_terms(x), s); break;
        case con::prodterm: push(TERMS, prodterm_terms(x), s); break;
        case con::appterm: ordered(s, appterm_arg(x), appterm_fun(x)); break;
        case con::frcterm: ordered(s, frcterm_term2(x), frcterm_term1(x)); break;
        case con::pipeterm: ordered(s, pipeterm_term2(x), pipeterm_term1(x)); break;
        case con::projterm: ordered(s, projterm_term2(x), projterm_term1(x)); break;
        case con::zovterm: ordered(s, zovterm_term2(x), zovterm_term1(x)); break;
        case con::logterm: ordered(s, logterm_term2(x), logterm_term1(x)); break;
        case con::ifterm:
            if (other) pushall(s, {{PRED, ifterm_pred(x)}, {TERM, ifterm_term1(x)}, {TERM, ifterm_term2(x)}});
            else pushall(s, {{TERM, ifterm_term2(x)}, {TERM, ifterm_term1(x)}, {PRED, ifterm_pred(x)}});
            break;
        case con::numbterm:
        case con::strterm: break;
        default: badcons(x, name("fvterm", "odterm"));
        }
    }

    // Two terms, a then b in the free walk and the other way round in the
    // other walk.
    void ordered(int s, celltype a, celltype b) {
        if (other) pushall(s, {{TERM, b}, {TERM, a}});
        else pushall(s, {{TERM, a}, {TERM, b}});
    }

    void pred(celltype x, int s) {
        switch (kindof(x)) {
        case con::termpred:
            if (other) push(DECLIST, termpred_decs(x), s);
            else push(TERM, termpred_term(x), s);
            break;
        case con::negpred: push(PRED, negpred_pred(x), s); break;
        case con::hushpred: push(PRED, hushpred_pred(x), s); break;
        case con::logpred:
            if (!other && ischain(x)) pushall(s, {{PRED, logpred_pred1(x)}, {CHAINTAIL, logpred_pred2(x)}});
            else pushall(s, {{PRED, logpred_pred1(x)}, {PRED, logpred_pred2(x)}});
            break;
        case con::qntpred: binder(qntpred_sch(x), qntpred_pred(x), PRED, s); break;
        case con::relpred:
            if (other) pushall(s, {{TERM, relpred_rel(x)}, {TERM, relpred_term(x)}});
            else pushall(s, {{TERM, relpred_term(x)}, {TERM, relpred_rel(x)}});
            break;
        case con::falsepred:
        case con::truepred:
        case con::nlpred: break;
        case con::cmstmpred: {
            if (other) badcons(x, "odpred");
            celltype c = cmstmpred_cmstm(x);
            pushall(s, {{PRED, cmstm_post(c)}, {PRED, cmstm_inv(c)}, {PRED, cmstm_pre(c)}});
            break;
        }
        default: badcons(x, name("fvpred", "odpred"));
        }
    }

    // The second relation of a chain without its shared first operand.
    void chaintail(celltype q, int s) {
        celltype fix = relpred_fix(q);
        if (fix != bottom && fixvalc(fix) >= 2) push(TERMS, consterms_rear(tupleterm_terms(relpred_term(q))), s);
        push(TERM, relpred_rel(q), s);
    }

    static bool isand(celltype p) { return is(p, con::logpred) && kindof(logpred_log(p)) == con::andlog; }

    // Whether the conjunction's conjuncts chain.  The conjunctions down its
    // left spine are decided first, each from the answer for the one below
    // it, so a chain of n relations costs n steps, not a walk down the
    // spine at every level.
    bool ischain(celltype conj) {
        if (!isand(conj)) return false;
        std::vector<celltype> spine;
        for (celltype p = conj; isand(p) && !chained.count(p); p = logpred_pred1(p)) spine.push_back(p);
        for (auto c = spine.rbegin(); c != spine.rend(); ++c) {
            celltype p = logpred_pred1(*c), q = logpred_pred2(*c);
            bool v = isand(p) ? chained[p] && !isand(logpred_pred2(p)) && chainableconjuncts(logpred_pred2(p), q)
                              : chainableconjuncts(p, q);
            chained[*c] = v;
        }
        return chained[conj];
    }
};

}  // namespace

listtype fvterm(celltype term, listtype bound, listtype acc) { return declwalk(false, bound, acc).run(declwalk::TERM, term); }
listtype fvpred(celltype pred, listtype bound, listtype acc) { return declwalk(false, bound, acc).run(declwalk::PRED, pred); }
listtype fvsch(celltype sch, listtype bound, listtype acc) { return declwalk(false, bound, acc).run(declwalk::SCH, sch); }
listtype fvdec(celltype dec, listtype bound, listtype acc) { return declwalk(false, bound, acc).run(declwalk::DEC, dec); }
listtype odterm(celltype term, listtype bound, listtype acc) { return declwalk(true, bound, acc).run(declwalk::TERM, term); }

}  // namespace tarno
