// The collector stress mode: with TARNO_GCSTRESS set when the store is made
// (here in each test's child), every safe point collects, or every Nth, and
// from-space is unreadable after each collection in both modes, so that a
// cell reference held wrongly across a collection faults when it is read;
// a program that keeps its cells in roots gives what it gives unstressed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "child.h"
#include "storefixture.h"

using namespace tarno;
using namespace storetest;
using testsupport::inchild;

namespace {

celltype kept = 0;
void collectroots() {
    collroot2(&nil);
    collroot2(&n_0);
    collroot2(&kept);
}

// The child's store, made in the given mode under the given switch value
// (none: the switch unset).
void startstressed(bool flipping, const char *value) {
    if (value != nullptr) setenv("TARNO_GCSTRESS", value, 1);
    else unsetenv("TARNO_GCSTRESS");
    hp_hooks.flipping = flipping ? [] { return TRUE; } : [] { return FALSE; };
    initheapsize(64);
    startstore();
    kept = nil;
}

}  // namespace

TEST(Stress, ACellHeldAcrossACollectionFaultsWhenRead) {
    if (!checking) GTEST_SKIP() << "the stress switch is read only in checking builds";
    const struct {
        bool flipping;
        const char *value;
        int collections;   // between making the cell and reading it
        bool faults;
    } cases[] = {
        {true, "1", 1, true},
        {false, "1", 1, true},
        // The non-flipping nursery's quarantine keeps it unreadable for
        // more than the one collection.
        {false, "1", 2, true},
        // Unstressed, the same read finds the old cell and goes unnoticed.
        {true, nullptr, 1, false},
        {false, nullptr, 1, false},
    };
    for (const auto &c : cases) {
        auto o = inchild([&] {
            startstressed(c.flipping, c.value);
            celltype stale = mkpair(mknatbox(7), nil);   // held in no root
            for (int i = 0; i < c.collections; i++) {
                kept = mkconslist(mknatbox(i), kept);
                gc(collectroots);
            }
            // The fault itself, not the sanitizer's report of it, ends the
            // child.
            signal(SIGSEGV, SIG_DFL);
            printf("read %u\n", kindof(stale));
        });
        const std::string what = std::string(c.flipping ? "flipping" : "non-flipping") + " " +
                                 (c.value ? c.value : "unset") + " " + std::to_string(c.collections);
        if (c.faults) {
            EXPECT_EQ(o.signal, SIGSEGV) << what << "\n" << o.out << o.err;
            EXPECT_EQ(o.out, "") << what;
        } else {
            EXPECT_EQ(o.exitstatus, 0) << what << o.err;
            EXPECT_EQ(o.out, "read " + std::to_string(con::pair) + "\n") << what;
        }
    }
}

// A document of paragraphs, each keeping some cells and dropping more, with
// a safe point after each; one paragraph makes more than the space holds,
// so that the store grows between collections (the flipping mode's idle
// space joining the space in use, the non-flipping nursery growing and its
// quarantined sets being topped up).  The document is the same under every
// switch value, and the collections are one per safe point, one per third,
// or only the store's own.
TEST(Stress, ARootedProgramRunsTheSameUnderStress) {
    if (!checking) GTEST_SKIP() << "the stress switch is read only in checking builds";
    for (bool flipping : {true, false}) {
        std::string unstressed, unstressedcount;
        for (const char *value : {static_cast<const char *>(nullptr), "1", "3", "x"}) {
            auto o = inchild([&] {
                startstressed(flipping, value);
                int safepoints = 0, due = 0;
                for (int p = 0; p < 90; p++) {
                    for (int i = 0; i < 60; i++) {
                        celltype x = i % 7 == 0 ? mkdoor(mksym(std::to_string(p * i).c_str())) : mknatbox(p + i);
                        kept = mkconslist(mkpair(x, n_0), kept);
                    }
                    for (int i = 0; i < (p == 45 ? 60000 : 100); i++) mkpair(mknatbox(i), bottom);
                    safepoints++;
                    if (gcdue()) {
                        due++;
                        gc(collectroots);
                    }
                }
                fputs(printeddigest(kept).c_str(), stdout);
                fprintf(stderr, "%d of %d\n", due, safepoints);
            });
            const std::string what = std::string(flipping ? "flipping " : "non-flipping ") + (value ? value : "unset");
            ASSERT_EQ(o.exitstatus, 0) << what << o.err;
            if (value == nullptr) {
                unstressed = o.out;
                unstressedcount = o.err;
            }
            EXPECT_EQ(o.out, unstressed) << what;
            const std::string v = value ? value : "";
            if (v == "1") {
                EXPECT_EQ(o.err, "90 of 90\n") << what;
            }
            // Every third, and those the space's use asks for besides.
            if (v == "3") {
                EXPECT_GE(std::stoi(o.err), 30) << what;
                EXPECT_LT(std::stoi(o.err), 90) << what;
            }
            // A value that is no count leaves the switch off.
            if (v == "x") {
                EXPECT_EQ(o.err, unstressedcount) << what;
            }
        }
    }
}
