// Normal forms: declarations over carriers with their conjuncts, synonyms,
// schema texts with inclusions, two texts merged, and the search for
// one-point and θ equations among conjuncts.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

celltype operand(celltype rel, int n) {
    celltype ts = tupleterm_terms(relpred_term(rel));
    while (n-- > 0) ts = consterms_rear(ts);
    return consterms_fore(ts);
}

bool isand(celltype p) { return kindof(p) == con::logpred && kindof(logpred_log(p)) == con::andlog; }

// x ∈ S with x a reference to dec: the relation and the member.
void expectmember(celltype p, celltype set, celltype dec) {
    ASSERT_EQ(kindof(p), con::relpred);
    EXPECT_EQ(relpred_rel(p), set);
    EXPECT_EQ(relpred_fix(p), bottom);
    EXPECT_EQ(refterm_dec(relpred_term(p)), dec);
}

TEST(NormForms, DeclarationsOverCarriers) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype old = mkfalsepred();
        pairtype r = normdec(x, old, x);
        celltype nx = pair_left(r);
        ASSERT_EQ(kindof(doordecval(nx)), con::instdec);
        EXPECT_EQ(instdec_dec(nx), x);
        EXPECT_EQ(istermcarrier(decterm(nx), decstype(nx)), NONGENERIC_CARRIER);
        celltype p = pair_right(r);
        ASSERT_TRUE(isand(p));
        expectmember(logpred_pred1(p), decterm(x), x);
        EXPECT_EQ(logpred_pred2(p), old);
        // Already over its carrier: both unchanged.
        celltype y = b.var(U"y", typetoterm(b.given()));
        pairtype same = normdec(y, old, y);
        EXPECT_EQ(pair_left(same), y);
        EXPECT_EQ(pair_right(same), old);
        // normdec2 normalises anyway, x denoting its namesake of the list.
        celltype x2 = b.var(U"x", b.ref(b.nat));
        expectmember(normdec2(x, list({y, x2})), decterm(x), x2);
        // x == 3 gives x ∈ 𝔸 ∧ x = 3 ∧ pred.
        celltype three = b.num(3);
        celltype s = b.syn(U"s", three);
        pairtype n5 = normdec5(s, old, s);
        celltype q = pair_right(n5);
        ASSERT_TRUE(isand(q));
        expectmember(logpred_pred1(q), decterm(pair_left(n5)), s);
        celltype rest = logpred_pred2(q);
        ASSERT_TRUE(isand(rest));
        celltype eq = logpred_pred1(rest);
        EXPECT_EQ(refterm_dec(relpred_rel(eq)), equalsdec);
        EXPECT_EQ(refterm_dec(operand(eq, 0)), s);
        EXPECT_EQ(operand(eq, 1), three);
        EXPECT_EQ(logpred_pred2(rest), old);
        EXPECT_EQ(decsyn(pair_left(n5)), FALSEBOOLE);
    });
    EXPECT_EQ(fatalline([] {
                  builder b;
                  b.prelude();
                  normdec(mkincldec(mktyte(b.ref(b.nat))), mktruepred(), bottom);
              }),
              testsupport::ejected("incldec in normdec"));
}

// T's text of the inclusion fixture, its inclusion typed as localisation
// leaves it: ℙ of the schema type of the text's local copies of S's a, b.
celltype ttextof(builder &b) {
    std::vector<celltype> ps = fixtures[1].build(b);   // T == [S; c : ℕ | θS = θS]
    celltype ttext = schterm_sch(decterm(consdecls_fore(textsch_decls(axidef_sch(ps[1])))));
    celltype theta = operand(textsch_pred(ttext), 0);
    celltype incl = consdecls_fore(textsch_decls(ttext));
    settytetype(incldec_tyte(incl), mkpstype(mkschematype(mkschemasig(thetaterm_decs(theta)))));
    return ttext;
}

TEST(NormForms, SchemaTextWithAnInclusion) {
    inheap([] {
        builder b;
        b.prelude();
        celltype ttext = ttextof(b);
        snapshot before(ttext);
        celltype n = normsch(ttext);
        EXPECT_TRUE(before.unchanged());
        celltype incl = consdecls_fore(textsch_decls(ttext));
        celltype nincl = consdecls_fore(textsch_decls(n));
        EXPECT_NE(nincl, incl);
        EXPECT_EQ(decterm(nincl), decterm(incl));
        celltype nc = consdecls_fore(consdecls_rear(textsch_decls(n)));
        ASSERT_EQ(kindof(doordecval(nc)), con::instdec);
        listtype comps = sigdecs(sch_sig(n));   // a, b (local), c
        ASSERT_EQ(length(comps), 3u);
        // c's conjunct first (walked last), then S's schema predicate, then
        // the text's own predicate, every reference rebound to the new text.
        celltype p = textsch_pred(n);
        ASSERT_TRUE(isand(p));
        expectmember(logpred_pred1(p), decterm(consdecls_fore(consdecls_rear(textsch_decls(ttext)))), item(3, comps));
        celltype rest = logpred_pred2(p);
        ASSERT_TRUE(isand(rest));
        celltype sp = logpred_pred1(rest);
        ASSERT_EQ(kindof(sp), con::termpred);
        EXPECT_TRUE(equallists(termpred_decs(sp), list({item(1, comps), item(2, comps)}))) << dump(termpred_decs(sp));
        celltype theta = operand(logpred_pred2(rest), 0);
        EXPECT_EQ(conslist_head(thetaterm_decs(theta)), item(1, comps));
        // normsch3 keeps the inclusion without a predicate.
        celltype t3 = normsch3(ttext);
        EXPECT_EQ(decterm(consdecls_fore(trip_first(t3))), decterm(incl));
        ASSERT_TRUE(isand(trip_second(t3)));
        EXPECT_EQ(kindof(logpred_pred2(trip_second(t3))), con::relpred);
        EXPECT_EQ(length(trip_third(t3)), 3u);
    });
}

TEST(NormForms, TwoTextsMerged) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        celltype x1 = b.var(U"x", b.ref(b.nat));
        b.enter({x1});
        celltype s = builder::text({x1}, b.rel(b.lt, b.ref(U"x"), b.num(1)));
        b.leave(1);
        celltype x2 = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", typetoterm(b.given()));
        b.enter({x2, y});
        celltype t = builder::text({x2, y}, b.rel(b.lt, b.ref(U"y"), b.ref(U"x")));
        b.leave(2);
        pairtype m = norm2schs(s, t);
        // x of both with equal set terms is s's x, unchanged; y over its
        // carrier stays.  t's reference to its x now denotes s's.
        EXPECT_TRUE(equallists(pair_left(m), list({x1, y})));
        celltype both = pair_right(m);
        ASSERT_TRUE(isand(both));
        EXPECT_EQ(refterm_dec(operand(logpred_pred2(both), 1)), x1);
        EXPECT_EQ(refterm_dec(operand(logpred_pred1(both), 0)), x1);
    });
}

TEST(NormForms, OnePointAndThetaConjuncts) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        celltype x = xy[0];
        b.enter(xy);
        celltype y1 = b.rel(equalsdec, b.ref(U"y"), b.num(1));
        celltype e = b.app(b.plus, b.ref(U"y"), b.num(1));
        celltype xe = b.rel(equalsdec, b.ref(U"x"), e);
        celltype ex = b.rel(equalsdec, e, b.ref(U"x"));
        celltype loop = b.rel(equalsdec, b.ref(U"x"), b.app(b.plus, b.ref(U"x"), b.num(1)));
        celltype lt = b.rel(b.lt, b.ref(U"x"), b.num(1));
        b.leave(2);
        pairtype found = findconj(x, list({y1, xe}));
        EXPECT_EQ(pair_left(found), xe);
        EXPECT_EQ(pair_right(found), e);
        EXPECT_EQ(pair_right(findconj(x, list({lt, ex}))), e);
        EXPECT_EQ(findconj(x, list({loop})), bottom);
        EXPECT_EQ(findconj(x, list({lt, y1})), bottom);
    });
    inheap([] {
        builder b;
        b.prelude();
        celltype ttext = ttextof(b);
        celltype incl = consdecls_fore(textsch_decls(ttext));
        celltype eq = textsch_pred(ttext);   // θS = θS: both sides bind S
        EXPECT_EQ(findthetaconj(incl, list({eq})), bottom);
        celltype covering = operand(eq, 0);
        celltype other = mkthetaterm(thetaterm_term(covering), nil);
        setthetatermdecs(other, nil);
        celltype one = mkrelpred(relpred_rel(eq), builder::tuple({other, covering}), relpred_fix(eq));
        celltype t = findthetaconj(incl, list({eq, one}));
        ASSERT_NE(t, bottom);
        EXPECT_EQ(trip_first(t), one);
        EXPECT_EQ(trip_second(t), other);
        EXPECT_EQ(trip_third(t), covering);
    });
}

}  // namespace
