// Signatures: the components of merges and overrides (made once and kept
// while nothing below them changes), and the canonical form, which is
// idempotent and sorted over every signature of the checked-syntax
// fixtures and the merges and overrides of any two of them.
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "decstest.h"
#include "zfixtures.h"

using namespace decstest;
using namespace zlibtest;

namespace {

TEST(Sigdecs, MergeBeforeSortKeepsNamesakesApart) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype a = named(U"a", "", A), b = named(U"b", "", A);
        celltype c1 = named(U"c", "", A), c2 = named(U"c", "", A);
        celltype m = mkmergesig(mkschemasig(list({a, c1})), mkschemasig(list({b, c2})));
        // Not neighbours when joined: both c's stay, the second's first.
        EXPECT_EQ(items(sigdecs(m)), (cells{a, b, c2, c1}));
        // Canonical: sorted before merging, so the second's c is kept.
        celltype e = expandsig(m);
        ASSERT_EQ(kindof(e), con::schemasig);
        EXPECT_EQ(items(schemasig_decs(e)), (cells{a, b, c2}));
        // An override leaves out the first's cells that the second holds.
        celltype o = mkoversig(mkschemasig(list({a, b})), mkschemasig(list({b, c1})));
        EXPECT_EQ(items(sigdecs(o)), (cells{a, b, c1}));
        EXPECT_EQ(sigdecs(mkgensig(mkgendec(builder::name(U"X")))), nil);
        EXPECT_EQ(sigdecs(mkvarsig()), nil);
    });
    EXPECT_EQ(fatalline([] { sigdecs(mkpstype(givenset(U"A"))); }),
              testsupport::ejected("bad abstract syntax (pstype) in sigdecs"));
}

TEST(Sigdecs, KeptUntilAPartChanges) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype a = named(U"a", "", A), b = named(U"b", "", A);
        celltype v = mkvarsig();
        celltype left = mkschemasig(list({b}));
        celltype m = mkmergesig(left, mkmergesig(v, mkschemasig(list({a}))));
        listtype first = sigdecs(m);
        EXPECT_EQ(sigdecs(m), first);
        // Binding the variable changes the components.
        setvarsigsig(v, mkschemasig(list({named(U"c", "", A)})));
        EXPECT_EQ(spelt(sigdecs(m)), (strings{"a", "b", "c"}));
        // So does a new list in a schema signature below.
        setschemasigdecs(left, nil);
        EXPECT_EQ(spelt(sigdecs(m)), (strings{"a", "c"}));
        // A collection starts afresh, and the answer is the same.
        listtype now = sigdecs(m);
        heapepoch++;
        EXPECT_NE(sigdecs(m), now);
        EXPECT_EQ(spelt(sigdecs(m)), (strings{"a", "c"}));
    });
}

TEST(Expandsig, MergesAndOverrides) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B"), C = givenset(U"C");
        celltype v = mkvarsig();
        EXPECT_EQ(expandsig(mkmergesig(v, mkschemasig(nil))), v);
        EXPECT_EQ(expandsig(mkmergesig(mkschemasig(nil), v)), v);
        celltype x = named(U"x", "", A), yb = named(U"y", "", B), yc = named(U"y", "", C);
        celltype e = expandsig(mkoversig(mkschemasig(list({x, yb})), mkschemasig(list({yc}))));
        ASSERT_EQ(kindof(e), con::schemasig);
        EXPECT_EQ(items(schemasig_decs(e)), (cells{x, yc}));
        // A bound variable is followed to the end.
        celltype w = mkvarsig();
        setvarsigsig(w, v);
        EXPECT_EQ(expandsig(w), v);
        // Nothing changed below a merge: it stays as written.
        celltype u = mkvarsig();
        celltype vu = mkmergesig(v, u);
        EXPECT_EQ(expandsig(vu), vu);
        // Otherwise its parts are put in one order, whichever way written.
        auto boundto = [](celltype s) {
            celltype b = mkvarsig();
            setvarsigsig(b, s);
            return b;
        };
        celltype one = expandsig(mkmergesig(boundto(v), u)), other = expandsig(mkmergesig(boundto(u), v));
        EXPECT_TRUE(equal(one, other));
        EXPECT_EQ(mergesig_sig1(one), u);
        EXPECT_EQ(expandsig(one), one);
        // Left nesting is turned to the right.
        celltype t = mkvarsig();
        celltype nested = expandsig(mkmergesig(vu, boundto(t)));
        ASSERT_EQ(kindof(nested), con::mergesig);
        EXPECT_EQ(mergesig_sig1(nested), v);
        ASSERT_EQ(kindof(mergesig_sig2(nested)), con::mergesig);
        EXPECT_EQ(mergesig_sig2(mergesig_sig2(nested)), t);
        EXPECT_EQ(expandsig(nested), nested);
        // An override that cannot be made one schema signature stays.
        celltype over = mkoversig(v, mkschemasig(list({x})));
        EXPECT_EQ(expandsig(over), over);
    });
}

// A tree of merges over schema signatures is made canonical at once; its
// result is the one merge by merge, each merge of two schema signatures
// sorting their joined components and keeping the first of each name.
TEST(Expandsig, TreesOfSchemaSignaturesAsMergeByMerge) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        std::vector<celltype> pool;
        for (const char32_t *w : {U"a", U"b", U"c", U"d"})
            for (celltype t : {A, B}) pool.push_back(named(w, "", t));
        pool.push_back(named(U"a", "'", A));
        auto leaf = [&pool](std::vector<size_t> at) {
            std::vector<celltype> ds;
            for (size_t i : at) ds.push_back(pool[i]);
            return mkschemasig(list(ds));
        };
        // The rule for two schema signatures, applied from the leaves up.
        std::function<celltype(celltype)> stepwise = [&stepwise](celltype s) {
            if (kindof(s) != con::mergesig) return s;
            celltype a = stepwise(mergesig_sig1(s)), b = stepwise(mergesig_sig2(s));
            listtype both = sortdecs(append(schemasig_decs(a), schemasig_decs(b)));
            return mkschemasig(trip_first(mergedecs(both, FALSE)));
        };
        // A chain of one merge per declaration with namesakes of two types,
        // a leaf holding a name twice, a tree nested both ways, one empty leaf.
        celltype chain = leaf({0});
        for (size_t i : {3, 4, 1, 8, 6, 2, 7}) chain = mkmergesig(chain, leaf({i}));
        std::vector<celltype> trees = {
            chain,
            mkmergesig(leaf({0, 2, 1}), leaf({5, 4, 4})),
            mkmergesig(leaf({6, 1}), mkmergesig(mkmergesig(leaf({0}), leaf({7, 8})), leaf({3, 0}))),
            mkmergesig(leaf({}), mkmergesig(leaf({2}), leaf({}))),
        };
        for (celltype tree : trees) {
            celltype e = expandsig(tree);
            ASSERT_EQ(kindof(e), con::schemasig);
            EXPECT_EQ(items(schemasig_decs(e)), items(schemasig_decs(stepwise(tree))));
        }
        // The last namesake met wins.
        EXPECT_EQ(items(schemasig_decs(expandsig(chain))), (cells{pool[1], pool[8], pool[2], pool[4], pool[7]}));
    });
}

// Every signature cell reachable from the roots.
std::vector<celltype> signatures(const std::vector<celltype> &roots) {
    std::vector<celltype> found, pending(roots);
    std::unordered_set<celltype> seen;
    while (!pending.empty()) {
        celltype x = pending.back();
        pending.pop_back();
        if (x == 0 || x == bottom || !seen.insert(x).second) continue;
        unsigned k = kindof(x);
        if (k >= con::varsig && k <= con::gensig) found.push_back(x);
        if (k == con::doc) continue;   // not into the section and its neighbours
        eachref(x, [&](uint32_t &r) { pending.push_back(r); });
    }
    return found;
}

// In sortdecs order, with no two neighbouring namesakes.
void expectcanonical(celltype sig) {
    if (kindof(sig) != con::schemasig) return;
    cells ds = items(schemasig_decs(sig));
    for (size_t i = 1; i < ds.size(); i++) {
        bool pi = kindof(doorval(ds[i - 1])) == con::incldec, qi = kindof(doorval(ds[i])) == con::incldec;
        EXPECT_FALSE(pi && !qi) << "a named declaration after an inclusion";
        if (!pi && !qi) {
            EXPECT_LT(namecmp(decname(ds[i - 1]), decname(ds[i])), 0);
        }
    }
}

class CanonicalForm : public ::testing::TestWithParam<int> {};

TEST_P(CanonicalForm, IsIdempotentAndSorted) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> roots = zsupport::fixtures[GetParam()].build(b);
        std::vector<celltype> sigs = signatures(roots);
        ASSERT_FALSE(sigs.empty());
        std::vector<celltype> all = sigs;
        for (celltype s : sigs)
            for (celltype t : sigs) {
                all.push_back(mkmergesig(s, t));
                all.push_back(mkoversig(s, t));
            }
        for (celltype s : all) {
            celltype e = expandsig(s);
            EXPECT_EQ(expandsig(e), e);
            expectcanonical(e);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CanonicalForm, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return zsupport::fixtures[i.param].name; });

}  // namespace
