// Replacement: the full copy of every fixture, replaced nodes and the cells
// beneath them, shared and unshared type terms, the bar of a schema text,
// the joker flag, program-text paragraphs, one type cell replaced, stray
// kinds and the statistics line, and the main road of an inference step on
// the theorem fixture: select by site, replace, number, search again.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// The theorem fixture's conclusion ∃ z : ℕ • x < z ∧ z = y and its body.
celltype conclusion(celltype def) { return conslist_head(thmdef_preds(def)); }
celltype body(celltype def) { return qntpred_pred(conclusion(def)); }

class ReplaceFixtures : public ::testing::TestWithParam<int> {};

// With nothing to replace the copy is the paragraph again: equal, fresh,
// without name, with an open tactic, in the source's document and
// environment, with its joker list, and the source as it was.
TEST_P(ReplaceFixtures, AnEmptyListGivesAFreshEqualCopy) {
    inheap([] {
        const fixture &f = fixtures[GetParam()];
        builder b;
        b.prelude();
        for (celltype d : f.build(b)) {
            if (kindof(d) != DOORK) continue;
            unsigned k = kindof(doordefval(d));
            if (k != con::thmdef && k != con::axidef && k != con::datdef) continue;
            std::vector<celltype> own = introduced(d);   // the joker list is shared, not owned
            if (k == con::thmdef) setthmdefjoks(d, list({b.generic(U"J")}));
            snapshot s(d);
            celltype r = rpdef(d, nil, nil);
            EXPECT_EQ(defenv(r), defenv(d));
            EXPECT_EQ(defdoc2(r), defdoc2(d));
            if (k == con::thmdef) {
                EXPECT_TRUE(eqdef(d, r, nil)) << f.name;
                EXPECT_EQ(thmdef_word(r), bottom);
                EXPECT_EQ(kindof(thmdef_tac(r)), con::failtac);
                EXPECT_EQ(thmdef_joks(r), thmdef_joks(d));
                for (listtype l = thmdef_gens(r); l != nil; l = conslist_tail(l)) {
                    EXPECT_EQ(gendec_def(conslist_head(l)), r);
                    EXPECT_EQ(gendec_doc(conslist_head(l)), errordoc);
                }
            } else if (k == con::axidef) {
                EXPECT_NE(eqsch(axidef_sch(d), axidef_sch(r), zip(axidef_gens(d), axidef_gens(r))), bottom) << f.name;
            }
            if (k != con::datdef) {
                EXPECT_EQ(freshness(r, own), "") << f.name;
            }
            EXPECT_TRUE(s.unchanged()) << f.name;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(All, ReplaceFixtures, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return fixtures[i.param].name; });

// A replaced node's parts are never visited: a key beneath it has no
// effect; the first pair of a key wins; the replacement is grounded under
// the map in force (its z is the copy's z) and keeps the node's jokers.
TEST(Replace, AReplacedNodeHidesTheCellsBeneathIt) {
    inheap([] {
        builder b;
        b.prelude();
        celltype g = fixtures[0].build(b)[0];
        celltype conj = body(g), p = logpred_pred1(conj), q = logpred_pred2(conj);
        celltype swapped = mklogpred(logpred_log(conj), q, p);
        celltype J = b.generic(U"J");
        setpredjoks(conj, list({J}));
        celltype other = b.rel(b.lt, b.num(1), b.num(2));
        listtype env = list({mkpair(conj, swapped), mkpair(conj, other), mkpair(p, other)});
        celltype r = rpdef(g, env, nil);
        celltype nb = body(r);
        // z = y first, then x < z, each over the copy's z.
        celltype nz = fore(textsch_decls(qntpred_sch(conclusion(r))), 0);
        celltype zref = consterms_fore(tupleterm_terms(relpred_term(logpred_pred1(nb))));
        EXPECT_EQ(refterm_dec(zref), nz);
        EXPECT_EQ(refterm_dec(relpred_rel(logpred_pred1(nb))), equalsdec);
        EXPECT_EQ(refterm_dec(relpred_rel(logpred_pred2(nb))), b.lt);
        EXPECT_EQ(pred_joks(nb), pred_joks(conj));
    });
}

// x, y : T share one new type term; a replaced declaration is grounded from
// its replacement and its neighbour gets a type term of its own.  A
// reference to a declaration the map renews follows it, name included.
TEST(Replace, SharedTypeTermsReplacedDeclarationsAndTheMap) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        b.enter(xy);
        celltype sch = builder::text(xy, b.rel(b.lt, b.ref(U"x"), b.ref(U"y")));
        b.leave(2);
        celltype pred = builder::exists(sch, mktruepred());
        celltype c = rppredicate(pred, nil, nil, 1);
        celltype cd = textsch_decls(qntpred_sch(c));
        EXPECT_EQ(vardec_tyte(fore(cd, 0)), vardec_tyte(fore(cd, 1)));
        EXPECT_NE(vardec_tyte(fore(cd, 0)), vardec_tyte(xy[0]));
        EXPECT_EQ(vardec_doc(fore(cd, 0)), errordoc);

        celltype w = b.var(U"w", b.ref(b.ints));
        celltype r = rppredicate(pred, list({mkpair(xy[1], w)}), nil, 1);
        celltype rd = textsch_decls(qntpred_sch(r));
        EXPECT_NE(vardec_tyte(fore(rd, 0)), vardec_tyte(fore(rd, 1)));
        EXPECT_EQ(refterm_dec(tyte_term(vardec_tyte(fore(rd, 1)))), b.ints);
        EXPECT_EQ(refterm_dec(tyte_term(vardec_tyte(fore(rd, 0)))), b.nat);

        // Outside its text, a reference to x follows the map's partner.
        celltype v = b.var(U"v", b.ref(b.nat));
        celltype t = rppredicate(b.rel(b.lt, b.ref(xy[0]), b.num(1)), nil, list({mkpair(xy[0], v)}), 1);
        celltype arg = consterms_fore(tupleterm_terms(relpred_term(t)));
        EXPECT_EQ(refterm_dec(arg), v);
        EXPECT_EQ(spelling(litname_word(refterm_name(arg))), "v");
        EXPECT_EQ(relpred_fix(t), relpred_fix(b.rel(b.lt, b.num(0), b.num(1))));
    });
}

// A text without a bar keeps none while its predicate stays true, and gets
// one when a replacement makes it something else.  Chains stay chained.
TEST(Replace, TheBarOfATextAndChains) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype truth = mktruepred();
        celltype sch = mktextsch(builder::decls({x}), truth);
        settextschbar(sch, FALSEBOOLE);
        localisesch(sch, b.doc);
        celltype pred = builder::exists(sch, mktruepred());
        EXPECT_EQ(textsch_bar(qntpred_sch(rppredicate(pred, nil, nil, 1))), FALSEBOOLE);
        celltype r = rppredicate(pred, list({mkpair(truth, b.rel(b.lt, b.num(1), b.num(2)))}), nil, 1);
        EXPECT_EQ(textsch_bar(qntpred_sch(r)), TRUEBOOLE);

        celltype chain = b.chain(b.num(1), b.lt, b.num(2), b.lt, b.num(3));
        EXPECT_TRUE(chainableconjunction(rppredicate(chain, nil, nil, 1)));
        celltype two = logpred_pred2(chain);
        celltype moved = rppredicate(chain, list({mkpair(two, b.rel(b.lt, b.num(2), b.num(4)))}), nil, 1);
        EXPECT_TRUE(chainableconjunction(moved));
        celltype broken = rppredicate(chain, list({mkpair(two, b.rel(b.lt, b.num(7), b.num(4)))}), nil, 1);
        EXPECT_FALSE(chainableconjunction(broken));
    });
}

// With the flag 0 rebuilt cells carry no joker lists, names and replaced
// nodes still do, and the flag stays 0 until the next rpdef.
TEST(Replace, TheJokerFlag) {
    inheap([] {
        builder b;
        b.prelude();
        celltype J = b.generic(U"J");
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype rx = b.ref(x);
        setlitnamejoks(refterm_name(rx), list({J}));
        settermjoks(rx, list({J}));
        celltype one = b.num(1);
        settermjoks(one, list({J}));
        celltype pred = b.rel(b.lt, rx, one);
        setpredjoks(pred, list({J}));
        for (int flag : {0, 1}) {
            celltype r = rppredicate(pred, list({mkpair(one, b.num(5))}), nil, flag);
            EXPECT_EQ(rpjoking, flag);
            celltype nrx = consterms_fore(tupleterm_terms(relpred_term(r)));
            celltype nrone = consterms_fore(consterms_rear(tupleterm_terms(relpred_term(r))));
            EXPECT_EQ(pred_joks(r), flag ? pred_joks(pred) : nil);
            EXPECT_EQ(term_joks(nrx), flag ? term_joks(rx) : nil);
            EXPECT_EQ(term_joks(nrone), term_joks(one));
        }
        // A declaration's name keeps its jokers whatever the flag.
        setlitnamejoks(vardec_name(x), list({J}));
        celltype ex = builder::exists(mktextsch(builder::decls({x}), mktruepred()), mktruepred());
        localisesch(qntpred_sch(ex), b.doc);
        for (int flag : {0, 1}) {
            celltype r = rppredicate(ex, nil, nil, flag);
            EXPECT_EQ(litname_joks(vardec_name(fore(textsch_decls(qntpred_sch(r)), 0))), litname_joks(vardec_name(x)));
        }
        celltype g = fixtures[0].build(b)[0];
        rpdef(g, nil, nil);
        EXPECT_EQ(rpjoking, 1);
    });
}

// Program-text paragraphs come back without environment and document and
// are not counted; one type cell is replaced inside a type, given types
// shared; stray kinds end the run with the function's name; the
// statistics line.
TEST(Replace, ProgramParagraphsTypesStrayKindsAndStatistics) {
    auto o = testsupport::inchild([] {
        startzheap();
        builder b;
        b.prelude();
        programname = "t";
        celltype g = fixtures[0].build(b)[0];
        rpdef(g, nil, nil);
        long counted = rpspaceused;
        if (counted <= 0) printf("nothing counted\n");
        celltype rf = mkrfinedef(bottom, nil);
        setdefdoc(rf, b.doc);
        celltype nr = rpdef(rf, nil, nil);
        if (rpspaceused != counted || defdoc2(nr) != bottom) printf("refinement counted or placed\n");
        celltype given = b.given(), other = mkgiventype(b.nat);
        celltype pt = mkprodtype(list({given, mkpstype(given)}));
        celltype rt = rptype(pt, given, other);
        if (conslist_head(prodtype_types(rt)) != other || pstype_type(conslist_head(conslist_tail(prodtype_types(rt)))) != other)
            printf("not replaced\n");
        celltype kept = rptype(pt, other, given);
        if (kept == pt || conslist_head(prodtype_types(kept)) != given) printf("not a structural copy\n");
        tracerp();
    });
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("t: allocated ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(" bytes in rpdef\n"), std::string::npos) << o.err;
    struct {
        void (*run)();
        const char *name;
    } cases[] = {
        {[] { rppredicate(mktermpred(mkjokterm(builder::name(U"J"))), nil, nil, 1); }, "in rpterm"},
        {[] { rppredicate(mkaspred(mkjokpred(builder::name(U"J")), mktruepred()), nil, nil, 1); }, "in rppred"},
        {[] { rppredicate(builder::exists(mkwildsch(), mktruepred()), nil, nil, 1); }, "in rpsch"},
        {[] { rppredicate(builder::exists(mktextsch(mkconsdecls(mkwilddec(), mknildecls()), mktruepred()), mktruepred()), nil, nil, 1); },
         "in rpdecls"},
        {[] { rpdef(mkgivdef(nil), nil, nil); }, "in rpdef"},
        {[] { rptype(mkwildtype(), bottom, bottom); }, "in rptype"},
    };
    for (auto &c : cases) {
        std::string line = fatalline(c.run);
        EXPECT_NE(line.find("bad abstract syntax ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
    }
}

// One inference step on the theorem fixture: the conjunction x < z ∧ z = y
// is selected by its site, replaced by z = y ∧ x < z, the new goal is
// numbered in the error document and every one of its sites is found again.
TEST(Replace, TheMainRoadOfAnInferenceStep) {
    inheap([] {
        builder b;
        b.prelude();
        celltype g = fixtures[0].build(b)[0];
        ptdef(g, b.doc);
        celltype conj = body(g), selected = bottom;
        for (nattype s = 1; s <= def_max(g) && selected == bottom; s++) {
            celltype z = acdef2(g, s, 0);
            if (kindof(z) == con::predzed && predzed_pred(z) == conj) selected = z;
        }
        ASSERT_NE(selected, bottom);
        celltype p = logpred_pred1(conj), q = logpred_pred2(conj);
        celltype goal = rpdef(g, list({mkpair(predzed_pred(selected), mklogpred(logpred_log(conj), q, p))}), nil);
        ptdef(goal, errordoc);
        nattype max = def_max(goal);
        EXPECT_EQ(max, def_max(g));
        for (nattype s = 1; s <= max; s++) {
            celltype z = acdef2(goal, s, 0);
            ASSERT_NE(z, bottom) << "site " << s;
            EXPECT_EQ(zedsite(z), s);
            EXPECT_EQ(zed_def(z), goal);
        }
        EXPECT_EQ(acdef2(goal, max + 1, 0), bottom);
        celltype nb = body(goal);
        EXPECT_EQ(refterm_dec(relpred_rel(logpred_pred1(nb))), equalsdec);
        // The binders are new (the declarations the numbering of the
        // source gave uses lead back to it, so freshness is not asked here).
        EXPECT_NE(fore(textsch_decls(qntpred_sch(conclusion(goal))), 0), fore(textsch_decls(qntpred_sch(conclusion(g))), 0));
        EXPECT_EQ(refterm_dec(consterms_fore(tupleterm_terms(relpred_term(logpred_pred1(nb))))),
                  fore(textsch_decls(qntpred_sch(conclusion(goal))), 0));
    });
}

}  // namespace
