// The message tables of the scope and type reports: the shipped files pass
// the key table and mark exactly the intended reports as warnings, the test
// copies give each key as its text, and a file that lacks a key or gives a
// key the wrong conversions ends the run naming the file and the key.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "check.h"
#include "child.h"
#include "fatal.h"
#include "files.h"

using namespace tarno;
using testsupport::expectinchild;

namespace {

// The scope reports whose texts are warnings: they do not flaw a document.
const std::set<std::string> warnings = {
    "R_UNUSEDGEN", "R_NONSTANDARD", "R_NOFORMALS", "R_ABBREVTAME", "R_FRCNONE", "R_FRCNEXTNEXT",
    "R_FRCUNDEC", "R_PIPENONE", "R_PIPEININ", "R_PIPEOUTOUT", "R_PIPEINUNDEC", "R_PIPEOUTUNDEC",
    "R_PROJALL", "R_PROJNONE", "R_PREALL", "R_PRENONE", "R_POSTALL", "R_POSTNONE", "R_HIDEALL", "R_HIDEMULTI",
};

// A key belongs to the scope reports when its first two characters are "R_"; every other key in
// the table, such as the "T_" keys, is taken as a type key.
bool scopekey(const reportkey &k) { return std::strncmp(k.key, "R_", 2) == 0; }

// Each table entry is looked up in the file its prefix picks, so a type key never reaches
// scopemessage.
const char *lookup(const reportkey &k) { return scopekey(k) ? scopemessage(k.key) : typemessage(k.key); }

// Gives a path under TARNO_TEST_MESSAGES. For example, testcopy("scope") is that directory
// followed by "/scope".
std::string testcopy(const char *file) { return std::string(TARNO_TEST_MESSAGES) + "/" + file; }

}  // namespace

TEST(ReportMessages, KeyTableCoversBothFilesInOrder) {
    size_t scope = 0, type = 0;
    for (size_t i = 0; i < nreportkeys; i++) {
        if (i > 0) {
            // The comparison is strict, so a duplicated key (strcmp gives 0) fails here, and so
            // does a key out of order. The message names the later of the pair.
            EXPECT_LT(std::strcmp(reportkeys[i - 1].key, reportkeys[i].key), 0) << reportkeys[i].key;
        }
        (scopekey(reportkeys[i]) ? scope : type)++;
    }
    // The two counts fix how many keys each file must have, 144 in all. Adding a key to a file
    // means changing its count here.
    EXPECT_EQ(scope, 70u);
    EXPECT_EQ(type, 74u);
}

TEST(ReportMessages, ShippedFilesPassTheKeyTable) {
    expectinchild([] {
        for (size_t i = 0; i < nreportkeys; i++) {
            const reportkey &k = reportkeys[i];
            std::string text = lookup(k);
            // rfind at position 0 is a prefix test. The check works both ways: a listed warning
            // whose text lacks "Warning" fails, and so does an unlisted key whose text has it.
            EXPECT_EQ(text.rfind("Warning", 0) == 0, warnings.count(k.key) == 1) << k.key << ": " << text;
            // messconversions gives one letter per conversion in order. The
            // ConversionsOfATextInOrder test below shows "%d then %s" giving "ds".
            EXPECT_EQ(messconversions(text.c_str()), k.conversions) << k.key;
            EXPECT_FALSE(text.empty()) << k.key;
        }
    });
}

TEST(ReportMessages, TestCopiesGiveTheKey) {
    expectinchild([] {
        // The tables keep only the c_str pointers, so the strings are static and outlive the
        // lambda.
        static const std::string scope = testcopy("scope"), type = testcopy("type");
        scopemesstable.filename = scope.c_str();
        typemesstable.filename = type.c_str();
        EXPECT_STREQ(scopemessage("R_MULTIGLOBALS"), "R_MULTIGLOBALS");
        EXPECT_STREQ(scopemessage("R_UNUSEDGEN"), "Warning R_UNUSEDGEN");
        // The order matters: "%d %s" is expected, and a text with "%s %d" is the failing case for
        // this key below.
        EXPECT_STREQ(scopemessage("R_PRECASSOCS"), "R_PRECASSOCS %d %s");
        EXPECT_STREQ(scopemessage("R_NOFORMALS"), "Warning R_NOFORMALS %s %s");
        EXPECT_STREQ(scopemessage("R_TUPLESELNAT"), "R_TUPLESELNAT %d %d");
        EXPECT_STREQ(typemessage("T_NORM"), "T_NORM");
    });
}

TEST(ReportMessages, ConversionsOfATextInOrder) {
    struct Case {
        const char *text, *conversions;
    } cases[] = {
        {"none", ""}, {"%d then %s", "ds"}, {"100%% sure, %s", "s"}, {"%x", "?"}, {"%ld", "?"}, {"ends in %", "?"},
    };
    // "%%" is a literal percent and counts for nothing. Any unknown conversion, a length modifier,
    // or a lone trailing "%" turns the whole result into "?".
    for (const Case &c : cases) EXPECT_EQ(messconversions(c.text), c.conversions) << c.text;
}

// A test copy with one line replaced (or dropped, when text is null) ends
// the first lookup with the given reason.
TEST(ReportMessages, BadFileEndsTheRunNamingFileAndKey) {
    // The lookup key differs from the edited key in most cases. The file is checked as a whole, so
    // the bad line is reported whichever key is asked for first.
    struct Case {
        const char *file, *key, *text, *lookup, *reason;
    } cases[] = {
        {"scope", "R_TUPLESELNAT", "R_TUPLESELNAT %s", "R_UNDEFREF",
         "key R_TUPLESELNAT has conversions %s, not %d %d"},
        {"scope", "R_UNDEFREF", "R_UNDEFREF %s", "R_UNDEFREF", "key R_UNDEFREF has conversions %s, not none"},
        {"scope", "R_PRECASSOCS", "R_PRECASSOCS %s %d", "R_UNDEFREF",
         "key R_PRECASSOCS has conversions %s %d, not %d %s"},
        {"scope", "R_NONSTANDARD", "R_NONSTANDARD %n", "R_UNDEFREF", "key R_NONSTANDARD has conversions %?, not %s"},
        {"scope", "R_HIDEALL", nullptr, "R_UNDEFREF", "key R_HIDEALL is missing"},
        {"type", "T_NORM", "T_NORM %d", "T_SUBST", "key T_NORM has conversions %d, not none"},
        {"type", "T_UNIVTYPE", nullptr, "T_SUBST", "key T_UNIVTYPE is missing"},
    };
    testsupport::nocoredump();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Lines are cut at each newline. When the copy ends in a newline, the last step moves at
        // to the end of the text.
        std::string text = testsupport::readfile(testcopy(c.file)), edited;
        // The tab belongs to the prefix, so only the line of exactly this key is replaced or
        // dropped, not a line whose key merely starts with it.
        std::string prefix = std::string(c.key) + "\t";
        for (size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            if (line.rfind(prefix, 0) != 0) edited += line + "\n";
            else if (c.text != nullptr) edited += prefix + c.text + "\n";
        }
        // The edited copy keeps its base name but lives in the scratch directory, so the expected
        // message names the scratch path.
        std::string path = testsupport::scratchdir() + "/" + c.file;
        testsupport::writefile(path, edited);
        bool scope = std::strcmp(c.file, "scope") == 0;
        testsupport::Outcome o = testsupport::ejectinchild([&] {
            (scope ? scopemesstable : typemesstable).filename = path.c_str();
            scope ? scopemessage(c.lookup) : typemessage(c.lookup);
        });
        // Only the first line of standard error is compared. For example, it must read "message
        // file <scratch>/scope: key R_HIDEALL is missing", wrapped by ejected.
        EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("message file " + path + ": " + c.reason));
        EXPECT_NE(o.exitstatus, 0);
    }
}

TEST(ReportMessages, UnknownKeyEndsTheRun) {
    struct Case {
        bool scope;
        const char *key;
    } cases[] = {{true, "R_NOSUCHKEY"}, {true, "T_NORM"}, {false, "R_UNDEFREF"}};
    testsupport::nocoredump();
    for (const Case &c : cases) {
        testsupport::Outcome o = testsupport::ejectinchild([&] { c.scope ? scopemessage(c.key) : typemessage(c.key); });
        // The tables are not repointed here, so the message names their default relative paths. A
        // key with the other table's prefix, such as T_NORM asked of the scope file, is unknown as
        // well.
        std::string file = c.scope ? "orv/lib/en/scope" : "orv/lib/en/type";
        EXPECT_EQ(testsupport::firstline(o.err),
                  testsupport::ejected("message file " + file + ": " + c.key + " is not a key of its reports"))
            << c.key;
    }
}
