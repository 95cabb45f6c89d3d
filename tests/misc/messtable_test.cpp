// Keyed message tables: the line rules of message files, lazy loading, and
// the fatal ends of a missing key or file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child.h"
#include "fatal.h"
#include "eject.h"
#include "files.h"
#include "misc.h"

using namespace tarno;
using testsupport::firstline;
using testsupport::inchild;
using testsupport::Outcome;

namespace {

const std::string key70 = std::string(60, 'k') + "0123456789";

// One message file exercising every line rule.
const std::string contents =
    "plain\tThe plain text.\n"
    "tabs\t\t\tafter three TABs\tand one inside\n"
    "dup\tfirst\n"
    "lonely\n"                                       // no TAB: empty text
    "\n"                                             // the empty key
    "dup\tsecond\n"
    + key70 + "\tseventy\n"
    "long\t" + std::string(300, 'm') + "\n"
    "caf\xc3\xa9\tbytes above 127\n"
    "last\tno newline";

// Files written under a fresh directory; the table names them absolutely,
// so the installation root plays no part.
struct Table {
    explicit Table(const std::string &text) {
        path = testsupport::scratchdir() + "/messages";
        testsupport::writefile(path, text);
        table.filename = path.c_str();
    }
    std::string path;
    messtabletype table = {nullptr, FALSE, {}};
};

}  // namespace

TEST(Messtable, LineRules) {
    // Tables live as long as their owners: the process, here.
    static Table t(contents);
    struct Case {
        std::string key, mess;
    } cases[] = {
        {"plain", "The plain text."},
        {"tabs", "after three TABs\tand one inside"},
        {"dup", "second"},                     // the later line wins
        {"lonely", ""},
        {"", ""},
        {key70.substr(0, 63), "seventy"},      // keys keep 63 characters
        {"long", std::string(255, 'm')},       // texts keep 255
        {"caf\xc3\xa9", "bytes above 127"},
        {"last", "no newline"},                // a last line without newline counts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(messlookup(&t.table, c.key.c_str()), c.mess);
    }
    EXPECT_TRUE(t.table.ready);
}

TEST(Messtable, FileIsReadAtTheFirstLookupOnly) {
    static Table t("a\tone\n");
    EXPECT_FALSE(t.table.ready);
    // Written after the table was made but before its first lookup.
    testsupport::writefile(t.path, "a\ttwo\n");
    EXPECT_STREQ(messlookup(&t.table, "a"), "two");
    testsupport::writefile(t.path, "a\tthree\n");
    EXPECT_STREQ(messlookup(&t.table, "a"), "two");
}

TEST(Messtable, FindGivesNullForAMissingKey) {
    static Table t("a\tone\n");
    EXPECT_EQ(messfind(&t.table, "b"), nullptr);
    EXPECT_TRUE(t.table.ready);
    EXPECT_STREQ(messfind(&t.table, "a"), "one");
}

TEST(Messtable, MissingKeysAreFatal) {
    struct Case {
        std::string file, key;
    } cases[] = {
        {contents, key70},                  // stored shortened, so not found whole
        {contents, "absent"},
        {"a\tx\nrunaway", "runaway"},       // a key running into the end of the file
        {"a\tx\nrunaway\t\t", "runaway"},   // with TABs after it
        {"a\tx\n", std::string(500, 'z')},  // the message takes any length of key
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Table t(c.file);
        Outcome o = inchild([&] {
            testsupport::nocoredump();
            programname = "prog";
            messlookup(&t.table, c.key.c_str());
        });
        EXPECT_EQ(firstline(o.err), "prog: message() failed to find key: " + c.key + ".  Ejecting...\n");
    }
}

TEST(Messtable, MissingFileIsFatalAtTheFirstLookup) {
    Outcome o = inchild([] {
        testsupport::nocoredump();
        programname = "prog";
        static messtabletype t = {"/nonexistent/messages", FALSE, {}};
        messlookup(&t, "x");
    });
    EXPECT_EQ(firstline(o.err), "prog: fopen failed.  Ejecting...\n");
}

TEST(Messtable, RelativeNamesAreUnderTheInstallationRoot) {
    std::string root = testsupport::scratchdir();
    std::filesystem::create_directories(root + "/orv/lib/en");
    testsupport::writefile(root + "/orv/lib/en/test", "S_key\tfrom the root\n");
    Outcome o = inchild([&] {
        setenv("TARNO", root.c_str(), 1);
        static messtabletype t = {"orv/lib/en/test", FALSE, {}};
        fputs(messlookup(&t, "S_key"), stdout);
    });
    EXPECT_EQ(o.out, "from the root");
}
