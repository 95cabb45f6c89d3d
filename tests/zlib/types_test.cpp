// Types: equality across abbreviations and generic instances, expansion once
// at the top, one level everywhere and completely, the tests of unresolved
// parts (whose answer 1 means "not yet"), the characteristic type, and the
// small value equalities.
#include <gtest/gtest.h>

#include "decstest.h"
#include "univ.h"

using namespace decstest;
using namespace zlibtest;

namespace {

// An abbreviation N[params] == E, E of type ℙ element: a declaration whose
// declared type is ℙ element.
celltype abbreviation(const char32_t *word, celltype element, const std::vector<celltype> &params = {}) {
    celltype d = named(word, "", mkpstype(element));
    setvardecsyn(d, TRUEBOOLE);
    setvardecgens(d, list(params));
    generify(list(params));
    return d;
}

celltype use(celltype abbr, const std::vector<celltype> &env = {}) { return mkabbrtype(abbr, list(env)); }

TEST(Equaltypes, AcrossAbbreviationsAndInstances) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype N = abbreviation(U"N", mkpstype(A));
        EXPECT_TRUE(equaltypes(use(N), mkpstype(A)));
        EXPECT_TRUE(equaltypes(mkpstype(A), use(N)));
        EXPECT_FALSE(equaltypes(use(N), A));
        // A generic abbreviation Seq[X] == ℙ X against its instance.
        celltype X = mkgendec(builder::name(U"X"));
        celltype Seq = abbreviation(U"Seq", mkpstype(mkgentype(X)), {X});
        celltype seqA = use(Seq, {mkpair(X, A)});
        EXPECT_TRUE(equaltypes(seqA, mkpstype(A)));
        EXPECT_FALSE(equaltypes(seqA, use(Seq, {mkpair(X, B)})));
        // A generic type against its instance: X is not A, its instance is.
        celltype generic = mkpstype(prod2(mkgentype(X), A));
        EXPECT_FALSE(equaltypes(generic, mkpstype(prod2(A, A))));
        EXPECT_TRUE(equaltypes(fresh(generic, list({mkpair(X, A)})), mkpstype(prod2(A, A))));
        // Bound variables are followed; unbound ones equal only themselves.
        celltype alpha = mkvartype(), beta = mkvartype();
        EXPECT_FALSE(equaltypes(alpha, beta));
        EXPECT_TRUE(equaltypes(alpha, alpha));
        setvartypetype(alpha, A);
        EXPECT_TRUE(equaltypes(alpha, A));
        // Schema types: component types in order, names not compared.
        celltype s1 = mkschematype(mkschemasig(list({named(U"a", "", A), named(U"b", "", B)})));
        celltype s2 = mkschematype(mkschemasig(list({named(U"p", "", A), named(U"q", "", B)})));
        celltype s3 = mkschematype(mkschemasig(list({named(U"a", "", B), named(U"b", "", A)})));
        EXPECT_TRUE(equaltypes(s1, s2));
        EXPECT_FALSE(equaltypes(s1, s3));
        EXPECT_FALSE(equaltypes(prod2(A, A), mkprodtype(list({A, A, A}))));
    });
    EXPECT_EQ(fatalline([] {
                  celltype j = mkjoktype(builder::name(U"J"));
                  equaltypes(j, mkjoktype(builder::name(U"K")));
              }),
              testsupport::ejected("bad abstract syntax (joktype) in equaltypes"));
}

TEST(Abbreviations, OnceAtTheTopOneLevelEverywhereAndCompletely) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype N = abbreviation(U"N", mkpstype(A));   // N == ℙ A
        celltype M = abbreviation(U"M", use(N));        // M == N
        EXPECT_TRUE(equal(expandtype(use(M)), mkpstype(A)));
        EXPECT_EQ(expandtype(A), A);
        celltype once = deepexpand(use(M));
        EXPECT_EQ(kindof(once), con::abbrtype);
        EXPECT_TRUE(eatype(once));
        // ℙ N: a new ℙ(ℙ A); a given type comes back itself.
        celltype pn = mkpstype(use(N));
        celltype d = deepexpand(pn);
        EXPECT_NE(d, pn);
        EXPECT_TRUE(equal(d, mkpstype(mkpstype(A))));
        EXPECT_EQ(deepexpand(A), A);
        EXPECT_FALSE(eatype(d));
        // Completely, through products and schema components.
        celltype deep = prod2(use(M), mkschematype(mkschemasig(list({named(U"x", "", use(M))}))));
        EXPECT_TRUE(eatype(deep));
        celltype full = fullyexpand(deep);
        EXPECT_FALSE(eatype(full));
        EXPECT_TRUE(equaltypes(full, prod2(mkpstype(A), mkschematype(mkschemasig(list({named(U"y", "", mkpstype(A))}))))));
        // A component becomes an instance with the expanded type.
        celltype comp = conslist_head(schemasig_decs(schematype_sig(conslist_head(conslist_tail(prodtype_types(full))))));
        EXPECT_EQ(kindof(doorval(comp)), con::instdec);
        EXPECT_EQ(spell(comp), "x");
        // Its type term stands for the carrier: typed ℙ of the type.
        celltype tyte = instdec_tyte(comp);
        EXPECT_TRUE(equal(term_type(tyte_term(tyte)), mkpstype(tyte_type(tyte))));
    });
}

TEST(Unresolved, OneMeansNotYet) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype X = mkgendec(builder::name(U"X"));
        celltype schema = mkschemasig(list({named(U"x", "", A)}));
        celltype free = mkvarsig(), gen = mkgensig(X);
        // isknownsig: 1 when NOT fully known; a schema signature's
        // components are not looked at.
        EXPECT_FALSE(isknownsig(schema));
        EXPECT_TRUE(isknownsig(free));
        EXPECT_TRUE(isknownsig(gen));
        EXPECT_TRUE(isknownsig(mkmergesig(schema, mkoversig(schema, free))));
        EXPECT_FALSE(isknownsig(mkschemasig(list({named(U"y", "", mkvartype())}))));
        celltype bound = mkvarsig();
        setvarsigsig(bound, schema);
        EXPECT_FALSE(isknownsig(bound));
        // isnormalised: 1 while a variable is unbound.
        celltype alpha = mkvartype();
        celltype palpha = mkpstype(alpha);
        EXPECT_TRUE(isnormalised(palpha));
        EXPECT_TRUE(isnormalsig(mkschemasig(list({named(U"y", "", palpha)}))));
        EXPECT_TRUE(isnormalised(use(abbreviation(U"N", A), {mkpair(X, alpha)})));
        setvartypetype(alpha, A);
        EXPECT_FALSE(isnormalised(palpha));
        EXPECT_FALSE(isnormalsig(schema));
        // A generic signature is unfinished for isnormalsig, not for isinstsig.
        EXPECT_TRUE(isnormalsig(gen));
        EXPECT_FALSE(isinstsig(gen));
        EXPECT_TRUE(isinstsig(free));
        EXPECT_TRUE(isinsttype(mkschematype(mkschemasig(list({named(U"z", "", mkvartype())})))));
        EXPECT_FALSE(isinsttype(mkschematype(gen)));
    });
    EXPECT_EQ(fatalline([] { isknownsig(mkpstype(givenset(U"A"))); }),
              testsupport::ejected("bad abstract syntax (pstype) in isknownsig"));
    EXPECT_EQ(fatalline([] { isnormalised(mkwildtype()); }),
              testsupport::ejected("bad abstract syntax (wildtype) in isnormalised"));
}

TEST(Charactype, OneTypeOrAProduct) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype x = named(U"x", "", A), y = named(U"y", "", B);
        EXPECT_EQ(charactype(mktextsch(builder::decls({x}), mktruepred())), A);
        celltype two = charactype(mktextsch(builder::decls({x, y}), mktruepred()));
        EXPECT_EQ(items(prodtype_types(two)), (cells{A, B}));
        EXPECT_EQ(prodtype_types(charactype(mktextsch(mknildecls(), mktruepred()))), nil);
        celltype S = inclusion(U"S", {x});
        setincldecsig(S, powersig(tyte_type(incldec_tyte(S))));
        celltype withincl = charactype(mktextsch(builder::decls({S, mkjokdec(builder::name(U"j"))}), mktruepred()));
        cells parts = items(prodtype_types(withincl));
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(schematype_sig(parts[0]), incldec_sig(S));
        EXPECT_EQ(kindof(parts[1]), con::vartype);
    });
}

TEST(Values, ConnectivesStringsAndNumbers) {
    inheap([] {
        EXPECT_TRUE(eqlog(mkandlog(ANDAND), mkandlog(ANDAND)));
        EXPECT_FALSE(eqlog(mkandlog(ANDAND), mkandlog(NLAND)));
        EXPECT_FALSE(eqlog(mkandlog(ANDAND), mkorlog()));
        EXPECT_TRUE(eqlog(mkimplog(), mkimplog()));
        auto str = [](const char *s) { return mkwsymstr(mkwsymstr(s)); };
        EXPECT_TRUE(eqstr(str("ab"), str("ab")));
        EXPECT_FALSE(eqstr(str("ab"), str("abc")));
        auto num = [](int n, int d) { return mkunivnumb(uurat(n, d)); };
        EXPECT_TRUE(eqnumb(num(1, 2), num(2, 4)));
        EXPECT_FALSE(eqnumb(num(1, 2), num(1, 3)));
    });
    EXPECT_EQ(fatalline([] { eqstr(mkwildstr(), mkwildstr()); }),
              testsupport::ejected("bad abstract syntax (wildstr) in eqstr"));
}

}  // namespace
