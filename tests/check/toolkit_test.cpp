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

// Section spark_toolkit, which program text refers to, is not part of the
// kept toolkit: only the sections that import it read it.
TEST(Toolkit, SparkToolkitChecksCleanInBothMarkups) {
    for (const markup &m : markups) {
        SCOPED_TRACE(m.name);
        testsupport::Outcome o = gatherandcheck(m, testsupport::libdir(), "spark_toolkit");
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(o.out, "enddef flawed FALSE\n");
    }
}

}  // namespace

namespace {

// A copy of the example in a scratch directory, so that the preprocessor
// writes its mark-up file there.
std::string copyexample(const std::string &file) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/" + file, testsupport::readfile(testsupport::sourcedir() + "/examples/" + file));
    return dir;
}

}  // namespace

TEST(Examples, CheckCleanInBothMarkups) {
    for (const char *example : {"birthdaybook", "library"})
        for (const markup &m : markups) {
            SCOPED_TRACE(std::string(example) + m.suffix);
            std::string dir = copyexample(example + std::string(m.suffix));
            testsupport::Outcome o = gatherandcheck(m, dir, example);
            EXPECT_EQ(o.exitstatus, 0) << o.err;
            EXPECT_EQ(o.out, "enddef flawed FALSE\n");
        }
}

TEST(Examples, TheUnicodeTextChecksCleanAfterTheToolkit) {
    // The Unicode text needs no converter: it follows the toolkit's
    // sections as the preprocessor gathers them.
    std::string dir = copyexample("birthdaybook.utf8");
    testsupport::writefile(dir + "/birthdaybook.z", "");
    std::vector<std::string> env = {"MARKUP=groff", "TARNOPATH=" + dir};
    testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "standard_toolkit"}, "", env);
    ASSERT_EQ(g.exitstatus, 0) << g.err;
    std::string text = g.out + "\ue002\"" + dir + "/birthdaybook.utf8\" 0\u2028" +
                       testsupport::readfile(dir + "/birthdaybook.utf8");
    testsupport::Outcome o = testsupport::runprogram({ZCHECK, "-M", TARNO_TEST_MESSAGES, "birthdaybook"}, text, env);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out, "enddef flawed FALSE\n");
}
