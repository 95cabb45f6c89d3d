// The root registry: a kept heap image read back in a fresh process holds
// every root with its identity and sharing; an image with a root too few or
// too many is refused; the size report's labels stand in the registry's
// order; local roots survive collections; and the end of a session that
// never started acts on nothing (the test process shares its group).
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include "check.h"
#include "child.h"
#include "eject.h"
#include "files.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;
using testsupport::inchild;
using testsupport::Outcome;

namespace {

// A session's roots afresh, with three of them sharing cells.
void freshroots() {
    resetoptions();
    installsessionhooks();
    globalroots(INIT);
    sourceresponse = mksym("shared");
    promptresponses = mkconslist(mkpair(sourceresponse, sourceresponse), nil);
    apicmd = promptresponses;
}

Outcome keep(const std::string &image, void (*roots)()) {
    return inchild([&] {
        freshroots();
        globalroots(SPACEC);
        if (cumout(image.c_str(), 50, roots, nullptr, hp_collectroots) != CUMWRITTEN) _exit(3);
    });
}

TEST(Registry, AKeptImageRestoresEveryRootWithItsSharing) {
    std::string image = testsupport::scratchdir() + "/roots.k";
    Outcome kept = keep(image, hp_cumoutroots);
    ASSERT_EQ(kept.exitstatus, 0) << kept.err;
    Outcome grabbed = inchild([&] {
        resetoptions();
        installsessionhooks();
        if (cumin(image.c_str(), 50, hp_cuminroots, nullptr) != CUMREAD) _exit(3);
        globalroots(SPACEC);
        bool same = symtext(sourceresponse) == std::string("shared") && apicmd == promptresponses &&
                    pair_left(conslist_head(promptresponses)) == sourceresponse &&
                    pair_right(conslist_head(promptresponses)) == sourceresponse && kindof(nil) == DOORK &&
                    decname(memdec) != bottom && conslist_tail(promptresponses) == nil;
        if (!same) _exit(4);
        // The session's own cells start afresh after a load.
        if (errwindow.boingstack != nil || symtext(errwindow.dfltcmdtext)[0] != 0) _exit(5);
    });
    EXPECT_EQ(grabbed.exitstatus, 0) << grabbed.err;
    // Every root, in order, reaches as many bytes as before.
    EXPECT_EQ(grabbed.err, kept.err);
}

// Every step but the last that writes image roots.
void allbutlast() {
    unsigned last = nrootsteps;
    while (rootsteps[--last].count == 0) {}
    for (unsigned i = 0; i < nrootsteps; i++)
        if (i != last) rootsteps[i].hook(STASH);
}
void onemore() {
    globalroots(STASH);
    cumoutroot(bottom);
}

TEST(Registry, AnImageWithARootTooFewOrTooManyIsRefused) {
    for (void (*roots)() : {allbutlast, onemore}) {
        std::string image = testsupport::scratchdir() + "/roots.k";
        ASSERT_EQ(keep(image, roots).exitstatus, 0);
        Outcome o = inchild([&] {
            installsessionhooks();
            _exit(cumin(image.c_str(), 50, hp_cuminroots, nullptr) == BADFORMAT ? 0 : 3);
        });
        EXPECT_EQ(o.exitstatus, 0) << o.err;
    }
}

TEST(Registry, SizeReportLabelsStandInTheRegistryOrder) {
    Outcome o = inchild([] {
        freshroots();
        globalroots(SPACEC);
    });
    std::string labels = std::regex_replace(o.err, std::regex("root occupies [0-9]+ bytes\n"), "#");
    auto n = [](unsigned k) { return std::string(k, '#'); };
    std::string expected = n(2) + "symtable #tuple #univ #doc ##" + n(10) + "tokscopes #kits " + n(49) +
                           "fwcheck ##parsedef #puttype ##shapes #zeorzm ##browse ##script #####manage #goaltable #"
                           "quantroots #lemmaroots #cutroots #assroots #intconroots #intinvroots #intvarroots #"
                           "iterationroots #seqroots #strenroots #weakroots #sourceroots #testroots ##apiroots #";
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), '#'), static_cast<long>(nimageroots));
}

TEST(Registry, LocalRootsSurviveCollections) {
    Outcome o = inchild([] {
        freshroots();
        celltype kept = mkconslist(mksym("kept"), nil), lost = mksym("lost");
        gclocals[0] = &kept;
        gclocals[1] = nullptr;
        celltype before = kept;
        for (int i = 0; i < 4; i++) {
            for (int j = 0; j < 10000; j++) mkconslist(lost, nil);
            gc(hp_collectroots);
        }
        if (symtext(conslist_head(kept)) != std::string("kept") || conslist_tail(kept) != nil) _exit(3);
        printf("%s\n", kept != before ? "moved" : "stayed");
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
}

TEST(Registry, TheEndOfASessionThatNeverStartedActsOnNothing) {
    // The fatal path before any process exists: no process group is
    // signalled (this test's own would die), no unset path removed.
    std::string dir = testsupport::scratchdir();
    Outcome o = inchild([&] {
        programname = "tarno";
        atend = endsession;
        resetoptions();
        setbrowsemode();
        endsession();
        eject("stopped at start");
    });
    EXPECT_EQ(o.signal, SIGABRT) << o.err;
    EXPECT_NE(o.err.find("stopped at start"), std::string::npos);
}

}  // namespace
