// How the store grows and reuses its memory over many collections: the
// non-flipping nursery keeps pace with the oracle that every collection
// scans, in its own doubling steps and up to its limit, and collections at a
// steady live size take no fresh memory in either mode.
#include <gtest/gtest.h>

#include <vector>

#include "child.h"
#include "storefixture.h"

using namespace tarno;
using namespace storetest;
using testsupport::expectinchild;

namespace {

celltype kept = 0;   // the "documents": what every paragraph adds to
void collectroots() {
    collroot2(&nil);
    collroot2(&n_0);
    collroot2(&kept);
}

Boolean flip() { return TRUE; }

// The bytes the oracle held after each collection (what the next one
// scans), as the collection's end reports them.
std::vector<nattype> scanned;
void notescanned(nattype K) { scanned.push_back(K * 1024); }

// One paragraph of a document being checked: cells kept for good, more that
// are garbage by its end, and a collection between paragraphs when the
// space is more than 75% in use, as the checker's driver runs it.
void paragraph(int keep, int garbage) {
    for (int i = 0; i < keep; i++) kept = mkconslist(mknatbox(i), kept);
    for (int i = 0; i < garbage; i++) mkpair(mknatbox(i), bottom);
    if (inusepercent() > 75) gc(collectroots);
}

}  // namespace

TEST(Growth, NonFlippingCollectionsScanInProportionToAllocation) {
    expectinchild([] {
        hp_hooks.gcend = notescanned;
        initheapsize(64);
        startstore();
        kept = nil;
        initcmdused();
        // A document of 8 MB of paragraphs that keeps a quarter of what it
        // makes: 2 MB in the oracle at the end.
        nattype paragraphs = 0;
        for (; cmdsbytes() < (8u << 20); paragraphs++) paragraph(20, 20);
        nattype allocated = cmdsbytes();
        nattype total = 0;
        for (nattype s : scanned) total += s;
        // With the nursery at its first 64 KB, each of some 170 collections
        // would scan an oracle of up to 2 MB (some 180 MB in all).
        EXPECT_LT(total, 3 * allocated) << scanned.size() << " collections";
        EXPECT_GE(heapstore.nurserysize, scanned.back() / 2);
        // The nursery grew in its own steps: a chunk of the size reached,
        // then the size doubled.
        std::vector<nattype> sizes;
        for (chunktype *c = heapstore.nursery; c != nullptr; c = c->nextchunk) sizes.push_back(c->size);
        ASSERT_GE(sizes.size(), 4u);
        EXPECT_EQ(sizes[0], 65536u);
        for (size_t i = 1; i < sizes.size(); i++) EXPECT_EQ(sizes[i], 65536u << (i - 1)) << i;
        EXPECT_EQ(heapstore.nurserysize, 65536u << (sizes.size() - 1));
        // And what was kept is whole.
        nattype n = 0;
        for (celltype l = kept; l != nil; l = conslist_tail(l)) n++;
        EXPECT_EQ(n, 20 * paragraphs);
    });
}

TEST(Growth, NonFlippingNurseryStopsAtHalfTheRegion) {
    expectinchild([] {
        initheapsize(1024);
        startstore();
        // An oracle far beyond what the region allows the nursery to follow:
        // the chunks are made but never touched, so this takes no memory.
        fitnursery(0xfffffff0u);
        EXPECT_LE(storecommitted(), uint64_t(1) << 31);
        EXPECT_GE(heapstore.nurserysize, 512u << 20);
        EXPECT_LE(heapstore.nurserysize, 1u << 30);
        nattype before = heapstore.nurserysize;
        fitnursery(0xfffffff0u);
        EXPECT_EQ(heapstore.nurserysize, before);
        // The store still works: a collection, and cells after it.
        kept = mkconslist(mknatbox(7), nil);
        gc(collectroots);
        EXPECT_EQ(cellword(conslist_head(kept), 0), 7u);
    });
}

TEST(Growth, CollectionsAtASteadyLiveSizeTakeNoFreshMemory) {
    for (bool flipping : {false, true}) {
        expectinchild([flipping] {
            if (flipping) hp_hooks.flipping = flip;
            initheapsize(1024);
            startstore();
            // 2 MB live, then rounds of garbage with a collection each.
            kept = nil;
            while (bytesinuse() < (2u << 20)) kept = mkconslist(mknatbox(1), kept);
            auto round = [] {
                while (inusepercent() <= 75) mkpair(mknatbox(2), bottom);
                gc(collectroots);
            };
            for (int i = 0; i < 3; i++) round();   // the store settles
            uint64_t committed = storecommitted();
            for (int i = 0; i < 6; i++) {
                round();
                ASSERT_EQ(storecommitted(), committed) << "round " << i;
            }
        });
    }
}
