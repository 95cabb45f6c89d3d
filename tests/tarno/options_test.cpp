// The option words and the window mode table, each case on fresh settings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "check.h"
#include "eject.h"
#include "child.h"
#include "lex.h"
#include "page.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;

namespace {

// One option word, whether evalopt should accept it, and a check on the settings after it.
struct wordcase {
    const char *word;
    Boolean accepted;
    std::function<bool()> effect;   // the settings afterwards hold it
};

// True when every setting listed still has the value resetoptions gives it. It serves as the check
// for refused words and for accepted words such as -d, -W or -h64 that should change none of these
// settings.
bool fresh() {
    return !bopt && !eopt && !popt && !vopt && !xopt && !Popt && !Sopt && !kopt && !lopt && !dxopt && !dtopt &&
           !wopt && !wsopt && Bmode == BIOEAGER && doorslevel == 0 && encoding == UNKNOWN && strcmp(fastimppath, "toolkit") == 0;
}

TEST(OptionWords, EachWordOnFreshSettings) {
    const wordcase cases[] = {
        {"-BE", TRUE, [] { return Bmode == BIOEAGER; }},
        {"-BL", TRUE, [] { return Bmode == BIOLAZY; }},
        {"-BX", FALSE, fresh},
        {"-dxq", FALSE, [] { return dxopt && !dtopt; }},
        {"-d", TRUE, fresh},
        {"-W", TRUE, fresh},
        {"-Dx", TRUE, fresh},
        {"-dtv", TRUE, [] { return dtopt && dvopt; }},
        {"-dcepz", TRUE, [] { return dcopt && deopt && dpopt && dzopt; }},
        {"-L12abc", TRUE, [] { return doorslevel == 12; }},
        {"-L", FALSE, fresh},
        {"-Lx", FALSE, fresh},
        {"-hX", FALSE, fresh},
        {"-h64", TRUE, fresh},
        {"-UTF8", TRUE, [] { return encoding == UTF8; }},
        {"-UCS4", TRUE, [] { return encoding == UCS4; }},
        {"-UTF16", FALSE, fresh},
        {"-UTF16BE", FALSE, fresh},
        {"-w", TRUE, [] { return wopt && !wsopt; }},
        {"-ws", TRUE, [] { return wsopt && !wopt; }},
        {"-Ws", TRUE, fresh},
        {"-Wq", FALSE, fresh},
        {"-wq", FALSE, fresh},
        {"-l", TRUE, [] { return lopt && fastimppath[0] == 0; }},
        {"-llib", TRUE, [] { return lopt && strcmp(fastimppath, "lib") == 0; }},
        {"-P", TRUE, [] { return Popt && xopt && dtopt; }},
        {"-S", TRUE, [] { return Sopt && dtopt; }},
        {"-k", TRUE, [] { return kopt && dtopt; }},
        {"-I", TRUE, [] { return ioptgiven && dtopt && Ioptarg[0] == 0; }},
        {"-Ihost!99", TRUE, [] { return ioptgiven && strcmp(Ioptarg, "host!99") == 0; }},
        {"-Gxyz", TRUE, [] { return strcmp(Gopt, "-Gxyz") == 0; }},
        {"-v", TRUE, [] { return vopt && !xopt; }},
        {"-t", TRUE, fresh},
        {"-z", TRUE, fresh},
        {"-", FALSE, fresh},
        {"-A", FALSE, fresh},
        {"-q", FALSE, fresh},
        {"-~", FALSE, fresh},
    };
    for (const wordcase &c : cases) {
        // Resetting before each word keeps one case's settings from carrying into the next, so
        // each check sees only its own word.
        resetoptions();
        EXPECT_EQ(evalopt(c.word), c.accepted) << c.word;
        EXPECT_TRUE(c.effect()) << c.word;
    }
    // Leaves the settings as resetoptions makes them for any test that runs later in this process.
    resetoptions();
}

// Runs in a child, so the report on standard error can be captured. The child exits 3 if either
// word is refused or the second -l replaced the first path, and otherwise returns normally.
TEST(OptionWords, SecondLIsReportedAndIgnored) {
    testsupport::Outcome o = testsupport::inchild([] {
        // The report is prefixed with programname, so it is set to match the expected "tarno:".
        programname = "tarno";
        resetoptions();
        if (!evalopt("-lfirst") || !evalopt("-lsecond") || strcmp(fastimppath, "first") != 0) _exit(3);
    });
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.err, "tarno: option -l can be used only once.\n");
}

TEST(WindowMode, TableRowByRow) {
    struct row {
        Boolean *option;
        // Columns 0 to 3 are the spec's typeset flag, window, troff and previewer; columns 4 to 7
        // are the same for the error window.
        bool want[8];   // spec typeset, window, troff, previewer; the same of the error window
    };
    const row rows[] = {
        {&bopt, {false, true, false, true, true, true, true, true}},
        {&eopt, {false, false, false, false, true, true, true, true}},
        {&popt, {true, true, true, true, false, false, false, false}},
        {&vopt, {false, false, false, false, false, false, false, false}},
        {&xopt, {true, true, true, true, true, true, true, true}},
        {nullptr, {true, false, true, false, false, false, false, false}},
    };
    for (const row &r : rows) {
        resetoptions();
        // The row with no option checks the mode chosen when no mode word is given.
        if (r.option != nullptr) *r.option = TRUE;
        // ASSERT rather than EXPECT stops the loop, since the flags read next mean nothing once
        // the mode is refused.
        ASSERT_TRUE(setbrowsemode());
        const Boolean got[8] = {spectypesetwanted, specwindow.wanted, spectroff.wanted, specproof.wanted,
                                errtypesetwanted,  errwindow.wanted,  errtroff.wanted,  errproof.wanted};
        // Boolean values are compared through != 0, so any non-zero TRUE counts as true.
        for (int i = 0; i < 8; i++) EXPECT_EQ(got[i] != 0, r.want[i]) << "row " << (&r - rows) << " column " << i;
        EXPECT_FALSE(dagwindow.wanted || dagtroff.wanted || dagproof.wanted);
        // The marks of the three troff outputs are the same whatever the mode option.
        EXPECT_EQ(spectroff.marks, SCREEN);
        EXPECT_EQ(errtroff.marks, NONE);
        EXPECT_EQ(dagtroff.marks, PAPER);
    }
    // -P wants the graph window and counts as -x, so -x with it is allowed.
    resetoptions();
    evalopt("-P");
    // -P has already set xopt (see the -P case above), so -x sets nothing new and the pair is not
    // two exclusive modes.
    evalopt("-x");
    EXPECT_TRUE(setbrowsemode());
    EXPECT_TRUE(dagwindow.wanted && dagtroff.wanted && dagproof.wanted && errproof.wanted);
    resetoptions();
    evalopt("-b");
    evalopt("-e");
    // -b and -e are two of the mutually exclusive modes, so setbrowsemode refuses them.
    EXPECT_FALSE(setbrowsemode());
    resetoptions();
}

}  // namespace
