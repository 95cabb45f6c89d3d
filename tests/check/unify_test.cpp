// Type unification and generic instances, over types built by hand: the
// occurs check, which of two variables is bound, tame and untame variables
// against abbreviations, bindings that stay after NO, schema signatures in
// order and against merges of variables (undecided until they are bound),
// and the one-way match of a generic declaration's type.
#include <gtest/gtest.h>

#include "check.h"
#include "decstest.h"

using namespace decstest;
using namespace zlibtest;

namespace {

celltype var(bool tame = true) {
    celltype v = mkvartype();
    if (!tame) setvartypetame(v, FALSEBOOLE);
    return v;
}

celltype schema(const std::vector<celltype> &components) { return mkschematype(mkschemasig(list(components))); }

// An abbreviation N == E, E of type ℙ element, and a use of it.
celltype abbreviation(const char32_t *word, celltype element) {
    celltype d = named(word, "", mkpstype(element));
    setvardecsyn(d, TRUEBOOLE);
    return d;
}

// The env of an instantiation as (parameter, type) pairs.
std::vector<std::pair<celltype, celltype>> pairs(listtype env) {
    std::vector<std::pair<celltype, celltype>> v;
    for (celltype p : items(env)) v.push_back({pair_left(p), pair_right(p)});
    return v;
}

}  // namespace

TEST(Unify, VariablesAndTheOccursCheck) {
    inheap([] {
        celltype A = givenset(U"A");
        // α against ℙ α: no binding, NO.
        celltype alpha = var();
        EXPECT_EQ(unify(alpha, mkpstype(alpha)), NO);
        EXPECT_EQ(vartype_type(alpha), bottom);
        EXPECT_EQ(unify(mkprodtype(list({A, mkpstype(alpha)})), alpha), NO);
        EXPECT_EQ(vartype_type(alpha), bottom);
        // Two unbound variables: the first is bound to the second.
        celltype beta = var(), gamma = var();
        EXPECT_EQ(unify(beta, gamma), YES);
        EXPECT_EQ(vartype_type(beta), gamma);
        EXPECT_EQ(vartype_type(gamma), bottom);
        // Bound variables are followed: β now stands for γ, and γ gets A.
        EXPECT_EQ(unify(mkpstype(A), mkpstype(beta)), YES);
        EXPECT_EQ(prune(gamma), A);
        EXPECT_EQ(unify(beta, gamma), YES);
        EXPECT_EQ(unify(beta, mkpstype(A)), NO);
        // makesubst binds unless the variable occurs.
        celltype delta = var();
        EXPECT_FALSE(makesubst(delta, mkprodtype(list({A, delta}))));
        EXPECT_EQ(vartype_type(delta), bottom);
        EXPECT_TRUE(makesubst(delta, A));
        EXPECT_EQ(vartype_type(delta), A);
        EXPECT_TRUE(occursintype(alpha, schema({named(U"x", "", mkpstype(alpha))})));
        EXPECT_FALSE(occursintype(alpha, schema({named(U"x", "", A)})));
    });
}

TEST(Unify, TameAndUntameVariablesAgainstAnAbbreviation) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype N = abbreviation(U"N", mkpstype(A));   // N == ℙ A, a type ℙ ℙ A
        celltype use = mkabbrtype(N, nil);               // the type ℙ A named N
        celltype tame = var(true), untame = var(false);
        EXPECT_EQ(unify(tame, use), YES);
        EXPECT_EQ(vartype_type(tame), use);
        // The roles exchanged: the variable on the right is bound all the same.
        EXPECT_EQ(unify(mkpstype(use), mkpstype(untame)), YES);
        celltype bound = vartype_type(untame);
        EXPECT_FALSE(eatype(bound));
        EXPECT_TRUE(equal(bound, mkpstype(A)));
        // An abbreviation against its expansion, either way round, and
        // against a type it does not name.
        EXPECT_EQ(unify(use, mkpstype(A)), YES);
        EXPECT_EQ(unify(mkpstype(A), use), YES);
        EXPECT_EQ(unify(use, A), NO);
        // Same abbreviation: the actuals pairwise.
        celltype X = mkgendec(builder::name(U"X"));
        celltype S = abbreviation(U"S", mkgentype(X));
        setvardecgens(S, list({X}));
        generify(list({X}));
        celltype alpha = var();
        EXPECT_EQ(unify(mkabbrtype(S, list({mkpair(X, alpha)})), mkabbrtype(S, list({mkpair(X, A)}))), YES);
        EXPECT_EQ(vartype_type(alpha), A);
        EXPECT_EQ(unify(mkabbrtype(S, list({mkpair(X, A)})), mkabbrtype(S, list({mkpair(X, mkpstype(A))}))), NO);
    });
}

TEST(Unify, ProductsAndGivenTypes) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        EXPECT_EQ(unify(A, A), YES);
        EXPECT_EQ(unify(A, givenset(U"A")), NO);   // another declaration of the same word
        EXPECT_EQ(unify(A, mkpstype(A)), NO);
        celltype X = mkgendec(builder::name(U"X"));
        EXPECT_EQ(unify(mkgentype(X), mkgentype(X)), YES);
        EXPECT_EQ(unify(mkgentype(X), mkgentype(mkgendec(builder::name(U"X")))), NO);
        // Different lengths: NO, and the binding the common part made stays.
        celltype alpha = var();
        EXPECT_EQ(unify(prod2(alpha, A), mkprodtype(list({B, A, A}))), NO);
        EXPECT_EQ(vartype_type(alpha), B);
        // The first NO ends the walk: what follows it is not bound.
        celltype beta = var();
        EXPECT_EQ(unify(mkprodtype(list({A, A, beta})), mkprodtype(list({A, B, A}))), NO);
        EXPECT_EQ(vartype_type(beta), bottom);
        EXPECT_EQ(unify(prod2(beta, mkpstype(beta)), prod2(A, mkpstype(A))), YES);
    });
}

TEST(Unify, SchemaTypesComponentwiseInOrder) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype alpha = var(), beta = var();
        celltype s = schema({named(U"a", "", alpha), named(U"b", "", B)});
        celltype t = schema({named(U"a", "", A), named(U"b", "", beta)});
        EXPECT_EQ(unify(s, t), YES);
        EXPECT_EQ(vartype_type(alpha), A);
        EXPECT_EQ(vartype_type(beta), B);
        // The same names in another order, other names, or more of them: NO.
        struct mismatch {
            const char *what;
            std::vector<celltype> left, right;
        };
        std::vector<mismatch> cases = {
            {"order", {named(U"a", "", A), named(U"b", "", A)}, {named(U"b", "", A), named(U"a", "", A)}},
            {"names", {named(U"a", "", A)}, {named(U"a", "'", A)}},
            {"types", {named(U"a", "", A)}, {named(U"a", "", B)}},
            {"length", {named(U"a", "", A)}, {named(U"a", "", A), named(U"b", "", A)}},
        };
        for (const mismatch &c : cases) EXPECT_EQ(unify(schema(c.left), schema(c.right)), NO) << c.what;
    });
}

TEST(Unify, SignatureVariablesAndMerges) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        // An unbound signature variable is bound to the other side, unless
        // it occurs in it.
        celltype sigma = mkvarsig(), tau = mkvarsig();
        celltype ab = mkschemasig(list({named(U"a", "", A), named(U"b", "", B)}));
        EXPECT_EQ(unifysigs(sigma, ab), YES);
        EXPECT_EQ(varsig_sig(sigma), ab);
        EXPECT_EQ(unifysigs(tau, mkmergesig(tau, mkvarsig())), NO);
        EXPECT_EQ(varsig_sig(tau), bottom);
        EXPECT_TRUE(occursinsig(tau, mkoversig(ab, mkmergesig(mkvarsig(), tau))));
        EXPECT_FALSE(occursinsig(tau, ab));
        // A schema signature against a merge of unbound variables cannot be
        // decided; once they are bound the same call decides.
        celltype s1 = mkvarsig(), s2 = mkvarsig();
        celltype merge = mkmergesig(s1, s2);
        EXPECT_EQ(unifysigs(ab, merge), MAYBE);
        EXPECT_EQ(varsig_sig(s1), bottom);
        setvarsigsig(s1, mkschemasig(list({named(U"a", "", A)})));
        setvarsigsig(s2, mkschemasig(list({named(U"b", "", B)})));
        EXPECT_EQ(unifysigs(ab, merge), YES);
        celltype s3 = mkvarsig(), s4 = mkvarsig();
        celltype other = mkmergesig(s3, s4);
        EXPECT_EQ(unifysigs(ab, other), MAYBE);
        setvarsigsig(s3, mkschemasig(list({named(U"a", "", B)})));
        setvarsigsig(s4, mkschemasig(list({named(U"b", "", B)})));
        EXPECT_EQ(unifysigs(ab, other), NO);
        // Merges with an equal part: the other parts are unified.
        celltype shared = mkvarsig(), left = mkvarsig(), right = mkvarsig();
        EXPECT_EQ(unifysigs(mkmergesig(shared, left), mkmergesig(shared, right)), YES);
        EXPECT_EQ(prunesig(left) == right || prunesig(right) == left, true);
        EXPECT_EQ(unifysigs(mkmergesig(mkvarsig(), mkvarsig()), mkmergesig(mkvarsig(), mkvarsig())), MAYBE);
        // Generic signatures: the same parameter or not.
        celltype X = mkgendec(builder::name(U"X")), Y = mkgendec(builder::name(U"Y"));
        EXPECT_EQ(unifysigs(mkgensig(X), mkgensig(X)), YES);
        EXPECT_EQ(unifysigs(mkgensig(X), mkgensig(Y)), NO);
        EXPECT_EQ(unifysigs(mkgensig(X), ab), MAYBE);
    });
}

// A component whose type is still undecided leaves the schema types
// undecided, not equal: [x : ⟨[a : A]⟩] against [x : ⟨merge of σ1, σ2⟩].
TEST(Unify, UndecidedComponentLeavesTheSchemaUndecided) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype inner = mkschematype(mkschemasig(list({named(U"a", "", A)})));
        celltype s1 = mkvarsig(), s2 = mkvarsig();
        celltype open = mkschematype(mkmergesig(s1, s2));
        celltype alpha = var();
        celltype left = schema({named(U"x", "", inner), named(U"y", "", alpha)});
        celltype right = schema({named(U"x", "", open), named(U"y", "", B)});
        EXPECT_EQ(unify(left, right), MAYBE);
        EXPECT_EQ(vartype_type(alpha), B);   // the agreeing pairs are still unified
        EXPECT_EQ(unify(mkpstype(left), mkpstype(right)), MAYBE);
        EXPECT_EQ(unify(prod2(left, A), prod2(right, A)), MAYBE);
        // A NO elsewhere wins over the undecided pair.
        celltype wrong = schema({named(U"x", "", open), named(U"y", "", mkpstype(B))});
        EXPECT_EQ(unify(left, wrong), NO);
    });
}

TEST(Instances, OneWayMatchOfAGenericType) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype X = mkgendec(builder::name(U"X")), Y = mkgendec(builder::name(U"Y"));
        celltype x = mkgentype(X);
        // X × X against A × B: X is A, B is not compared.
        auto env = pairs(instances(prod2(x, x), prod2(A, B), nil));
        ASSERT_EQ(env.size(), 1u);
        EXPECT_EQ(env[0], std::make_pair(X, A));
        // Variables on the instance side are followed; the env is threaded
        // and a shorter product stops the walk.
        celltype alpha = var();
        setvartypetype(alpha, mkpstype(B));
        env = pairs(instances(mkpstype(mkprodtype(list({x, mkgentype(Y), A}))), mkpstype(prod2(A, alpha)), nil));
        ASSERT_EQ(env.size(), 2u);
        EXPECT_EQ(env[0].first, Y);
        EXPECT_TRUE(equal(prune(env[0].second), mkpstype(B)));
        EXPECT_EQ(env[1], std::make_pair(X, A));
        // Shapes that differ; given types are not compared.
        EXPECT_EQ(instances(mkpstype(x), A, nil), bottom);
        EXPECT_EQ(instances(prod2(x, mkpstype(x)), prod2(A, B), nil), bottom);
        EXPECT_EQ(instances(A, B, nil), nil);
        // An abbreviation is unfolded on either side.
        celltype N = abbreviation(U"N", mkpstype(A));
        env = pairs(instances(mkpstype(x), mkabbrtype(N, nil), nil));
        ASSERT_EQ(env.size(), 1u);
        EXPECT_EQ(env[0].second, A);
        // Schema types: component types in order, names not compared.
        env = pairs(instances(schema({named(U"a", "", x)}), schema({named(U"b", "", B)}), nil));
        ASSERT_EQ(env.size(), 1u);
        EXPECT_EQ(env[0], std::make_pair(X, B));
    });
}

TEST(Instances, GenericSignatures) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype P = mkgendec(builder::name(U"P")), Q = mkgendec(builder::name(U"Q"));
        celltype ab = mkschemasig(list({named(U"a", "", A)}));
        // A generic signature takes the instance signature, once.
        listtype env = siginstances(mkgensig(P), ab, nil);
        ASSERT_EQ(pairs(env).size(), 1u);
        EXPECT_EQ(pairs(env)[0], std::make_pair(P, ab));
        EXPECT_EQ(siginstances(mkgensig(P), mkschemasig(nil), env), env);
        EXPECT_EQ(siginstances(ab, mkgensig(P), nil), bottom);
        // insig replaces the generic signatures the env binds, keeping cells
        // that do not change.
        celltype gq = mkgensig(Q), gp = mkgensig(P);
        celltype m = mkmergesig(gq, mkoversig(gq, gq));
        EXPECT_EQ(insig(m, env), m);
        celltype replaced = insig(mkmergesig(gq, mkoversig(gp, gq)), env);
        EXPECT_EQ(mergesig_sig1(replaced), gq);
        EXPECT_EQ(oversig_sig1(mergesig_sig2(replaced)), ab);
        celltype bound = mkvarsig();
        setvarsigsig(bound, gp);
        EXPECT_EQ(insig(bound, env), ab);
        // A long chain of merges is rebuilt without recursion.
        celltype chain = gp;
        for (int i = 0; i < 100000; i++) chain = mkmergesig(chain, gq);
        celltype out = insig(chain, env);
        for (int i = 0; i < 100000; i++) out = mergesig_sig1(out);
        EXPECT_EQ(out, ab);
    });
}

TEST(Unify, StrayKindsEndTheRun) {
    expectstray({
        {"unify", [] { unify(mkjoktype(builder::name(U"J")), mkjoktype(builder::name(U"K"))); }},
        {"occursintype", [] { occursintype(mkvartype(), mkpstype(mkwildtype())); }},
        {"unifysigs", [] { unifysigs(mkoversig(mkvarsig(), mkvarsig()), mkoversig(mkvarsig(), mkvarsig())); }},
        {"instances", [] { instances(mkvartype(), mkvartype(), nil); }},
    });
}
