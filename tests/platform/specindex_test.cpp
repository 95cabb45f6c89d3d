// The index builder: pages merged per name and kind, names sorted, one
// troff line each; a malformed line skipped with a message naming it;
// nothing for no entries; and the document around the list keeps its
// settings when troff typesets it.
#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "files.h"

using testsupport::Outcome;

namespace {

Outcome specindex(const std::string &input) {
    return testsupport::runprogram({testsupport::bindir() + "/specindex"}, input);
}

// Every expected listing is wrapped in head and tail: head pushes the environment named specindex
// and sets no-fill, one tab stop and a centred bold heading, and the bare .ev in tail pops back to
// the caller's environment.
const std::string head = ".ev specindex\n.nf\n.ta 4.5i\n.sp\n.ce 1\n\\fBIndex\\fP\n.sp 0.5v\n";
const std::string tail = ".sp\n.ev\n";

// Each input line is a name, a backquote and a page. The three lines for "x \fIv\fP" (pages 12, 4,
// 12) merge into one line reading "4, 12", sorted and without the repeat. Lines sort in byte
// order, so ".so" comes before "S", "T", "\(*D" and "x". The \& keeps a leading "." from being
// read as a request.
TEST(Specindex, MergesPagesPerNameAndKindSortedByName) {
    Outcome o = specindex(
        "x \\fIv\\fP`12\n"
        "T \\fIt\\fP`3\n"
        "S \\fIv\\fP`7\n"
        "x \\fIv\\fP`4\n"
        "x \\fIc\\fP`9\n"
        "x \\fIv\\fP`12\n"
        "\\(*D\\fIS\\fP \\fIv\\fP`100\n"
        ".so \\fIg\\fP`1\n");
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, head +
                         "\\&.so \\fIg\\fP\t1\n"
                         "\\&S \\fIv\\fP\t7\n"
                         "\\&T \\fIt\\fP\t3\n"
                         "\\&\\(*D\\fIS\\fP \\fIv\\fP\t100\n"
                         "\\&x \\fIc\\fP\t9\n"
                         "\\&x \\fIv\\fP\t4, 12\n" +
                         tail);
}

TEST(Specindex, SkipsAMalformedLineWithAMessage) {
    // Bad lines: an unknown kind, a missing page, trailing letters, no name, no blank, an empty
    // line and an overlong number. Each must be skipped with the same line-2 message, while its
    // neighbours still print and the exit status stays 0.
    const char *bad[] = {"x \\fIq\\fP`1", "x \\fIv\\fP`", "x \\fIv\\fP`1a", " \\fIv\\fP`1", "x\\fIv\\fP`1", "",
                         "x \\fIv\\fP`1234567890"};
    for (const char *line : bad) {
        Outcome o = specindex(std::string("a \\fIk\\fP`2\n") + line + "\nb \\fIg\\fP`5\n");
        EXPECT_EQ(o.exitstatus, 0);
        EXPECT_EQ(o.err, "specindex: line 2: not an index entry, skipped\n") << line;
        EXPECT_EQ(o.out, head + "\\&a \\fIk\\fP\t2\n\\&b \\fIg\\fP\t5\n" + tail) << line;
    }
    // Empty input gives no output at all, not even head and tail.
    Outcome none = specindex("");
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.exitstatus, 0);
}

TEST(Specindex, TheDocumentKeepsItsSettingsAroundTheList) {
    std::string list = specindex("S \\fIv\\fP`7\n.so \\fIg\\fP`1\n").out;
    std::string doc = ".ft I\n.ta 1i\nbefore\n" + list + "'tm settings \\n(.u \\n(.f \\n[.tabs]\nafter\n";
    Outcome o = testsupport::runprogram({testsupport::bindir() + "/troff"}, doc);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "settings 1 2 72000u\n");
}

}  // namespace
