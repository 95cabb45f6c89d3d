// The stand-ins for the services of the typesetting and the simplifier, and
// the tests' table-driven simplifier.
#include <gtest/gtest.h>

#include "zlibtest.h"
#include "zstubs.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

TEST(StandIns, PrintsAndSimplifier) {
    inheap([] {
        char *t = sputpred(mktruepred(), ASCIISTYLE);
        EXPECT_STRNE(t, "");
        myfree(t);
        celltype p = mkjokpred(mklitname(findword(Z(U"p")), nil)), q = mkwildpred(), r = mkwildpred();
        auto simp = [](celltype pred) { return kindof(etsimppred(mkpredzed(bottom, pred))); };
        EXPECT_EQ(etsimppred(mkpredzed(bottom, p)), p);   // the default decides nothing
        forcesimp(p, PROVED);
        forcesimp(q, REFUTED);
        forcesimp(r, OPEN);
        EXPECT_EQ(simp(p), con::truepred);
        EXPECT_EQ(simp(q), con::falsepred);
        EXPECT_EQ(etsimppred(mkpredzed(bottom, r)), r);
        forgetsimp();
        EXPECT_EQ(etsimppred(mkpredzed(bottom, p)), p);
    });
}

}  // namespace
