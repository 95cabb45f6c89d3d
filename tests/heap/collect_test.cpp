// The collector in both modes: what survives, in which order, sharing, the
// door table's upkeep, growth after a full collection, and the command's
// allocation count.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "child.h"
#include "fatal.h"
#include "storefixture.h"

using namespace tarno;
using namespace storetest;
using testsupport::expectinchild;

namespace {

std::vector<celltype> roots;

void startroots() { roots.clear(); }
void collectroots() {
    collroot2(&nil);
    collroot2(&n_0);
    for (celltype &r : roots) collroot2(&r);
}

Boolean flip() { return TRUE; }

int expansions = 0;
void countexpansion(nattype) { expansions++; }

// A random graph with sharing: lists of boxes, strings, pairs and doors.
celltype randomgraph(std::mt19937 &rnd, std::vector<celltype> &pool, int n) {
    celltype list = nil;
    for (int i = 0; i < n; i++) {
        celltype x;
        switch (rnd() % 6) {
        case 0: x = mknatbox(rnd()); break;
        case 1: x = mksym(std::to_string(rnd()).c_str()); break;
        case 2: x = mkwsymstr("zz"); break;
        case 3: x = mkdoor(mkintbox(static_cast<int32_t>(rnd()))); break;
        default: x = pool.empty() ? bottom : mkpair(pool[rnd() % pool.size()], pool[rnd() % pool.size()]);
        }
        pool.push_back(x);
        list = mkconslist(x, list);
    }
    return list;
}

}  // namespace

TEST(Collect, GraphsSurviveRepeatedCollectionsInBothModes) {
    for (bool flipping : {false, true}) {
        expectinchild([flipping] {
            if (flipping) hp_hooks.flipping = flip;
            initheapsize(64);
            storetest::startstore();
            startroots();
            std::mt19937 rnd(7);
            std::vector<celltype> pool;
            roots.push_back(randomgraph(rnd, pool, 2000));
            // A cycle: the list's last cell points back at its first.
            celltype last = roots[0];
            while (conslist_tail(last) != nil) last = conslist_tail(last);
            setconslisttail(last, roots[0]);
            roots.push_back(mkpair(roots[0], pool[5]));
            std::string before = printed(roots[1]);
            for (int round = 0; round < 20; round++) {
                pool.clear();
                randomgraph(rnd, pool, 500);   // garbage
                gc(collectroots);
                ASSERT_EQ(printed(roots[1]), before) << "round " << round;
                ASSERT_EQ(pair_left(roots[1]), roots[0]);   // sharing kept
            }
            EXPECT_EQ(genotype(nil), 37u);
        });
    }
}

TEST(Collect, FlippingOrderIsRootsThenBottomThenBreadthFirst) {
    expectinchild([] {
        hp_hooks.flipping = flip;
        storetest::startstore();
        startroots();
        celltype a = mknatbox(1), b = mknatbox(2);
        roots = {mkpair(a, b), mknatbox(3)};
        roots.push_back(roots[0]);   // the same cell twice
        gc([] {
            for (celltype &r : roots) collroot2(&r);
        });
        celltype s = heapstore.oracle->heapstore;
        EXPECT_EQ(heapstore.tospace, ORACLE);
        EXPECT_EQ(roots[0], s + 4);
        EXPECT_EQ(roots[1], s + 16);
        EXPECT_EQ(roots[2], roots[0]);
        EXPECT_EQ(bottom, s + 24);
        // Then what the pair reaches, then the SYM below bottom.
        EXPECT_EQ(pair_left(roots[0]), s + 36);
        EXPECT_EQ(pair_right(roots[0]), s + 44);
        EXPECT_STREQ(symtext(doorvalfield(bottom)), "<bottom>");
        EXPECT_EQ(doorvalfield(bottom), s + 52);
    });
}

TEST(Collect, FlippingLaysEachListSpineOutInWalkingOrder) {
    expectinchild([] {
        hp_hooks.flipping = flip;
        storetest::startstore();
        startroots();
        // Three lists built element by element in turn, with garbage between
        // the cells, and a fourth sharing the second one's tail.
        std::vector<celltype> lists(3, nil);
        for (int i = 0; i < 50; i++)
            for (celltype &l : lists) {
                mknatbox(0);
                l = mkconslist(mknatbox(i), l);
            }
        celltype shared = conslist_tail(conslist_tail(lists[1]));
        celltype other = mkconslist(mknatbox(99), shared);
        roots = {mkconslist(lists[0], mkconslist(lists[1], mkconslist(lists[2], mkconslist(other, nil))))};
        std::string before = printed(roots[0]);
        gc(collectroots);
        EXPECT_EQ(printed(roots[0]), before);
        const uint32_t cell = 4 + 8;   // a list cell: header, head, tail
        celltype outer = roots[0];
        for (int i = 0; i < 3; i++, outer = conslist_tail(outer)) {
            ASSERT_EQ(conslist_tail(outer), outer + cell);
            for (celltype l = conslist_head(outer); conslist_tail(l) != nil; l = conslist_tail(l))
                ASSERT_EQ(conslist_tail(l), l + cell) << "list " << i;
        }
        // The shared tail was copied once, with the list that reached it first.
        celltype second = conslist_head(conslist_tail(roots[0]));
        EXPECT_EQ(conslist_tail(conslist_head(outer)), conslist_tail(conslist_tail(second)));
    });
}

TEST(Collect, NonFlippingKeepsTheOracleInPlace) {
    expectinchild([] {
        storetest::startstore();
        startroots();
        roots = {mkconslist(mknatbox(5), nil)};
        gc(collectroots);
        celltype kept = roots[0];
        uint32_t oracleend = heapstore.firstfreeinoracle;
        EXPECT_EQ(heapstore.tospace, NURSERY);
        gc(collectroots);
        EXPECT_EQ(roots[0], kept);
        EXPECT_EQ(heapstore.firstfreeinoracle, oracleend);   // nothing more was copied
        // An oracle cell changed to point at a new cell keeps it alive.
        setconslisthead(kept, mknatbox(9));
        gc(collectroots);
        EXPECT_EQ(printed(roots[0]), "(conslist (natbox 9) (nillist))");
    });
}

TEST(Collect, DoorsAndTheDoorTable) {
    expectinchild([] {
        storetest::startstore();
        startroots();
        celltype closed = mkdoor(mknatbox(1));
        doorvalfield(closed) = 0;
        celltype lost = mkdoor(mknatbox(2));
        didtype closedid = doorid(closed), lostid = doorid(lost);
        roots = {closed};
        gc(collectroots);
        EXPECT_EQ(doorvalfield(roots[0]), 0u);
        EXPECT_EQ(hp_finddoor(closedid), roots[0]);
        EXPECT_EQ(hp_finddoor(lostid), 0u);
        EXPECT_EQ(hp_finddoor(doorid(nil)), nil);

        // Thousands of doors, every other one kept through a collection, then
        // as many again in the records the lost ones left: each is found.
        std::vector<didtype> gone;
        roots.clear();
        for (int i = 0; i < 6000; i++) {
            celltype d = mkweld(mknatbox(i));
            if (i % 2 == 0) roots.push_back(d);
            else gone.push_back(doorid(d));
        }
        gc(collectroots);
        for (int i = 0; i < 3000; i++) roots.push_back(mkdoor(mknatbox(i)));
        for (size_t i = 0; i < roots.size(); i++) ASSERT_EQ(hp_finddoor(doorid(roots[i])), roots[i]) << i;
        for (didtype id : gone) ASSERT_EQ(hp_finddoor(id), 0u) << id;
    });
}

// The last serial of a class is given out; the door after it ends the run
// instead of wrapping into the level bits.
TEST(Collect, DoorSerialsDoNotWrap) {
    auto o = testsupport::ejectinchild([] {
        storetest::startstore();
        delays[BIOLAZY].nextdid = (1u << 26) - 2;
        EXPECT_EQ(doorid(mkdoor(bottom)) & 0x3ffffffu, (1u << 26) - 1);
        fflush(stdout);
        mkdoor(bottom);
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("door serial numbers exhausted: 67108863 doors in one process"));
    EXPECT_EQ(o.out.find("Failure"), std::string::npos) << o.out;
}

TEST(Collect, FlippingDoublesAfterAFullCollectionAndKeepsTheCommandCount) {
    expectinchild([] {
        hp_hooks.flipping = flip;
        hp_hooks.heapexpanding = countexpansion;
        initheapsize(64);
        storetest::startstore();
        startroots();
        // Live data of more than 60% of a 64 KB space.
        celltype list = nil;
        while (bytesinuse() < 64 * 1024 * 62 / 100) list = mkconslist(mknatbox(1), list);
        roots = {list};
        initcmdused();
        mknatbox(2);
        nattype count = cmdsbytes();
        gc(collectroots);
        EXPECT_EQ(expansions, 1);
        EXPECT_EQ(heapstore.oraclesize, 128u * 1024);
        EXPECT_EQ(cmdsbytes(), count);
        gc(collectroots);
        EXPECT_EQ(expansions, 1);   // now well below 60%
    });
}
