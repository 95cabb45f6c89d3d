// Joker environments: spread then collect gives the same bindings, the
// first node met wins, spreading nil clears, a binding to a number survives
// a command, one to a type survives while its node is shared and is
// reported when it is not; the boxed form of axiomatic paragraphs.
#include <gtest/gtest.h>

#include <set>

#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

using binding = std::pair<celltype, celltype>;   // (joker, node)

std::set<binding> bindings(listtype env) {
    std::set<binding> out;
    for (listtype l = env; l != nil; l = conslist_tail(l))
        out.insert({pair_left(conslist_head(l)), zedcell(pair_right(conslist_head(l)))});
    return out;
}

struct theorem {
    celltype g, conj, rel, num, zdec, xname;
};

theorem make(builder &b) {
    celltype g = fixtures[0].build(b)[0];
    celltype concl = conslist_head(thmdef_preds(g));
    celltype conj = qntpred_pred(concl);
    celltype hyp = conslist_head(hyp_schs(thmdef_hyp(g)));
    celltype ten = consterms_fore(consterms_rear(tupleterm_terms(relpred_term(logpred_pred2(textsch_pred(hyp))))));
    celltype zdec = consdecls_fore(textsch_decls(qntpred_sch(concl)));
    return {g, conj, logpred_pred1(conj), numbterm_numb(ten), zdec, vardec_name(consdecls_fore(textsch_decls(hyp)))};
}

TEST(Jokers, SpreadThenCollectAndTheFirstNodeMet) {
    inheap([] {
        builder b;
        b.prelude();
        theorem t = make(b);
        celltype J[6];
        for (int i = 0; i < 6; i++) J[i] = b.generic(U"J");
        listtype env = list({mkpair(J[0], mkpredzed(t.g, t.conj)), mkpair(J[1], mkpredzed(t.g, t.rel)),
                             mkpair(J[2], mkdeczed(t.g, t.zdec)), mkpair(J[3], mknamezed(t.g, t.xname)),
                             mkpair(J[4], mkdefzed(t.g)), mkpair(J[5], mknumbzed(t.g, t.num))});
        EXPECT_EQ(jkdef(t.g, bottom), nil);
        EXPECT_EQ(jkdef(t.g, env), env);
        EXPECT_EQ(bindings(jkdef(t.g, bottom)), bindings(env));
        // A joker on two nodes is bound to the one met first: the
        // paragraph before anything in it, a node before its parts.
        setpredjoks(t.rel, list({J[0], J[4]}));
        std::set<binding> again = bindings(jkdef(t.g, bottom));
        EXPECT_TRUE(again.count({J[4], t.g}));
        EXPECT_TRUE(again.count({J[0], t.conj}));
        EXPECT_FALSE(again.count({J[0], t.rel}));
        // Spreading nil clears every joks field the walk reaches.
        jkdef(t.g, nil);
        EXPECT_EQ(jkdef(t.g, bottom), nil);
        EXPECT_EQ(numb_joks(t.num), nil);
        EXPECT_EQ(joks2decs(nil), nil);
        celltype jok = mkpredjok(J[1]);
        EXPECT_EQ(elements(joks2decs(list({jok}))), (std::vector<celltype>{J[1]}));
    });
}

// Around a command: bindings to a number, a predicate and the paragraph
// reach the new goal; one to a type is kept while the collected paragraph
// still holds it, and reported when the new goal does not.
TEST(Jokers, BindingsSurviveACommand) {
    auto o = testsupport::inchild([] {
        startzheap();
        programname = "t";
        builder b;
        b.prelude();
        theorem t = make(b);
        celltype N = b.generic(U"N"), P = b.generic(U"P"), D = b.generic(U"D"), T = b.generic(U"T");
        celltype type = term_type(consterms_fore(tupleterm_terms(relpred_term(t.rel))));
        listtype env = list({mkpair(N, mknumbzed(t.g, t.num)), mkpair(P, mkpredzed(t.g, t.rel)), mkpair(D, mkdefzed(t.g)),
                             mkpair(T, mktypezed(t.g, type))});
        jkdef(t.g, env);
        if (bindings(jkdef(t.g, bottom)) != bindings(env)) printf("a shared type lost\n");
        jkdef(t.g, env);
        celltype goal = rpdef(t.g, nil, nil);
        listtype got = jkdef(goal, bottom);
        std::set<celltype> bound;
        for (listtype l = got; l != nil; l = conslist_tail(l)) {
            celltype p = conslist_head(l);
            bound.insert(pair_left(p));
            if (zed_def(pair_right(p)) != goal) printf("a zed into the old goal\n");
        }
        if (!bound.count(N) || !bound.count(P) || !bound.count(D)) printf("a binding lost\n");
        if (bound.count(T)) printf("the type's binding kept\n");
        tracejk();
    });
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("jkdef: the binding of joker T to a typezed is lost\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(" bytes in jkdef\n"), std::string::npos) << o.err;
    EXPECT_NE(fatalline([] { jkdef(mkgivdef(nil), bottom); }).find("in jkdef"), std::string::npos);
}

// The boxed form: an omitted box made anonymous with its conjuncts one a
// line, no bar over a true predicate, a schema definition in a named box;
// other paragraphs as they are; the declarations stay the source's.
TEST(Jokers, TheBoxedForm) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype pred = builder::conj(b.rel(b.lt, b.ref(U"x"), b.num(1)), b.rel(b.lt, b.ref(U"x"), b.num(2)));
        b.leave(1);
        celltype ax = b.axdef(builder::text({x}, pred));
        setaxidefbox(ax, con::omitbox);
        celltype boxed = enbox(ax);
        EXPECT_EQ(axidef_box(boxed), con::anonbox);
        EXPECT_EQ(andlog_and(logpred_log(textsch_pred(axidef_sch(boxed)))), con::nland);
        EXPECT_EQ(defdoc2(boxed), defdoc2(ax));
        EXPECT_EQ(vardec_def(x), ax);
        celltype y = b.var(U"y", b.ref(b.nat));
        celltype bare = enbox(b.axdef(builder::text({y}, mktruepred())));
        EXPECT_EQ(textsch_bar(axidef_sch(bare)), FALSEBOOLE);
        celltype thm = fixtures[0].build(b)[0];
        EXPECT_EQ(enbox(thm), thm);
        for (celltype d : fixtures[1].build(b)) {
            if (kindof(d) != DOORK || kindof(doordefval(d)) != con::axidef) continue;
            celltype dec = consdecls_fore(textsch_decls(axidef_sch(d)));
            if (isschdefdec(dec) && kindof(decterm(dec)) == con::schterm) {
                EXPECT_EQ(axidef_box(enbox(d)), con::namebox);
            }
        }
    });
}

}  // namespace
