// Long lists and deep signatures: a signature of 100,000 declarations is
// sorted, merged, expanded, compared, decorated and instantiated without a
// C++ frame per element, and in time that grows as n log n (a quadratic
// walk would take minutes here).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "decstest.h"

using namespace decstest;
using namespace zlibtest;

namespace {

constexpr size_t N = 100000;

celltype var(size_t i, celltype type) {
    std::u32string w = U"v";
    for (char c : std::to_string(i)) w.push_back(static_cast<char32_t>(c));
    return named(w.c_str(), "", type);
}

// n declarations of type, named v0, v1, ... in a shuffled order, every
// tenth name declared twice.
cells many(celltype type, size_t n) {
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; i++) order[i] = i % 10 == 9 ? i - 1 : i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    cells ds;
    for (size_t i : order) ds.push_back(var(i, type));
    return ds;
}

// A schema signature of the names v<lo> to v<hi - 1>.
celltype names(size_t lo, size_t hi, celltype type) {
    cells ds;
    for (size_t i = lo; i < hi; i++) ds.push_back(var(i, type));
    return mkschemasig(sortdecs(list(ds)));
}

TEST(Scale, AHundredThousandDeclarations) {
    inheap([] {
        auto start = std::chrono::steady_clock::now();
        celltype A = givenset(U"A");
        cells ds = many(A, N);
        listtype all = list(ds);
        listtype sorted = sortdecs(all);
        EXPECT_EQ(length(sorted), N);
        celltype merged = mergedecs(sorted, TRUE);
        EXPECT_EQ(length(trip_first(merged)), N - N / 10);
        EXPECT_EQ(length(trip_second(merged)), N / 10);
        EXPECT_EQ(trip_third(merged), nil);
        // Two signatures of 55,000 components that share 10,000 names: the
        // components of their merge (namesakes kept, as they are not
        // neighbours), made once and then asked for again, and the canonical
        // forms of the merge and the override.
        celltype front = names(0, 55000, A), back = names(45000, N, A);
        celltype m = mkmergesig(front, back);
        EXPECT_EQ(length(sigdecs(m)), 110000u);
        EXPECT_EQ(sigdecs(m), sigdecs(m));
        celltype e = expandsig(m);
        EXPECT_EQ(length(schemasig_decs(e)), N);
        EXPECT_EQ(length(schemasig_decs(expandsig(mkoversig(front, back)))), N);
        EXPECT_EQ(length(sigdecs(mkoversig(m, back))), 110000u);
        // Types of that size: equal, expanded, renewed.
        celltype s1 = mkschematype(e), s2 = mkschematype(expandsig(mkmergesig(front, back)));
        EXPECT_TRUE(equaltypes(s1, s2));
        EXPECT_FALSE(eatype(s1));
        EXPECT_FALSE(isnormalised(s1));
        EXPECT_EQ(fresh(s1, nil), s1);
        EXPECT_EQ(length(prodtype_types(charactype(mktextsch(decs2decls(all), mktruepred())))), N);
        // The operations by name between two such lists.
        listtype fs = schemasig_decs(front), bs = schemasig_decs(back);
        EXPECT_EQ(length(subsetdecs(fs, bs)), 10000u);
        EXPECT_EQ(length(pair_left(diffdecs(fs, bs))), 45000u);
        EXPECT_TRUE(anymerges(fs, all));
        EXPECT_EQ(length(pair_left(predecs(all))), N);
        listtype primed = dcdecs(all, mknextdecor());
        EXPECT_EQ(length(uddecs(mknextdecor(), primed)), N);
        // The sequences.
        celltype decls = decs2decls(all);
        EXPECT_EQ(declslength(declsreverse(decls)), N);
        EXPECT_EQ(length(decls2decs(declsappend(decls, decls))), 2 * N);
        EXPECT_EQ(declslength(pair_left(nonmergeddecls(decls))), N - 2 * (N / 10));
        EXPECT_EQ(declsfoot(declsreversequick(declstake(decls, N))), ds[0]);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(150));   // quadratic would take hours
    });
}

TEST(Scale, DeepSignatures) {
    inheap([] {
        // A left-nested merge of 100,000 variables, and the same on the right.
        celltype left = mkvarsig(), right = mkvarsig();
        for (size_t i = 0; i < N; i++) {
            left = mkmergesig(left, mkvarsig());
            right = mkmergesig(mkvarsig(), right);
        }
        EXPECT_EQ(sigdecs(left), nil);
        EXPECT_EQ(sigdecs(right), nil);
        EXPECT_TRUE(isknownsig(left));
        EXPECT_TRUE(isnormalsig(right));
        celltype t = mkschematype(left);
        EXPECT_TRUE(equaltypes(t, t));
        EXPECT_FALSE(eatype(t));
        // Nothing bound: both come back as themselves; bound to schema
        // signatures, they are one schema signature.
        EXPECT_EQ(expandsig(left), left);
        EXPECT_EQ(expandsig(right), right);
        EXPECT_EQ(freshsig(left, nil), left);
        // A product of 100,000 parts in a power set.
        std::vector<celltype> parts(N, givenset(U"A"));
        celltype p = mkpstype(mkprodtype(list(parts)));
        EXPECT_TRUE(equaltypes(p, mkpstype(mkprodtype(list(parts)))));
        EXPECT_FALSE(isnormalised(p));
    });
}

}  // namespace
