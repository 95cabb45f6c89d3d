// Recycling between uubegin and uuend: a long computation reuses released
// cells instead of growing the heap, and the digit free list is a heap root.
#include <gtest/gtest.h>

#include "univfixture.h"

using namespace tarno;
using namespace univtest;
using testsupport::expectinchild;

namespace {

#ifndef UNIVOPS
#define UNIVOPS 1000000L
#endif

// One step of a loop in the style of the decision procedures: a random
// proposal, a difference, a halved step, the moved value rounded and wrapped
// into a bounded interval, a comparison and an approximation; every
// intermediate number is released.  Counts its operations.
univtype step(univtype cur, univtype lo, univtype hi, univtype two, univtype wrap, long *ops) {
    univtype r = uurand(lo, hi, FALSE);
    univtype d = uuop2(uusub, r, cur, 2);
    univtype h = uuop2(uudiv, d, two, 2);
    univtype next = uuop2(uuadd, cur, h, 3);
    univtype t = uutruncate(next, -1);
    univtype m = uuop2(uumodz, t, wrap, t == next ? 0 : 2);
    if (uurel(m, lo) < 0) *ops = -1;   // never: m is not negative
    uufree(uuop1(uuapprox, next));
    if (*ops >= 0) *ops += 9;
    return m;
}

}  // namespace

TEST(UniversalRecycling, HeapStaysFlatOverAMillionOperations) {
    expectinchild([] {
        start();
        srand(3);
        uubegin();
        univtype lo = uurat(-1000, 1), hi = uurat(1000, 3), two = uurat(2, 1), wrap = uurat(997, 1);
        univtype cur = uurat(1, 7);
        long ops = 0;
        for (int i = 0; i < 2000; i++) cur = step(cur, lo, hi, two, wrap, &ops);
        nattype before = bytesinuse();
        while (ops >= 0 && ops < UNIVOPS) cur = step(cur, lo, hi, two, wrap, &ops);
        EXPECT_EQ(bytesinuse(), before);
        EXPECT_GE(ops, UNIVOPS) << "a wrapped value fell below the bound";
        EXPECT_TRUE(uurel(cur, bottom) >= 0 && uurel(cur, wrap) < 0) << S(cur);
        uuend();

        // Without recycling the same loop fills the heap.
        before = bytesinuse();
        for (int i = 0; i < 100; i++) cur = step(cur, lo, hi, two, wrap, &ops);
        EXPECT_GT(bytesinuse(), before);
    });
}

TEST(UniversalRecycling, DigitFreeListSurvivesACollection) {
    expectinchild([] {
        start();
        p_a_free(INIT);
        EXPECT_EQ(a_free, bottom);
        uubegin();
        for (int i = 0; i < 50; i++) uufree(uurat(i + 1, 7));
        auto length = [] {
            int n = 0;
            for (celltype c = a_free; c != bottom; c = nlist_tail(c)) {
                EXPECT_EQ(kindof(c), con::nlist);
                n++;
            }
            return n;
        };
        int n = length();
        EXPECT_GT(n, 0);
        gc([] {
            p_bottom(GC);
            collroot2(&nil);
            collroot2(&n_0);
            collroot2(&documents);
            uuroots(GC);
        });
        EXPECT_EQ(length(), n);
        uuend();
    });
}
