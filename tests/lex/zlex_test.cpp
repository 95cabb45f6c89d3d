// zlex, the lexer's test program: its command line, and what it writes for
// a small document in each encoding.
#include <gtest/gtest.h>

#include "child.h"
#include "lextest.h"

using testsupport::runprogram;

namespace {

TEST(Zlex, WritesTokensParagraphsAndReports) {
    // Informal prose, a Z paragraph with a stray ═, and a program paragraph.
    std::string doc = "prose\n\u2500 x, y : \u2550T\u2029\ue01b begin\u2029";
    // The informal text line comes after the start token, its newline written as U+000A, and the
    // report line comes where the bad character was skipped.
    const char *expected =
        "In yylex(), tok = 260\nInformal text \"proseU+000A\"\nIn yylex(), tok = 296\n"
        "In yylex(), NAME x lang=zed\nIn yylex(), tok = 327\nIn yylex(), NAME y lang=zed\n"
        "In yylex(), tok = 58\nReport S_BADCHAR\nIn yylex(), NAME T lang=zed\nIn yylex(), tok = 299\n"
        "In yylex(), tok = 303\nIn yylex(), tok = 426\nIn yylex(), tok = 299\nIn yylex(), tok = 0\n";
    testsupport::Outcome o = runprogram({ZLEX}, doc);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out, expected);
    std::vector<unsigned> units;
    for (char32_t c : std::u32string(U"prose\n\u2500 x, y : \u2550T\u2029\ue01b begin\u2029")) units.push_back(c);
    // The same characters as UTF-16BE, read with -UTF16BE, must give exactly the same output.
    o = runprogram({ZLEX, "-UTF16BE"}, lextest::utf16be(units));
    EXPECT_EQ(o.out, expected);
}

TEST(Zlex, CommandLine) {
    // A bad encoding, a file operand, or an extra argument each give the usage line on stderr,
    // status 1 and nothing on stdout.
    for (std::vector<std::string> argv : {std::vector<std::string>{ZLEX, "-UTF7"}, {ZLEX, "file"}, {ZLEX, "-UCS4", "x"}}) {
        testsupport::Outcome o = runprogram(argv);
        EXPECT_EQ(o.exitstatus, 1) << argv[1];
        EXPECT_EQ(o.err, "usage: zlex [-UTF8 | -UCS4 | -UTF16BE]\n");
        EXPECT_EQ(o.out, "");
    }
    // With -UCS4 and empty input only the start token and the end come out.
    EXPECT_EQ(runprogram({ZLEX, "-UCS4"}).out, "In yylex(), tok = 260\nIn yylex(), tok = 0\n");
}

}  // namespace
