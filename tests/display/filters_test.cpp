// linktest and indexfix, run as the real installed programs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "files.h"

namespace {

using namespace testsupport;

// A link counts whatever its target: the dangling link and the link to a file both exit 0, while
// the plain file and the directory exit 1, and nothing is ever printed.
TEST(Linktest, ExitStatusTellsWhetherThePathIsALink) {
    std::string dir = scratchdir();
    writefile(dir + "/plain", "x");
    // The target "nowhere" is never created, so this link dangles.
    ASSERT_EQ(symlink((dir + "/nowhere").c_str(), (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/plain").c_str(), (dir + "/tofile").c_str()), 0);
    struct Case {
        std::string path;
        int status;
    } cases[] = {{dir + "/dangling", 0}, {dir + "/tofile", 0}, {dir + "/plain", 1}, {dir, 1}};
    for (const Case &c : cases) {
        Outcome o = runprogram({bindir() + "/linktest", c.path});
        EXPECT_EQ(o.exitstatus, c.status) << c.path;
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, "");
    }
}

TEST(Linktest, UsageAndMissingPaths) {
    std::string dir = scratchdir();
    // No argument and two arguments are both wrong counts and give the same usage text with status
    // 1.
    for (std::vector<std::string> argv : {std::vector<std::string>{bindir() + "/linktest"},
                                          {bindir() + "/linktest", dir, dir}}) {
        Outcome o = runprogram(argv);
        EXPECT_EQ(o.exitstatus, 1);
        EXPECT_EQ(o.err, "usage: linktest filename\n");
    }
    // A path that does not exist at all is a third outcome, status 2, with the system's message
    // after the path.
    Outcome missing = runprogram({bindir() + "/linktest", dir + "/none"});
    EXPECT_EQ(missing.exitstatus, 2);
    EXPECT_EQ(missing.err, dir + "/none: No such file or directory\n");
}

// Every input line comes out followed by an extra blank line. Text after ".ds Z! \"" defines a
// string that each "\*(Z!" puts in. The last case splits 300 characters into 255 and 45.
TEST(Indexfix, FiltersDefinitionsAndInterpolations) {
    std::string longline(300, 'a');
    std::string longtext(200, 'd');
    struct Case {
        std::string in, out;
    } cases[] = {
        // The definition keeps its newline, so the interpolation brings it.
        {".ds Z! \"abc\nx\\*(Z!y\n", "xabc\ny\n\n"},
        {"a\nb\n", "a\n\nb\n\n"},
        {"last", "last\n"},
        {"x\n\\c", "x\n\n"},
        {"\\c\n", "\\c\n\n"},
        {".ds Z! \"one\n.ds Z! \"two\n\\*(Z!\\*(Z!\n", "two\ntwo\n\n\n"},
        // Before any definition nothing is put in.
        {"a\\*(Z!b\n", "ab\n\n"},
        // Only the exact prefix defines.
        {".ds Z!  \"x\n", ".ds Z!  \"x\n\n"},
        {".ds Z! \"" + longtext + "\n<\\*(Z!>\n", "<" + longtext + "\n>\n\n"},
        // Lines are taken in pieces of 255 characters.
        {longline + "\n", std::string(255, 'a') + "\n" + std::string(45, 'a') + "\n\n"},
    };
    for (const Case &c : cases) {
        // Each case is a fresh run with the case's input on standard input, so no definition
        // carries over between cases.
        Outcome o = runprogram({bindir() + "/indexfix"}, c.in);
        EXPECT_EQ(o.out, c.out) << c.in;
        EXPECT_EQ(o.exitstatus, 0);
        EXPECT_EQ(o.err, "");
    }
}

}  // namespace
