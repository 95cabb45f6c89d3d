// Reports on standard error: the program-name prefix of whole lines.
#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "eject.h"
#include "misc.h"

using namespace tarno;
using testsupport::inchild;
using testsupport::Outcome;

TEST(Reports, PrefixOnlyWholeLines) {
    struct Case {
        const char *format;
        const char *expected;
    } cases[] = {
        {"word\n", "prog: word\n"},
        {"x\n", "prog: x\n"},            // two characters are enough
        {"\n", "\n"},                    // a newline alone
        {"\nword\n", "\nword\n"},        // begins with a newline
        {"no end", "no end"},            // continued by a later call
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        Outcome o = inchild([&] {
            programname = "prog";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
            fpreport(c.format, 0);
#pragma GCC diagnostic pop
        });
        EXPECT_EQ(o.exitstatus, 0);
        EXPECT_EQ(o.err, c.expected);
    }
}

TEST(Reports, AllThreeFormatTheirArgumentsAlike) {
    Outcome o = inchild([] {
        programname = "prog";
        fpreport("%s has %d\n", "a", 3);
        fptrace("trace %s", "part");
        fptrace("%c", '!');
        // Only the format counts: one that ends a continued line with a
        // newline still gets the prefix.
        fptrace(" %s\n", "end");
        fpdebug("%05d\n", 42);
    });
    EXPECT_EQ(o.err, "prog: a has 3\ntrace part!prog:  end\nprog: 00042\n");
}

TEST(Reports, LongTextsAreWrittenWhole) {
    std::string text(5000, 'L');
    Outcome o = inchild([&] {
        programname = "prog";
        fpreport("%s\n", text.c_str());
    });
    EXPECT_EQ(o.err, "prog: " + text + "\n");
}
