// Instantiation: substitutes shared by identity and their joker lists,
// binders renewed as instance declarations (their neighbours' shared type
// term, the references of their scope, the source untouched), the
// relation's template recomputed, chains kept, literals shared, types
// instantiated through the type environment, and the stray kinds.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// The substitution of the term for the declaration.
listtype substitution(celltype dec, celltype term) { return list({mkpair(dec, mktermzed(bottom, term))}); }

// x + x with x ↦ 3: both operands are the one number cell, which takes the
// joker list of the reference handled last; the sum's type is the source
// type instantiated.
TEST(Instantiate, ASubstituteIsSharedAndTakesTheJokersOfTheLastReference) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype left = b.ref(U"x"), right = b.ref(U"x");
        celltype J1 = b.generic(U"J"), J2 = b.generic(U"K");
        celltype j1 = list({J1}), j2 = list({J2});
        settermjoks(left, j1);
        settermjoks(right, j2);
        celltype sum = b.app(b.plus, left, right);
        celltype three = b.num(3);
        celltype r = interm(sum, substitution(x, three), nil);
        celltype args = tupleterm_terms(appterm_arg(r));
        EXPECT_EQ(consterms_fore(args), three);
        EXPECT_EQ(consterms_fore(consterms_rear(args)), three);
        EXPECT_EQ(term_joks(three), j2) << "the reference handled last";
        EXPECT_NE(r, sum);
        EXPECT_NE(appterm_fun(r), appterm_fun(sum));
        EXPECT_EQ(refterm_name(appterm_fun(r)), refterm_name(appterm_fun(sum)));
        EXPECT_EQ(refterm_dec(appterm_fun(r)), b.plus);
        EXPECT_EQ(appterm_fix(r), appterm_fix(sum));
        EXPECT_TRUE(equaltypes(term_type(r), term_type(sum)));
    });
}

class InstantiateBinders : public ::testing::TestWithParam<int> {};

// A substitution of a declaration that does not occur gives the source's
// shape with every binder renewed: equal under the binders'
// correspondence, the scope referring to the renewals, the source
// unchanged, the new declarations instances of the old ones in order.
TEST_P(InstantiateBinders, NothingToSubstituteRenewsEveryBinder) {
    inheap([] {
        builder b;
        b.prelude();
        celltype g = fixtures[0].build(b)[0];
        celltype hyp = conslist_head(hyp_schs(thmdef_hyp(g)));
        celltype concl = conslist_head(thmdef_preds(g));
        celltype unused = b.var(U"u", b.ref(b.nat));
        listtype env = substitution(unused, b.num(1));
        snapshot s(g);
        if (GetParam() == 0) {
            celltype r = inpred(concl, env, nil);
            EXPECT_TRUE(eqpred(concl, r, nil));
            celltype z = fore(textsch_decls(qntpred_sch(r)), 0);
            EXPECT_EQ(deckind(z), con::instdec);
            EXPECT_EQ(instdec_dec(z), fore(textsch_decls(qntpred_sch(concl)), 0));
            EXPECT_EQ(decdoc(z), decdoc(instdec_dec(z)));
            // The body refers to the renewal: x < z ∧ z = y.
            celltype zref = argument(logpred_pred1(qntpred_pred(r)), 1);
            EXPECT_EQ(refterm_dec(zref), z);
            EXPECT_EQ(conslist_head(sigdecs(sch_sig(qntpred_sch(r)))), z);
        } else {
            // [x, y : ℕ | x < y < 10]: one new type term for both, the
            // chain's middle operand shared again, and the component pairs.
            celltype p = insch(hyp, env, nil);
            celltype text = pair_left(p), decls = textsch_decls(text);
            EXPECT_EQ(dectyte(fore(decls, 0)), dectyte(fore(decls, 1)));
            EXPECT_NE(dectyte(fore(decls, 0)), dectyte(fore(textsch_decls(hyp), 0)));
            celltype chain = textsch_pred(text);
            EXPECT_EQ(argument(logpred_pred1(chain), 1), argument(logpred_pred2(chain), 0));
            EXPECT_TRUE(chainableconjuncts(logpred_pred1(chain), logpred_pred2(chain)));
            std::vector<celltype> pairs = elements(pair_right(p));
            ASSERT_EQ(pairs.size(), 2u);
            EXPECT_EQ(pair_left(pairs[0]), fore(textsch_decls(hyp), 0));
            EXPECT_EQ(pair_right(pairs[0]), fore(decls, 0));
            EXPECT_EQ(refterm_dec(argument(logpred_pred1(chain), 0)), fore(decls, 0));
            EXPECT_NE(eqsch(hyp, text, nil), bottom);
        }
        EXPECT_TRUE(s.unchanged());
    });
}

INSTANTIATE_TEST_SUITE_P(All, InstantiateBinders, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &i) { return i.param == 0 ? "qnt" : "text"; });

// [S; c : ℕ | θS = θS]: the inclusion renewed in the error document, the
// text localised again, the components of its θ terms those of the new
// signature; the empty unifier remakes it too.
TEST(Instantiate, AnInclusionAndItsThetaTerms) {
    inheap([] {
        builder b;
        b.prelude();
        celltype tdef = fixtures[1].build(b)[1];
        celltype T = fore(textsch_decls(axidef_sch(tdef)), 0);
        celltype text = schterm_sch(decterm(T));
        snapshot s(text);
        celltype made = pair_left(insch(text, nil, nil));
        celltype incl = fore(textsch_decls(made), 0);
        ASSERT_EQ(deckind(incl), con::incldec);
        EXPECT_NE(incl, fore(textsch_decls(text), 0));
        EXPECT_EQ(incldec_doc(incl), errordoc);
        listtype components = sigdecs(sch_sig(made));
        EXPECT_EQ(length(components), 3u);
        EXPECT_TRUE(eqsig(sigdecs(sch_sig(text)), components, zip(sigdecs(sch_sig(text)), components)));
        celltype theta = argument(textsch_pred(made), 0);
        for (listtype l = thetaterm_decs(theta); l != nil; l = conslist_tail(l))
            EXPECT_TRUE(member(conslist_head(l), components)) << "a component of the new text";
        // The application of the empty unifier remakes it the same way.
        celltype applied = puterm(decterm(T), nil);
        EXPECT_NE(schterm_sch(applied), text);
        EXPECT_TRUE(eqterm(applied, decterm(T), nil));
        EXPECT_TRUE(s.unchanged());
    });
}

// In ∃ y : ℕ | y = x • y < x with x ↦ 3 the body and the constraint refer to
// y's renewal and hold the number where x stood.
TEST(Instantiate, TheScopeOfARenewedBinderReferstoTheRenewal) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype y = b.var(U"y", b.ref(b.nat));
        b.enter({y});
        celltype ex = b.exists(b.text({y}, b.rel(equalsdec, b.ref(U"y"), b.ref(U"x"))), b.rel(b.lt, b.ref(U"y"), b.ref(U"x")));
        celltype three = b.num(3);
        celltype r = inpred(ex, substitution(x, three), nil);
        celltype ny = fore(textsch_decls(qntpred_sch(r)), 0);
        EXPECT_EQ(instdec_dec(ny), y);
        celltype constraint = textsch_pred(qntpred_sch(r)), bodyp = qntpred_pred(r);
        EXPECT_EQ(refterm_dec(argument(constraint, 0)), ny);
        EXPECT_EQ(argument(constraint, 1), three);
        EXPECT_EQ(refterm_dec(argument(bodyp, 0)), ny);
        EXPECT_EQ(argument(bodyp, 1), three);
        EXPECT_EQ(relpred_fix(bodyp), relpred_fix(qntpred_pred(ex)));
        EXPECT_EQ(refterm_dec(argument(qntpred_pred(ex), 0)), y) << "the source untouched";
    });
}

// A relation replaced by a term that is no reference to a relation loses
// its template; the literal predicates and numbers come back themselves.
TEST(Instantiate, RelationsLiteralsAndTypes) {
    inheap([] {
        builder b;
        b.prelude();
        celltype R = b.var(U"R", b.power(b.ref(b.nat)));
        b.enter({R});
        celltype lt = b.rel(b.lt, b.num(1), b.num(2));
        celltype other = b.ref(U"R");
        celltype ltdec = refterm_dec(relpred_rel(lt));
        celltype r = inpred(lt, substitution(ltdec, other), nil);
        EXPECT_EQ(relpred_rel(r), other);
        EXPECT_EQ(relpred_fix(r), bottom);
        EXPECT_NE(relpred_fix(lt), bottom);
        EXPECT_EQ(argument(r, 0), argument(lt, 0));
        celltype t = mktruepred(), f = mkfalsepred(), nl = mknlpred(bottom);
        for (celltype p : {t, f, nl}) EXPECT_EQ(inpred(p, nil, nil), p);
        // A generic parameter's type instantiated through the type
        // environment: a reference of type X becomes one of type 𝔸.
        celltype X = b.generic(U"X");
        generify(list({X}));
        celltype v = b.var(U"v", b.ref(X));
        celltype vref = b.ref(v);
        ASSERT_EQ(kindof(prune(term_type(vref))), con::gentype);
        celltype made = interm(vref, nil, list({mkpair(X, b.given())}));
        EXPECT_NE(made, vref);
        EXPECT_EQ(kindof(term_type(made)), con::giventype);
        EXPECT_EQ(refterm_dec(made), v);
    });
}

// Joker forms and other kinds instantiation does not take end the run with
// the function's name.
TEST(Instantiate, StrayKindsAreFatal) {
    expectstray({
        {"interm", [] { interm(mkwildterm(), nil, nil); }},
        {"inpred", [] { inpred(mkwildpred(), nil, nil); }},
        {"insch", [] { insch(mkwildsch(), nil, nil); }},
        {"interms", [] { interms(mkwildterms(), nil, nil); }},
        {"indecls", [] { indecls(mkwilddecls(), nil, nil); }},
        {"inname", [] { inname(mkwildname(), nil, nil); }},
    });
}

}  // namespace
