// The graph window's layout stage as the session talks to it: the node
// names of a picture read back from the stage's answer stream (unsigned,
// with noise passed on) before the next question, whose answer is then
// troff's; and the stage's end, which ends the names.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "child.h"
#include "files.h"
#include "tree.h"
#include "window.h"

using namespace tarno;
using namespace windowtest;

namespace {

// A stage that answers every question with 42 and, at the end of each
// picture, reports a line of noise, three node names and one that is none.
const char *const STAGE =
    "while IFS= read -r line; do\n"
    "  case $line in\n"
    "  .GE) printf 'noise\\nZ:d4000000000\\nZ:x\\nZ:d7\\nZ:d99999999999\\nZ:End of dag\\n' >&2 ;;\n"
    "  *\"'tm Z:\"*) echo Z:42 >&2 ;;\n"
    "  esac\n"
    "done\n";

// In a child: the stage started for the graph window, one picture written,
// its node names read, then a width asked.
testsupport::Outcome picture(const char *stage) {
    tree t = maketree();
    script(t, "dag", stage);
    std::string dir = testsupport::scratchdir();
    return testsupport::inchild([&] {
        // As in a session: a write to a stage that has gone fails.
        signal(SIGPIPE, SIG_IGN);
        setenv("TARNO", t.root.c_str(), 1);
        setenv("TMP", dir.c_str(), 1);
        inittmpdir();
        dagtroff.wanted = TRUE;
        forkdag();
        fputs(".GT >x\n.GS 6.5 9\nd1;\n.GE\n", dagtroff.outfp);
        std::string ids;
        for (didtype id; (id = dwpitch()) != 0;) ids += std::to_string(id) + " ";
        printf("%s|\n", ids.c_str());
        fflush(stdout);
        printf("%u\n", static_cast<unsigned>(gettextwidth(&dagtroff, "x")));
        fflush(stdout);
        dwrmtmpfiles();
    });
}

TEST(GraphWindow, TheNodeNamesOfAPictureComeBeforeTheNextAnswer) {
    testsupport::Outcome o = picture(STAGE);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out, "4000000000 7 |\n42\n");
    // The noise and what is no node name are passed on.
    EXPECT_EQ(o.err, "noise\nZ:x\nZ:d99999999999\n");
}

TEST(GraphWindow, AStageThatEndsEndsTheNames) {
    // It reads the picture and goes without a word.
    testsupport::Outcome ended = picture("while IFS= read -r line; do case $line in .GE) exit 0 ;; esac; done\n");
    // The names end at once; the question after them finds no troff, which
    // ends the run.
    EXPECT_EQ(ended.out, "|\n");
    EXPECT_EQ(ended.exitstatus, 1) << ended.err;
}

}  // namespace
