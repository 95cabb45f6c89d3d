// Unification and the application of unifiers: the order of bindings, the
// occurs check, bindings reached through other bindings, set extensions in
// order, concealed terms, type variables of generic rules (bound ones seen
// through, unbound ones unequal), application sharing what has no
// reference and renewing binders, and the stray kinds.
#include <gtest/gtest.h>

#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// x, y : ℕ (the variables) and a, b : ℕ (not), in scope.
struct vars {
    builder b;
    celltype x, y, a, c;
    vars() {
        b.prelude();
        x = b.var(U"x", b.ref(b.nat));
        y = b.var(U"y", b.ref(b.nat));
        a = b.var(U"a", b.ref(b.nat));
        c = b.var(U"c", b.ref(b.nat));
        b.enter({x, y, a, c});
    }
    listtype xy() const { return list({x, y}); }
    celltype plus(celltype l, celltype r) { return b.app(b.plus, l, r); }
};

TEST(Unify, BindingsComeInTheOrderFound) {
    inheap([] {
        vars v;
        // x + 1 with 2 + y: x ↦ 2, then y ↦ 1 in front.
        celltype two = v.b.num(2), one = v.b.num(1);
        celltype m = uzterm(v.plus(v.b.ref(U"x"), one), v.plus(two, v.b.ref(U"y")), v.xy(), nil, nil);
        ASSERT_NE(m, bottom);
        ASSERT_EQ(length(m), 2u);
        EXPECT_EQ(pair_left(item(1, m)), v.y);
        EXPECT_EQ(pair_right(item(1, m)), one);
        EXPECT_EQ(pair_left(item(2, m)), v.x);
        EXPECT_EQ(pair_right(item(2, m)), two);
        // x with x: the unifier unchanged; x with x + 1: the occurs check.
        EXPECT_EQ(uzterm(v.b.ref(U"x"), v.b.ref(U"x"), v.xy(), nil, nil), nil);
        EXPECT_EQ(uzterm(v.b.ref(U"x"), v.plus(v.b.ref(U"x"), one), v.xy(), nil, nil), bottom);
        // x with y where y ↦ 3: x ↦ 3, through y's binding.
        celltype three = v.b.num(3);
        listtype ybound = list({mkpair(v.y, three)});
        celltype m2 = uzterm(v.b.ref(U"x"), v.b.ref(U"y"), v.xy(), nil, ybound);
        ASSERT_NE(m2, bottom);
        EXPECT_EQ(pair_left(conslist_head(m2)), v.x);
        EXPECT_EQ(pair_right(conslist_head(m2)), three);
        // {a, c} with {c, a}: elements in order; {a, c} with itself unifies.
        auto set = [&](celltype p, celltype q) {
            celltype s = mksetterm(builder::terms({p, q}));
            settermtype(s, mkpstype(term_type(p)));
            return s;
        };
        EXPECT_EQ(uzterm(set(v.b.ref(U"a"), v.b.ref(U"c")), set(v.b.ref(U"c"), v.b.ref(U"a")), v.xy(), nil, nil),
                  bottom);
        EXPECT_EQ(uzterm(set(v.b.ref(U"a"), v.b.ref(U"c")), set(v.b.ref(U"a"), v.b.ref(U"c")), v.xy(), nil, nil), nil);
        // Concealed terms of one type unify whatever they hold.
        celltype h1 = mkhushterm(v.b.ref(U"a")), h2 = mkhushterm(one);
        settermtype(h1, v.b.given());
        settermtype(h2, v.b.given());
        EXPECT_EQ(uzterm(h1, h2, nil, nil, nil), nil);
    });
}

// Application follows bindings: x ↦ y + 1 and y ↦ 2 make x the term 2 + 1;
// a number comes back itself, a reference new even when nothing is bound.
TEST(Unify, ApplicationFollowsBindingsAndRenewsReferences) {
    inheap([] {
        vars v;
        celltype two = v.b.num(2);
        listtype m = list({mkpair(v.y, two), mkpair(v.x, v.plus(v.b.ref(U"y"), v.b.num(1)))});
        celltype r = puterm(v.b.ref(U"x"), m);
        EXPECT_TRUE(eqterm(r, v.plus(two, v.b.num(1)), nil));
        EXPECT_EQ(consterms_fore(tupleterm_terms(appterm_arg(r))), two);
        EXPECT_EQ(puterm(two, m), two);
        celltype a = v.b.ref(U"a");
        celltype ra = puterm(a, nil);
        EXPECT_NE(ra, a);
        EXPECT_EQ(refterm_dec(ra), v.a);
        EXPECT_EQ(refterm_name(ra), refterm_name(a));
        EXPECT_EQ(term_type(ra), term_type(a));
        // A set of numbers has no reference: the same cell.
        celltype s = mksetterm(builder::terms({v.b.num(1), two}));
        settermtype(s, mkpstype(v.b.given()));
        EXPECT_EQ(puterm(s, m), s);
        // Unification then application gives equal terms on both sides.
        celltype t1 = v.plus(v.b.ref(U"x"), v.b.num(1)), t2 = v.plus(v.b.num(2), v.b.ref(U"y"));
        celltype u = uzterm(t1, t2, v.xy(), nil, nil);
        EXPECT_TRUE(eqterm(puterm(t1, u), puterm(t2, u), nil));
    });
}

// The empty unifier applied to {z : ℕ | z < a • z}: a new, localised text
// of a new declaration, the constraint and the body referring to it.
TEST(Unify, ApplicationRenewsABinderWhoseDeclarationsChange) {
    inheap([] {
        vars v;
        celltype z = v.b.var(U"z", v.b.ref(v.b.nat));
        v.b.enter({z});
        celltype text = builder::text({z}, v.b.rel(v.b.lt, v.b.ref(U"z"), v.b.ref(U"a")));
        celltype comp = mkcompterm(text, v.b.ref(U"z"));
        settermtype(comp, mkpstype(v.b.given()));
        celltype r = puterm(comp, nil);
        ASSERT_NE(r, comp);
        celltype ntext = compterm_sch(r);
        ASSERT_NE(ntext, text);
        celltype nz = fore(textsch_decls(ntext), 0);
        EXPECT_NE(nz, z);
        EXPECT_EQ(deckind(nz), con::vardec);
        EXPECT_EQ(conslist_head(sigdecs(sch_sig(ntext))), nz);
        EXPECT_EQ(refterm_dec(compterm_term(r)), nz);
        EXPECT_EQ(refterm_dec(argument(textsch_pred(ntext), 0)), nz);
        EXPECT_EQ(refterm_dec(argument(textsch_pred(text), 0)), z) << "the source untouched";
        EXPECT_TRUE(eqterm(comp, r, nil));
    });
}

// A generic rule's variable has a type variable bound to its generic
// parameter X: the parameter is seen through the binding and bound to the
// carrier of the subject's type.  Two unbound type variables do not unify,
// and end nothing.
TEST(Unify, TypeVariablesOfAGenericRule) {
    inheap([] {
        vars v;
        celltype X = v.b.generic(U"X");
        celltype bound = mkvartype();
        setvartypetype(bound, mkgentype(X));
        celltype w = v.b.var(U"w", v.b.ref(X));
        celltype wref = v.b.ref(w, bound);
        celltype three = v.b.num(3);
        celltype m = uzterm(wref, three, list({X, w}), nil, nil);
        ASSERT_NE(m, bottom);
        ASSERT_EQ(length(m), 2u);
        EXPECT_EQ(pair_left(item(1, m)), w);
        EXPECT_EQ(pair_right(item(1, m)), three);
        EXPECT_EQ(pair_left(item(2, m)), X);
        celltype carrier = pair_right(item(2, m));
        EXPECT_TRUE(equaltypes(term_type(carrier), mkpstype(v.b.given())));
        celltype p = v.b.ref(v.a, mkvartype()), q = v.b.ref(v.c, mkvartype());
        EXPECT_EQ(uzterm(p, q, nil, nil, nil), bottom);
        EXPECT_EQ(uzterm(p, v.b.ref(v.a, term_type(p)), nil, nil, nil), nil);
    });
}

// A joker form, typed so that the types unify.
celltype wild() {
    celltype t = mkwildterm();
    settermtype(t, mkgiventype(bottom));
    return t;
}

TEST(Unify, StrayKindsAreFatal) {
    expectstray({
        {"uzterm", [] { uzterm(wild(), wild(), nil, nil, nil); }},
        {"uzpred", [] { uzpred(mkwildpred(), mkwildpred(), nil, nil, nil); }},
        {"puterm", [] { puterm(wild(), nil); }},
        {"octerm", [] { octerm(mkwildterm(), nil, nil); }},
    });
}

}  // namespace
