// The plain copy and syntactic equality: the sharing rules of the copy
// (neighbours' type term, a chain's middle operand, what stays the same
// cell), unbound references and renewed jokers, the equality of separately
// built texts, literal values, the chain helpers after a copy, properties
// over every fixture, and deep conjunctions and long set displays.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// { x : ℕ | x > 0 } for a name, built and checked on its own.
celltype positives(builder &b, const char32_t *name) {
    celltype x = b.var(name, b.ref(b.nat));
    b.enter({x});
    celltype sch = b.text({x}, b.rel(b.lt, b.num(0), b.ref(name)));
    b.leave(1);
    return sch;
}

TEST(Copy, NeighboursShareOneNewTypeTermAndReferencesAreUnbound) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        celltype z = b.var(U"z", b.ref(b.nat));
        celltype src = builder::decls({xy[0], xy[1], z});
        snapshot s(src);
        celltype copy = cpdecls(src);
        celltype cx = fore(copy, 0), cy = fore(copy, 1), cz = fore(copy, 2);
        EXPECT_EQ(vardec_tyte(cx), vardec_tyte(cy));
        EXPECT_NE(vardec_tyte(cx), vardec_tyte(xy[0]));
        EXPECT_NE(vardec_tyte(cz), vardec_tyte(cx));
        EXPECT_EQ(vardec_name(cx), vardec_name(xy[0]));   // the same name cell
        EXPECT_EQ(tyte_type(vardec_tyte(cx)), bottom);
        EXPECT_EQ(vardec_doc(cx), vardec_doc(xy[0]));
        EXPECT_NE(cx, xy[0]);
        EXPECT_TRUE(s.unchanged());

        celltype sch = positives(b, U"x");
        celltype c = cpsch(sch);
        celltype ref = consterms_fore(consterms_rear(tupleterm_terms(relpred_term(textsch_pred(c)))));
        EXPECT_EQ(refterm_dec(ref), bottom);
        EXPECT_EQ(term_type(ref), bottom);
        EXPECT_EQ(sch_sig(c), bottom);
        EXPECT_EQ(relpred_fix(textsch_pred(c)), relpred_fix(textsch_pred(sch)));
        EXPECT_EQ(freshness(c, sch), "");
    });
}

TEST(Copy, ChainsStayChainedAndJokersAreRenewed) {
    inheap([] {
        builder b;
        b.prelude();
        celltype g = fixtures[0].build(b)[0];
        celltype chain = textsch_pred(conslist_head(hyp_schs(thmdef_hyp(g))));
        ASSERT_TRUE(chainableconjunction(chain));
        EXPECT_TRUE(chainableconjunction(cppred(chain)));
        // Conjuncts copied one by one no longer share their operand.
        celltype p = cppred(logpred_pred1(chain)), q = cppred(logpred_pred2(chain));
        EXPECT_FALSE(chainableconjuncts(p, q));
        EXPECT_TRUE(stillchainable(p, q));
        EXPECT_TRUE(stillchainableconjuncts(p, q));
        chainlatter(p, q);
        EXPECT_TRUE(chainableconjuncts(p, q));

        celltype gd = mkgendec(builder::name(U"J"));
        celltype jok = mkdecnjok(gd);
        celltype renewed = cpjok(jok);
        EXPECT_EQ(kindof(renewed), con::decnjok);
        EXPECT_NE(jok_dec(renewed), gd);
        EXPECT_EQ(gendec_name(jok_dec(renewed)), gendec_name(gd));
        celltype jt = mkjokterm(builder::name(U"J"));
        setjoktermdec(jt, gd);
        celltype cj = cpterm(jt);
        EXPECT_EQ(jokterm_dec(cj), bottom);
        EXPECT_EQ(jokterm_name(cj), jokterm_name(jt));
    });
}

TEST(Copy, KindsOutsideACopyAreReportedWithTheFunctionsName) {
    struct {
        celltype (*make)();
        const char *name;
    } cases[] = {
        {[] { return cpterm(mkhushterm(mkwildterm())); }, "in cpterm"},
        {[] { return cppred(mkonepred(mktruepred())); }, "in cppred"},
        {[] { return cpsch(mkonesch(mkwildsch())); }, "in cpsch"},
        {[] { return cpdecls(mkonedecls(mknildecls())); }, "in cpdecls"},
        {[] { return cptaconly(mkgoalstac(nil, nil, nil), nil); }, "in cptaconly"},
    };
    for (auto &c : cases) {
        std::string line = fatalline([&] { c.make(); });
        EXPECT_NE(line.find("bad abstract syntax ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
    }
}

TEST(Equal, SeparatelyBuiltTextsAndLiterals) {
    inheap([] {
        builder b;
        b.prelude();
        celltype s1 = positives(b, U"x"), s2 = positives(b, U"x"), s3 = positives(b, U"y");
        listtype c = eqsch(s1, s2, nil);
        ASSERT_NE(c, bottom);
        EXPECT_EQ(pair_left(conslist_head(c)), fore(textsch_decls(s1), 0));
        EXPECT_EQ(pair_right(conslist_head(c)), fore(textsch_decls(s2), 0));
        EXPECT_EQ(eqsch(s1, s3, nil), bottom);
        EXPECT_TRUE(eqterm(mkschterm(s1), mkschterm(s2), nil));

        auto set = [&](std::vector<int> ns) {
            std::vector<celltype> ts;
            for (int n : ns) ts.push_back(b.num(n));
            return mksetterm(builder::terms(ts));
        };
        EXPECT_TRUE(elterm(set({1, 2, 2}), set({2, 1})));
        EXPECT_FALSE(eqterm(set({1, 2, 2}), set({2, 1}), nil));
        EXPECT_FALSE(elterm(set({1, 3}), set({2, 1})));
        EXPECT_TRUE(elterm(builder::tuple({b.num(1), b.num(2)}), builder::tuple({b.num(1), b.num(2)})));
        EXPECT_FALSE(elterm(builder::tuple({b.num(1)}), builder::tuple({b.num(1), b.num(2)})));
        auto binding = [&](std::vector<std::pair<const char32_t *, int>> cs) {
            std::vector<celltype> ds;
            for (auto &[n, v] : cs) ds.push_back(b.syn(n, b.num(v)));
            return mkbindterm(builder::decls(ds));
        };
        EXPECT_TRUE(elterm(binding({{U"a", 1}, {U"b", 2}}), binding({{U"b", 2}, {U"a", 1}})));
        EXPECT_FALSE(elterm(binding({{U"a", 1}}), binding({{U"b", 2}, {U"a", 1}})));
    });
}

// Schema predicates: two without declaration lists compare their terms; a
// list on one side only makes them different.
TEST(Equal, SchemaPredicatesWithoutDeclarationListsCompareTheirTerms) {
    inheap([] {
        builder b;
        b.prelude();
        celltype S = b.var(U"S", b.ref(b.nat)), T = b.var(U"T", b.ref(b.nat));
        celltype ps = mktermpred(b.ref(S)), ps2 = mktermpred(b.ref(S)), pt = mktermpred(b.ref(T));
        EXPECT_TRUE(eqpred(ps, ps2, nil));
        EXPECT_FALSE(eqpred(ps, pt, nil));
        celltype withdecs = mktermpred(b.ref(S));
        settermpreddecs(withdecs, nil);
        EXPECT_FALSE(eqpred(ps, withdecs, nil));
        celltype withdecs2 = mktermpred(b.ref(S));
        settermpreddecs(withdecs2, nil);
        EXPECT_TRUE(eqpred(withdecs, withdecs2, nil));
    });
}

// A relation written in a copy of its section, whose declaration has a
// template cell of its own, is equal to the original's under the pair of
// the two declarations, and only under it.
TEST(Equal, RelationsWithTemplatesOfCorrespondingDeclarations) {
    inheap([] {
        builder b;
        b.prelude();
        celltype f = decfix(b.lt);
        celltype copy = mkvardec(decname(b.lt), FALSEBOOLE, dectyte(b.lt));
        setvardecfix(copy, mkfix(fix_cat(f), fix_prec(f), fix_assoc(f), fix_temp(f)));
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype p = b.rel(b.lt, b.ref(x), b.num(1)), q = b.rel(copy, b.ref(x), b.num(1));
        EXPECT_FALSE(eqpred(p, q, nil));
        EXPECT_TRUE(eqpred(p, q, mkconslist(mkpair(b.lt, copy), nil)));
        // The original's relation is not the copy's of another declaration.
        EXPECT_FALSE(eqpred(p, q, mkconslist(mkpair(b.geq, copy), nil)));
        EXPECT_FALSE(eqpred(p, b.rel(b.geq, b.ref(x), b.num(1)), nil));
    });
}

// Over every fixture: a copy shares no binder with its source and leaves
// it as it was; a second build of a theorem is eqdef-equal to the first
// under the pairs of the two builds' own declarations.
class CopyFixtures : public ::testing::TestWithParam<int> {};

TEST_P(CopyFixtures, CopiesAreFreshAndSeparateBuildsAreEqual) {
    inheap([] {
        const fixture &f = fixtures[GetParam()];
        builder b;
        b.prelude();
        std::vector<celltype> first = f.build(b);
        // The second build refers to the same prelude; the declarations of
        // each build's paragraphs correspond by their place.
        std::vector<celltype> second = f.build(b);
        listtype c = nil;
        for (size_t i = 0; i < first.size(); i++) {
            std::vector<celltype> x = binders(first[i]), y = binders(second[i]);
            for (size_t j = 0; j < x.size() && j < y.size(); j++) c = mkconslist(mkpair(x[j], y[j]), c);
        }
        for (size_t i = 0; i < first.size(); i++) {
            celltype d = first[i];
            if (kindof(d) != DOORK) continue;
            snapshot s(d);
            celltype copy = 0;
            switch (kindof(doordefval(d))) {
            case con::thmdef:
                copy = mkconslist(cphyp(thmdef_hyp(d)), cppreds(thmdef_preds(d)));
                EXPECT_TRUE(eqdef(d, d, nil));
                // The generics fixture's ↔ is declared outside any paragraph,
                // so its two builds name two declarations no pair relates.
                if (std::string(f.name) != "generics") EXPECT_TRUE(eqdef(d, second[i], c)) << f.name;
                else EXPECT_FALSE(eqdef(d, second[i], c));
                break;
            case con::axidef: copy = cpsch(axidef_sch(d)); break;
            default: continue;
            }
            EXPECT_EQ(freshness(copy, d), "") << f.name;
            EXPECT_TRUE(s.unchanged()) << f.name;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(All, CopyFixtures, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return fixtures[i.param].name; });

TEST(Equal, ATheoremWithARenamedHypothesisVariableDiffers) {
    inheap([] {
        builder b;
        b.prelude();
        auto thm = [&](const char32_t *name) {
            celltype x = b.var(name, b.ref(b.nat));
            b.enter({x});
            celltype t = b.thm({}, {b.text({x}, bottom)}, {}, {b.rel(b.lt, b.ref(name), b.num(1))});
            b.leave(1);
            return t;
        };
        EXPECT_TRUE(eqdef(thm(U"x"), thm(U"x"), nil));
        EXPECT_FALSE(eqdef(thm(U"x"), thm(U"w"), nil));
    });
}

// Deep and long data: a conjunction of 10,000 conjuncts nested to the left,
// a chain of 10,000 relations and a set display of 100,000 elements are
// copied and compared.
TEST(Scale, DeepConjunctionsAndLongSetDisplays) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        listbuilder conjuncts;
        for (int i = 0; i < 10000; i++) conjuncts.add(b.rel(b.lt, b.ref(U"x"), b.num(i)));
        celltype big = conjstopred(conjuncts.finish(nil));
        EXPECT_EQ(length(predtoconjs(big)), 10000u);
        EXPECT_TRUE(eqpred(big, big, nil));
        celltype copy = cppred(big), copy2 = cppred(big);
        EXPECT_TRUE(eqpred(copy, copy2, nil));
        EXPECT_FALSE(eqpred(copy, big, nil));   // its references are unbound

        // A chain 0 < 1 < ... < 10000 copies as a chain, decided once per
        // conjunction rather than down the spine at every level.
        celltype prev = b.num(0), chain = bottom;
        for (int i = 1; i <= 10000; i++) {
            celltype next = b.num(i), r = b.rel(b.lt, prev, next);
            chain = chain == bottom ? r : builder::conj(chain, r);
            prev = next;
        }
        EXPECT_TRUE(chainableconjunction(cppred(chain)));

        std::vector<celltype> elems;
        for (int i = 0; i < 100000; i++) elems.push_back(b.num(i % 1000));
        celltype set = mksetterm(builder::terms(elems));
        celltype setcopy = cpterm(set);
        EXPECT_EQ(termslength(setterm_terms(setcopy)), 100000u);
        EXPECT_TRUE(eqterm(set, setcopy, nil));
        b.leave(1);
    });
}

TEST(Lists, ConjunctsDisjunctsAndTermLists) {
    inheap([] {
        builder b;
        b.prelude();
        celltype p = b.rel(b.lt, b.num(1), b.num(2)), q = b.rel(b.lt, b.num(2), b.num(3)),
                 r = b.rel(b.lt, b.num(3), b.num(4));
        celltype pq = conjstopred(list({mktruepred(), p, mktruepred(), q}));
        EXPECT_EQ(logpred_pred1(pq), p);
        EXPECT_EQ(logpred_pred2(pq), q);
        EXPECT_EQ(kindof(conjstopred(nil)), con::truepred);
        EXPECT_EQ(kindof(disjstopred(list({mkfalsepred()}))), con::falsepred);
        // (p ∧ q) on one line, a line break, then r.
        celltype lines = mklogpred(mkandlog(con::nland), builder::conj(p, q), r);
        EXPECT_EQ(length(pred2conjs(lines)), 2u);
        EXPECT_EQ(elements(predtoconjs(lines)), (std::vector<celltype>{p, q, r}));
        EXPECT_TRUE(isconjunct(q, lines));
        EXPECT_TRUE(isconjunct(lines, lines));
        EXPECT_FALSE(isconjunct(p, mklogpred(mkorlog(), p, q)));
        EXPECT_EQ(elements(predtodisjs(mklogpred(mkorlog(), p, q))), (std::vector<celltype>{p, q}));
        EXPECT_EQ(andlog_and(logpred_log(predtoconjpred(lines))), con::nland);

        celltype one = b.num(1), two = b.num(2);
        celltype ts = builder::terms({one, two});
        EXPECT_EQ(termsitem(0, ts), one);
        EXPECT_EQ(termsitem(1, ts), one);
        EXPECT_EQ(termsitem(3, ts), bottom);
        EXPECT_EQ(termsfoot(ts), two);
        EXPECT_EQ(termsfoot(termsreverse(ts)), one);
        EXPECT_EQ(termslength(termsappend(ts, ts)), 4u);
        EXPECT_TRUE(termsmember(two, ts));
        EXPECT_NE(fatalline([] { termsfoot(mknilterms()); }).find("foot failed"), std::string::npos);
    });
}

}  // namespace

namespace {

// Tactics: a reference takes the later of two bindings of its name; a
// string application keeps its strings and renews its jokers; a pattern
// tactic renews its jokers (a decnjok too) and defers its tactic, whose
// out list names the renewed jokers in reverse.
TEST(Copy, TacticsShareDeferAndRenew) {
    inheap([] {
        celltype t1 = mkskiptac(), t2 = mkfailtac();
        celltype name = builder::name(U"t");
        listtype env = list({mkpair(builder::name(U"t"), t1), mkpair(builder::name(U"t"), t2)});
        EXPECT_EQ(reftac_tac(cptaconly(mkreftac(name), env)), t2);
        EXPECT_EQ(reftac_tac(cptaconly(mkreftac(builder::name(U"u")), env)), bottom);

        celltype s = mkstrterm(mkwsymstr(mkwsymstr("a")));
        celltype j = mkjokterm(builder::name(U"J"));
        celltype sa = cptaconly(mkstrapptac(list({s, j})), nil);
        std::vector<celltype> ts = elements(strapptac_terms(sa));
        ASSERT_EQ(ts.size(), 2u);
        EXPECT_EQ(ts[0], s);
        EXPECT_NE(ts[1], j);
        EXPECT_EQ(jokterm_name(ts[1]), jokterm_name(j));

        celltype a = mktermjok(mkgendec(builder::name(U"A"))), n = mkdecnjok(mkgendec(builder::name(U"N")));
        celltype body = mkskiptac();
        celltype pt = mkpattac(list({a, n}), nil, mkhyp(nil, nil), nil, body);
        celltype c = cptaconly(pt, env);
        std::vector<celltype> joks = elements(pattac_joks(c));
        ASSERT_EQ(joks.size(), 2u);
        EXPECT_EQ(kindof(joks[1]), con::decnjok);
        EXPECT_NE(jok_dec(joks[1]), jok_dec(n));
        celltype deferred = pattac_tac(c);
        ASSERT_EQ(kindof(deferred), con::defertac);
        EXPECT_EQ(defertac_env(deferred), env);
        celltype seq = defertac_tac(deferred);
        EXPECT_EQ(seqtac_tac1(seq), body);
        std::vector<celltype> outs = elements(outtac_tacs(seqtac_tac2(seq)));
        ASSERT_EQ(outs.size(), 2u);
        EXPECT_EQ(joktac_dec(outs[0]), jok_dec(joks[1]));
        EXPECT_EQ(joktac_dec(outs[1]), jok_dec(joks[0]));
        EXPECT_EQ(cptaconly(body, nil), body);
        EXPECT_NE(fatalline([] { cptaconly(mkstrapptac(list({mkwildterm()})), nil); }).find("in cptaconly strapptac"),
                  std::string::npos);
    });
}

// A pattern copy renews a joker of each of the fourteen kinds, over a new
// generic declaration of the same name cell, defers its tactic with the
// renewed jokers in reverse, copies its content and keeps its zed.
TEST(Copy, APatternRenewsEveryJokerKind) {
    inheap([] {
        std::vector<celltype> olds;
        for (unsigned k = con::termjok; k <= con::numbjok; k++) {
            uint32_t gd = mkgendec(builder::name(U"J"));
            olds.push_back(mkgeneric(k, &gd));
        }
        ASSERT_EQ(olds.size(), 14u);
        celltype pred = mktruepred();
        celltype body = mkskiptac();
        celltype pat = mkpredpat(list(olds), body, list({pred}));
        celltype zed = mkpatzed(bottom, pat);
        setpatzed(pat, zed);
        celltype c = cppat(pat, nil);
        EXPECT_EQ(kindof(c), con::predpat);
        EXPECT_EQ(pat_zed(c), zed);
        std::vector<celltype> renewed = elements(pat_joks(c));
        ASSERT_EQ(renewed.size(), olds.size());
        std::vector<celltype> outs = elements(outtac_tacs(seqtac_tac2(defertac_tac(pat_tac(c)))));
        ASSERT_EQ(outs.size(), olds.size());
        for (size_t i = 0; i < olds.size(); i++) {
            EXPECT_EQ(kindof(renewed[i]), kindof(olds[i]));
            EXPECT_NE(jok_dec(renewed[i]), jok_dec(olds[i]));
            EXPECT_EQ(gendec_name(jok_dec(renewed[i])), gendec_name(jok_dec(olds[i])));
            EXPECT_EQ(joktac_dec(outs[olds.size() - 1 - i]), jok_dec(renewed[i]));
        }
        EXPECT_EQ(seqtac_tac1(defertac_tac(pat_tac(c))), body);
        std::vector<celltype> preds = elements(predpat_preds(c));
        ASSERT_EQ(preds.size(), 1u);
        EXPECT_NE(preds[0], pred);
        EXPECT_EQ(kindof(preds[0]), con::truepred);
    });
}

}  // namespace
