// The cell store: layout of the first cells, body sizes, chunk changes with
// filler, growth in both modes, and the usage measures.
#include <gtest/gtest.h>

#include <vector>

#include "child.h"
#include "eject.h"
#include "storefixture.h"

using namespace tarno;
using namespace storetest;
using testsupport::expectinchild;
using testsupport::inchild;

// These tests exercise the cell store, running each body in a child through expectinchild or
// inchild: where the first cells land after bottom and its door, how many bytes each body takes,
// zero filling after a restart, spilling to a fresh chunk behind MOVEDK filler, growth of the
// nursery alone or of both flipping spaces, and the kilo and usage measures. Sizes and chunk lists
// are read straight from heapstore. Growth is observed through the heapexpanding hook, which
// countexpansion records. Fatal refusals are checked by the first line the child writes to stderr.
TEST(Store, FirstCellComesAfterBottomAndItsDoor) {
    expectinchild([] {
        celltype x = mkcell(con::natbox);
        celltype s = heapstore.nursery->heapstore;
        EXPECT_EQ(doorvalfield(bottom), s + 4);
        EXPECT_STREQ(symtext(doorvalfield(bottom)), "<bottom>");
        EXPECT_EQ(celllength(doorvalfield(bottom)), 12u);
        // Bottom's door SYM body starts at s+4 and takes 12 bytes, so the next header sits at s+16
        // and bottom's body at s+20; an 8-byte door body plus the next 4-byte header puts x at
        // s+32.
        EXPECT_EQ(bottom, s + 20);
        EXPECT_EQ(cellcons(bottom), DOORK);
        EXPECT_EQ(doorid(bottom), 4194305u);
        EXPECT_EQ(x, s + 32);
        EXPECT_EQ(heapstore.flipping, FALSE);
    });
}

TEST(Store, BodySizes) {
    expectinchild([] {
        struct Case {
            const char *what;
            celltype (*make)();
            nattype step;  // bytes from this cell's body to the next one's
        } cases[] = {
            {"0-byte record", [] { return mkcell(con::failtac); }, 8},
            {"2-byte record", [] { return mkcell(con::boolebox); }, 8},
            {"natbox", [] { return mkcell(con::natbox); }, 8},
            {"vardec record", [] { return mkcell(con::vardec); }, 60},
            {"empty SYM", [] { return mksym(""); }, 8},
            {"SYM of 3", [] { return mksym("abc"); }, 8},
            {"SYM of 4", [] { return mksym("abcd"); }, 12},
            {"empty WSYM", [] { return mkwsymstr(""); }, 8},
            {"WSYM of 2", [] { return mkwsymstr("ab"); }, 16},
        };
        for (const Case &c : cases) {
            celltype x = c.make();
            celltype next = mkcell(con::failtac);
            // A step is the 4-byte header plus the body, which is rounded up to a multiple of 4
            // and keeps room for the terminator: "abc" with its NUL fits 4 bytes (step 8), "abcd"
            // needs 5 and gets 8 (step 12), and WSYM "ab" holds three 4-byte characters (step 16);
            // an empty body still takes 4.
            EXPECT_EQ(next - x, c.step) << c.what;
        }
        symtype s = mksym("ab");
        EXPECT_EQ(celllength(s), 4u);
        // The two padding bytes after "ab" are zero, not left over from earlier use.
        EXPECT_EQ(cellbody(s)[2], '\0');
        EXPECT_EQ(cellbody(s)[3], '\0');
        wsymtype w = mkwsymstr("\x7f\xe9");
        // The byte 0xE9 is widened unsigned, with no sign extension, and the 0 terminator follows
        // the second character.
        EXPECT_EQ(wsymtext(w)[1], 0xE9u);
        EXPECT_EQ(wsymtext(w)[2], 0u);
        EXPECT_STREQ(symtext(symprintf("%s=%d", "n", 42)), "n=42");
    });
}

TEST(Store, BodiesAreZeroFilledWhenMemoryIsReused) {
    expectinchild([] {
        celltype x = mkcell(con::quin);
        // Writes a nonzero word over the first 20 body bytes, so any such word read back after the
        // restart can only come from here.
        for (unsigned off = 0; off < 20; off += 4) cellword(x, off) = 0xdeadbeef;
        initheap();   // restarts the store on the same chunks
        celltype y = mkcell(con::quin);
        for (unsigned off = 0; off < 20; off += 4) EXPECT_EQ(cellword(y, off), 0u);
    });
}

TEST(Store, CellThatDoesNotFitGoesToTheNextChunkBehindFiller) {
    expectinchild([] {
        initheapsize(8);
        mkcell(con::failtac);
        chunktype *first = heapstore.curchunk;
        // Fill the chunk until a 56-byte body no longer leaves 2 spare bytes.
        while (heapstore.firstfree + 4 + 56 + 2 <= heapstore.lastfree) mkcell(con::failtac);
        // This is where the filler must begin: the 56-byte vardec body no longer fits, so the rest
        // of the first chunk is covered with MOVEDK halfwords, and the cell lands 4 bytes into the
        // next chunk, just past its header.
        uint32_t tail = heapstore.firstfree;
        celltype x = mkcell(con::vardec);
        EXPECT_NE(heapstore.curchunk, first);
        EXPECT_EQ(x, heapstore.curchunk->heapstore + 4);
        // The loop walks 2 bytes at a time and stops at the last whole halfword before the chunk's
        // end.
        for (uint32_t p = tail; p + 1 <= first->heapstore + first->size - 1; p += 2)
            EXPECT_EQ(*reinterpret_cast<uint16_t *>(heapbase + p), MOVEDK);
    });
}

namespace {
int expansions = 0;
nattype lastexpansion = 0;
// Records each heapexpanding call and its argument; the checks read both later.
void countexpansion(nattype K) {
    expansions++;
    lastexpansion = K;
}
// Installed as the flipping hook, it selects the two-space mode.
Boolean flip() { return TRUE; }
}  // namespace

TEST(Store, NonFlippingGrowthDoublesNurseryWithoutHook) {
    expectinchild([] {
        hp_hooks.heapexpanding = countexpansion;
        initheapsize(1024);
        mkcell(con::failtac);
        std::vector<nattype> sizes;
        // 8-byte cells until the nursery has four chunks.
        while (true) {
            mkcell(con::failtac);
            size_t n = 0;
            for (chunktype *c = heapstore.nursery; c; c = c->nextchunk) n++;
            if (n == 4) break;
        }
        for (chunktype *c = heapstore.nursery; c; c = c->nextchunk) sizes.push_back(c->size);
        // The first two chunks are 1 MiB each, then each new chunk doubles the previous one, so 1
        // + 1 + 2 + 4 = 8 MiB matches nurserysize.
        EXPECT_EQ(sizes, (std::vector<nattype>{1 << 20, 1 << 20, 2 << 20, 4 << 20}));
        EXPECT_EQ(heapstore.nurserysize, 8u << 20);
        EXPECT_EQ(expansions, 0);
    });
}

TEST(Store, FlippingGrowthDoublesBothSpacesAndReportsIt) {
    expectinchild([] {
        hp_hooks.flipping = flip;
        hp_hooks.heapexpanding = countexpansion;
        initheapsize(8);
        mkcell(con::failtac);
        EXPECT_EQ(heapstore.flipping, TRUE);
        EXPECT_EQ(heapstore.oraclesize, 8192u);
        while (expansions == 0) mkcell(con::failtac);
        // The hook's 16 matches 16384 / 1024: each space has doubled from 8192.
        EXPECT_EQ(lastexpansion, 16u);
        EXPECT_EQ(heapstore.nurserysize, 16384u);
        EXPECT_EQ(heapstore.oraclesize, 16384u);
        EXPECT_EQ(heapstore.oracle->size, 16384u);
        EXPECT_EQ(heapstore.oracle->nextchunk, nullptr);
        // The space in use now holds its old chunk and the idle space's old one.
        EXPECT_EQ(heapstore.nursery->nextchunk->size, 8192u);
    });
}

TEST(Store, SizesAndMeasures) {
    const std::pair<nattype, nattype> kilos[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}};
    // kilo rounds up, so 1025 bytes give 2, and 0 gives 0.
    for (auto [n, k] : kilos) EXPECT_EQ(kilo(n), k) << n;
    expectinchild([] {
        initheapsize(1);
        // A request of 1 is raised to 8192 bytes.
        EXPECT_EQ(heapstore.nurserysize, 8192u);
        initheapsize(1024);
        EXPECT_EQ(heapstore.nurserysize, 1u << 20);
        mkcell(con::failtac);
        initcmdused();
        EXPECT_EQ(cmdsbytes(), 0u);
        for (int i = 0; i < 100; i++) mkcell(con::failtac);
        EXPECT_EQ(cmdsbytes(), 800u);
        // 28 bytes are bottom's door SYM (4 + 12) and the door (4 + 8), 8 is the first failtac,
        // and 800 is the hundred 8-byte cells counted since initcmdused.
        EXPECT_EQ(bytesinuse(), 28u + 8u + 800u);
        // 836 bytes of a 1 MiB nursery is below one percent.
        EXPECT_EQ(inusepercent(), 0);
        EXPECT_FALSE(validptr(bottom));   // the nursery is being allocated in
        EXPECT_FALSE(validptr(0));
    });
}

TEST(Store, RefusedSizesAreFatal) {
    struct Case {
        void (*run)();
        const char *text;
    } cases[] = {
        {[] { initheapsize(0); }, "heap size must lie between 1 and 2097152 kilobytes"},
        {[] { mksym(std::string(65532, 'a').c_str()); },
         "mksym: a string of 65532 bytes exceeds the heap string limit of 65531 bytes"},
        {[] { mkwsymstr(std::string(16383, 'a').c_str()); },
         "mkwsym: a Z string of 16383 characters exceeds the heap string limit of 16382 characters"},
    };
    for (const Case &c : cases) {
        auto o = inchild([&] {
            programname = "heap";
            c.run();
        });
        // Only the first line of stderr is compared, prefixed by the programname set in the child.
        EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), std::string("heap: ") + c.text + ".  Ejecting...\n");
    }
    // The largest strings that fit are made.
    expectinchild([] {
        // 65531 bytes plus the NUL make a 65532-byte body, and (16382 + 1) * 4 is also 65532, so
        // both limits meet at the same body size.
        EXPECT_EQ(celllength(mksym(std::string(65531, 'a').c_str())), 65532u);
        EXPECT_EQ(celllength(mkwsymstr(std::string(16382, 'a').c_str())), 65532u);
    });
}
