// Rewrite rules: what is a rule, the rule ∀ x : ℕ • x + 0 = x at a + 0 with
// its side condition a ∈ ℕ decided by the simplifier or found in a schema
// text around the selection, rules for predicates, the order in which rules
// are found, their application and trace, and the antecedent test at the
// places its examples name; the applicability texts of the installation.
#include <gtest/gtest.h>

#include "misc.h"
#include "ucs.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// The troff map the session loads at start, through which rule names are
// read.
void loadmap() { troffmapping = cachemap("orv/lib/uniroff", " ", "\n", unknowntroff); }

celltype consequent(celltype def, int n = 0) { return item(n + 1, thmdef_preds(def)); }
celltype truly(celltype) { return mktruepred(); }
celltype falsely(celltype) { return mkfalsepred(); }

// The rule fixture: plus0 ⊢ ∀ x : ℕ • x + 0 = x and the goal [a : ℕ] ⊢ a + 0 = a,
// numbered.
struct rulefix {
    builder b;
    celltype rule, goal;
    rulefix() {
        b.prelude();
        std::vector<celltype> r = fixtures[5].build(b);
        rule = r[0];
        goal = r[1];
        ptdef(goal, b.doc);
    }
    celltype subject() const { return argument(consequent(goal), 0); }   // a + 0
    celltype match(celltype term, celltype pred, celltype in) const {
        return rwmatch(thmdef_gens(rule), consequent(rule), term, pred, in, nullptr);
    }
};

TEST(Rewrite, WhatIsARule) {
    inheap([] {
        rulefix f;
        EXPECT_EQ(isrewriterule(f.rule), TRUE);
        EXPECT_EQ(isrewriterule(f.goal), FALSE) << "no name";
        celltype p = f.b.rel(f.b.lt, f.b.num(1), f.b.num(2));
        celltype hyp = f.b.thm({}, {}, {p}, {p}), two = f.b.thm({}, {}, {}, {p, p});
        setthmdefword(hyp, builder::word(U"h"));
        setthmdefword(two, builder::word(U"t"));
        EXPECT_EQ(isrewriterule(hyp), FALSE);
        EXPECT_EQ(isrewriterule(two), FALSE);
    });
}

// a + 0 becomes the very a of the subject when the simplifier holds a ∈ ℕ;
// false makes the rule inapplicable, and an open condition that no schema
// text around the selection states leaves it inapplicable too.
TEST(Rewrite, TheSideConditionDecides) {
    inheap([] {
        rulefix f;
        zl_hooks.etsimppred = truly;
        celltype r = f.match(f.subject(), bottom, f.goal);
        ASSERT_NE(r, bottom);
        ASSERT_EQ(length(r), 1u);
        celltype p = conslist_head(r);
        EXPECT_EQ(pair_left(p), f.subject());
        EXPECT_EQ(pair_right(p), consterms_fore(tupleterm_terms(appterm_arg(f.subject())))) << "the very a";
        zl_hooks.etsimppred = falsely;
        EXPECT_EQ(f.match(f.subject(), bottom, f.goal), bottom);
        zl_hooks = {zl_hooks.sputterm, zl_hooks.sputpred, [](celltype z) { return predzed_pred(z); }};
        EXPECT_EQ(f.match(f.subject(), bottom, f.goal), bottom) << "a ∈ ℕ stated nowhere around a + 0";
        // A term the left side does not fit: a + 1.
        celltype other = f.b.app(f.b.plus, f.b.ref(f.b.nat), f.b.num(1));
        zl_hooks.etsimppred = truly;
        EXPECT_EQ(f.match(other, bottom, f.goal), bottom);
    });
}

// ⊢ ∃ a : ℕ | a + 0 = a • true: the text around a + 0 declares a : ℕ, which
// discharges the open condition.
TEST(Rewrite, AnEnclosingDeclarationDischargesTheCondition) {
    inheap([] {
        rulefix f;
        builder &b = f.b;
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype sum = b.app(b.plus, b.ref(U"a"), b.num(0));
        celltype ex = b.exists(builder::text({a}, b.rel(equalsdec, sum, b.ref(U"a"))), mktruepred());
        b.leave(1);
        celltype goal = b.thm({}, {}, {}, {ex});
        ptdef(goal, b.doc);
        celltype r = f.match(sum, bottom, goal);
        ASSERT_NE(r, bottom);
        EXPECT_EQ(refterm_dec(pair_right(conslist_head(r))), a);
        EXPECT_EQ(actrace, nil) << "the trace is consumed";
    });
}

// Rules for predicates: P ⇔ Q rewrites P to Q, ¬ P rewrites P to false, a
// plain P rewrites P to true.  None has variables here.
TEST(Rewrite, RulesForPredicates) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"P", "/s/p.z", 0, {finddoc(Z(U"prelude"))});
        celltype p = b.rel(b.lt, b.num(1), b.num(2)), q = b.rel(b.lt, b.num(2), b.num(3));
        celltype iff = mklogpred(mkifflog(), p, q), neg = mknegpred(p);
        celltype subject = b.rel(b.lt, b.num(1), b.num(2));
        celltype goal = b.thm({}, {}, {}, {subject});
        ptdef(goal, b.doc);
        struct {
            celltype body;
            unsigned result;
        } cases[] = {{iff, con::relpred}, {neg, con::falsepred}, {p, con::truepred}};
        for (auto &c : cases) {
            celltype r = rwmatch(nil, c.body, bottom, subject, goal, nullptr);
            ASSERT_NE(r, bottom);
            celltype made = pair_right(conslist_head(r));
            EXPECT_EQ(kindof(made), c.result);
            if (c.result == con::relpred) {
                EXPECT_TRUE(eqpred(made, q, nil));
            }
        }
        // An equation rule given a predicate rewrites it to true; given a
        // term that the body cannot rewrite, it fails.
        EXPECT_EQ(rwmatch(nil, p, argument(subject, 0), bottom, goal, nullptr), bottom);
    });
}

// A generic rule [X] ⊢ ∀ x : X • x = x as the checker leaves it: the types of
// its references are variables bound to X.  It rewrites a = a (a : ℕ) to
// true, X bound to the carrier 𝔸 and x to a.
TEST(Rewrite, AGenericRuleWithBoundTypeVariables) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G", "/s/g.z", 0, {finddoc(Z(U"prelude"))});
        zl_hooks.etsimppred = truly;
        celltype X = b.generic(U"X");
        celltype x = b.var(U"x", b.ref(X));
        auto xref = [&] {
            celltype v = mkvartype();
            setvartypetype(v, mkgentype(X));
            return b.ref(x, v);
        };
        celltype rule = builder::forall(builder::text({x}, bottom), b.rel(equalsdec, xref(), xref()));
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype subject = b.rel(equalsdec, b.ref(U"a"), b.ref(U"a"));
        b.leave(1);
        celltype goal = b.thm({}, {builder::text({a}, bottom)}, {}, {subject});
        ptdef(goal, b.doc);
        celltype r = rwmatch(list({X}), rule, bottom, subject, goal, nullptr);
        ASSERT_NE(r, bottom);
        EXPECT_EQ(kindof(pair_right(conslist_head(r))), con::truepred);
    });
}

// The document's rules before its parents', the first of its list first,
// the goal never its own rule; a name must hold the text.
TEST(Rewrite, FindingAndApplyingARule) {
    inheap([] {
        loadmap();
        rulefix f;
        builder &b = f.b;
        zl_hooks.etsimppred = truly;
        celltype R = b.doc;
        b.section(U"C", "/s/c.z", 0, {R});
        auto mkrule = [&](const char32_t *name) {
            celltype y = b.var(U"y", b.ref(b.nat));
            b.enter({y});
            celltype body = b.rel(equalsdec, b.app(b.plus, b.ref(U"y"), b.num(0)), b.ref(U"y"));
            b.leave(1);
            celltype r = b.thm({}, {}, {}, {builder::forall(builder::text({y}, bottom), body)});
            setthmdefword(r, builder::word(name));
            return r;
        };
        celltype older = mkrule(U"zero_one"), newer = mkrule(U"zero_two");
        ASSERT_EQ(conslist_head(doc_defs(b.doc)), newer);
        celltype found = findrewriterule("", bottom, f.subject(), f.goal, b.doc);
        ASSERT_NE(found, bottom);
        EXPECT_EQ(pair_left(found), newer) << "the first of the list";
        EXPECT_EQ(pair_left(findrewriterule("one", bottom, f.subject(), f.goal, b.doc)), older);
        EXPECT_EQ(pair_left(findrewriterule("plus", bottom, f.subject(), f.goal, b.doc)), f.rule) << "a parent's";
        EXPECT_EQ(findrewriterule("none", bottom, f.subject(), f.goal, b.doc), bottom);
        // The rule itself as the goal, at its own x + 0: no other plus rule.
        ptdef(f.rule, R);
        celltype own = argument(qntpred_pred(consequent(f.rule)), 0);
        EXPECT_EQ(findrewriterule("plus", bottom, own, f.rule, R), bottom);

        listtype applied = applyrewriterule("plus", mktermzed(f.goal, f.subject()));
        ASSERT_EQ(length(applied), 2u);
        EXPECT_EQ(conslist_head(conslist_tail(applied)), f.rule);
        celltype made = conslist_head(applied);
        EXPECT_EQ(kindof(argument(consequent(made), 0)), con::refterm) << "a = a";
        EXPECT_EQ(thmdef_word(made), bottom);
    });
    EXPECT_EQ(fatalline([] {
                  loadmap();
                  rulefix f;
                  applyrewriterule("none", mktermzed(f.goal, f.subject()));
              }),
              testsupport::ejected("applyrewriterule"));
}

TEST(Rewrite, TheTraceLineHoldsTheTexts) {
    auto o = testsupport::inchild([] {
        startzheap();
        loadmap();
        rulefix f;
        zl_hooks = {[](celltype, unsigned) { return mystrdup("a + 0"); },
                    [](celltype, unsigned) { return mystrdup("p"); }, truly};
        dwopt = 1;
        f.match(f.subject(), bottom, f.goal);   // no name: no line
        rwmatch(thmdef_gens(f.rule), consequent(f.rule), f.subject(), bottom, f.goal, Z(U"plus%s0"));
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_NE(o.err.find("rule plus%s0: a + 0 ===> a + 0\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("rule "), o.err.rfind("rule ")) << o.err;
}

// ---------------------------------------------------------------- antecedents
// [a : ℕ] | a < 5 ⊢ a < 3 ⇒ a ≥ 0, ∀ z : ℕ | z < a • z ≥ 0,
//                   ∃ w : ℕ | w < a • w ≥ 1, ∀ v : ℕ | v < a • v ≥ 1
struct antefix {
    builder b;
    celltype goal, hyp, impl, all, ex, all2;
    antefix() {
        b.prelude();
        b.section(U"A", "/s/a.z", 0, {finddoc(Z(U"prelude"))});
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        hyp = b.rel(b.lt, b.ref(U"a"), b.num(5));
        impl = mklogpred(mkimplog(), b.rel(b.lt, b.ref(U"a"), b.num(3)), b.rel(b.geq, b.ref(U"a"), b.num(0)));
        auto quant = [&](const char32_t *n, bool forall, int k) {
            celltype d = b.var(n, b.ref(b.nat));
            b.enter({d});
            celltype text = builder::text({d}, b.rel(b.lt, b.ref(n), b.ref(U"a")));
            celltype body = b.rel(b.geq, b.ref(n), b.num(k));
            b.leave(1);
            return forall ? builder::forall(text, body) : builder::exists(text, body);
        };
        all = quant(U"z", true, 0);
        ex = quant(U"w", false, 1);
        all2 = quant(U"v", true, 1);
        b.leave(1);
        goal = b.thm({}, {builder::text({a}, bottom)}, {hyp}, {impl, all, ex, all2});
        ptdef(goal, b.doc);
    }
    // The trace of the search for the site, the first entered in front.
    listtype trace(nattype site) const {
        acdef2(goal, site, 1);
        return reverse(actrace);
    }
    whytype ask(celltype antecedent, nattype site) const {
        return isantecedent(antecedent, site, goal, trace(pred_site(antecedent)), trace(site));
    }
};

TEST(Antecedent, TheExamples) {
    inheap([] {
        antefix f;
        celltype hyptext = conslist_head(hyp_schs(thmdef_hyp(f.goal)));
        nattype inhyptext = term_site(decterm(fore(textsch_decls(hyptext), 0)));
        celltype allcon = textsch_pred(qntpred_sch(f.all));
        struct {
            const char *what;
            celltype antecedent;
            nattype site;
            const char *want;
        } cases[] = {
            {"a hypothesis in the consequents", f.hyp, term_site(argument(logpred_pred2(f.impl), 0)), "Y_APPLICABLE"},
            {"a hypothesis in the hypothesis texts", f.hyp, inhyptext, "N_INPREDS"},
            {"P in Q of P ⇒ Q", logpred_pred1(f.impl), pred_site(logpred_pred2(f.impl)), "Y_APPLICABLE"},
            {"Q in P of P ⇒ Q", logpred_pred2(f.impl), pred_site(logpred_pred1(f.impl)), "N_ANTE"},
            {"a constraint in the body", allcon, pred_site(qntpred_pred(f.all)), "Y_APPLICABLE"},
            {"a constraint in its declarations",
             allcon, term_site(decterm(fore(textsch_decls(qntpred_sch(f.all)), 0))), "N_LEIBNIZDECL"},
            {"the body of ∃ in its constraint", qntpred_pred(f.ex),
             term_site(argument(textsch_pred(qntpred_sch(f.ex)), 1)), "Y_APPLICABLE"},
            {"the body of ∀ in its constraint", qntpred_pred(f.all2),
             term_site(argument(textsch_pred(qntpred_sch(f.all2)), 1)), "N_ANTE"},
        };
        for (auto &c : cases) EXPECT_STREQ(f.ask(c.antecedent, c.site), c.want) << c.what;
    });
}

// Every key the test answers is explained in the installation's file.
TEST(Antecedent, EveryKeyHasItsText) {
    inheap([] {
        static messtabletype whynot = {"orv/lib/en/whynot", FALSE, {}};
        for (const char *key : {"Y_APPLICABLE", "N_ANTE", "N_INPREDS", "N_LEIBNIZDECL"})
            EXPECT_GT(std::strlen(messlookup(&whynot, key)), 0u) << key;
    });
}

}  // namespace
