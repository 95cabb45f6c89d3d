// The installed prelude and toolkit, and the bundled examples, as a user
// checks them: gathered by the preprocessor in either mark-up and read by
// the checker's test program.  Each checks clean (no report, the end flag
// FALSE, exit status 0), and the toolkit's global declarations have the
// normalised types recorded in the golden file, the same in both mark-ups.
// Two small specifications of tests/check/kit use the toolkit's later names,
// well and badly.
#include <gtest/gtest.h>

#include <sstream>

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

// A copy of a file of the source tree's directory `from` in a scratch
// directory, so that the preprocessor writes its mark-up file there.
std::string copyfrom(const std::string &from, const std::string &file) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/" + file, testsupport::readfile(testsupport::sourcedir() + "/" + from + "/" + file));
    return dir;
}

std::string copyexample(const std::string &file) { return copyfrom("examples", file); }

// The type reports of a check's output, in order: the line of the paragraph
// each names and the report's key.
std::vector<std::pair<long, std::string>> typereports(const std::string &out) {
    std::vector<std::pair<long, std::string>> reports;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("tcdef\t", 0) != 0) continue;
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
        EXPECT_GE(fields.size(), 5u) << line;
        if (fields.size() < 5) continue;
        size_t at = fields[3].find("line ");
        reports.emplace_back(at == std::string::npos ? -1 : std::stol(fields[3].substr(at + 5)), fields[4]);
    }
    return reports;
}

}  // namespace

// The names the later toolkit paragraphs add (the non-empty subsets, the
// projections, the relational image and the closures, disjointness and
// partitions, iteration, least and greatest, squashing, extraction and
// filtering, the sequence relations, distributed concatenation): a small
// specification that uses every one checks clean in either mark-up, and one
// that gives several of them arguments of the wrong types gets one type
// report for each paragraph that does, the same reports in both.
TEST(Toolkit, TheLaterNamesCheckInUseAndTheirMisusesAreReported) {
    const std::vector<std::string> keys = {"T_FUNAPPTYPE",  "T_UNIVTYPE",     "T_FUNAPPTYPE", "T_GENINSTTYPE",
                                           "T_SETEXTNTYPE", "T_SETEXTNTYPE", "T_RELSETTYPE"};
    for (const markup &m : markups) {
        SCOPED_TRACE(m.name);
        testsupport::Outcome o = gatherandcheck(m, copyfrom("tests/check/kit", std::string("kituse") + m.suffix), "kituse");
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(o.out, "enddef flawed FALSE\n");

        o = gatherandcheck(m, copyfrom("tests/check/kit", std::string("kitmisuse") + m.suffix), "kitmisuse");
        EXPECT_EQ(o.exitstatus, 1) << o.err;
        std::vector<std::pair<long, std::string>> reports = typereports(o.out);
        std::vector<std::string> got;
        for (size_t i = 0; i < reports.size(); i++) {
            got.push_back(reports[i].second);
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first) << "two reports on one paragraph";
            }
        }
        EXPECT_EQ(got, keys) << o.out;
        EXPECT_NE(o.out.find("enddef flawed TRUE\n"), std::string::npos) << o.out;
    }
}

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
