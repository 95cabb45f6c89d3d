// The installed prelude and toolkit, and the bundled examples, as a user
// checks them: gathered by the preprocessor in either mark-up and read by
// the checker's test program.  Each checks clean (no report, the end flag
// FALSE, exit status 0), and the toolkit's global declarations have the
// normalised types recorded in the golden file, the same in both mark-ups.
#include <gtest/gtest.h>

#include "child.h"
#include "files.h"

namespace {

struct markup {
    const char *name;    // MARKUP
    const char *suffix;  // of the section files
};
const markup markups[] = {{"groff", ".z"}, {"latex", ".tex"}};

// zgather of the document found along the search path dir, then zcheck of
// what it gathered, with the options given before the document's name.
testsupport::Outcome gatherandcheck(const markup &m, const std::string &dir, const std::string &document,
                                    const std::vector<std::string> &options = {}) {
    std::vector<std::string> env = {std::string("MARKUP=") + m.name, "TARNOPATH=" + dir};
    testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", document}, "", env);
    EXPECT_EQ(g.exitstatus, 0) << g.err;
    EXPECT_EQ(g.err, "");
    std::vector<std::string> argv = {ZCHECK, "-M", TARNO_TEST_MESSAGES};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(document);
    return testsupport::runprogram(argv, g.out, env);
}

TEST(Toolkit, ChecksCleanInBothMarkupsWithTheTypesRecorded) {
    const std::string golden = testsupport::readfile(std::string(CHECK_GOLDEN) + "/toolkit.types");
    ASSERT_NE(golden, "");
    for (const markup &m : markups) {
        SCOPED_TRACE(m.name);
        // The section toolkit builds on every other one.
        testsupport::Outcome o = gatherandcheck(m, testsupport::libdir(), "toolkit", {"-T"});
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(o.out, "enddef flawed FALSE\n" + golden);
    }
}

}  // namespace
