// The typesetting's test program on whole documents: the reports in the
// plain style and the exit status, the root file's paragraphs in the plain
// style, and through the fake troff one set-up per paragraph with "\c" the
// last text written.
#include <gtest/gtest.h>

#include <sstream>

#include "child.h"
#include "files.h"

namespace {

const std::string LS = "\u2028", PS = "\u2029";

std::string box(const std::string &opener, std::initializer_list<std::string> lines) {
    std::string out = opener;
    bool first = true;
    for (const std::string &l : lines) {
        out += (first ? "" : LS) + l;
        first = false;
    }
    return out + PS;
}

std::string document(const std::string &paragraphs) {
    // The prelude with ℙ an operator, as the gathered prelude has it.
    return "\ue002\"/lib/prelude.z\" 0" + LS + box("\u2500", {"section prelude"}) + "\ue007\u2119 PRE" + LS +
           box("\u2500", {"generic (\u2119 _)"}) + box("\u2500", {"[ \U0001d538 ]"}) +
           box("\u2577", {"\u2115 : \u2119 \U0001d538"}) + "\ue002\"spec.z\" 0" + LS +
           box("\u2500", {"section spec parents prelude"}) + paragraphs;
}

const std::string EVERYKIND = box("\u2500", {"[T]"}) + box("\u250c", {"S x : T", "|", "x = x"}) +
                              box("\u2577", {"f : T", "|", "f = f"}) + box("\u2500", {"F ::= a | b"}) +
                              box("\ue01d", {" \u22a2? 1 \u2208 \u2115"});

testsupport::Outcome zpage(const std::string &text, std::vector<std::string> options) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    std::vector<std::string> argv = {ZPAGE};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("spec");
    return testsupport::runprogram(argv, text, {"TARNOPATH=" + dir, "MARKUP=groff"});
}

size_t count(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

TEST(ZpageProgram, EveryKindInThePlainStyle) {
    testsupport::Outcome o = zpage(document(EVERYKIND), {"-a"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, 41), "\nChecking completed: no errors reported.\n");
    for (const char *part : {"\n<E031>\nsection spec parents prelude\n<E032>\n", "\n<E039>\n[T]\n<E03A>\n",
                             "\n<E037> S\nx : T\n<E03B>\nx = x\n<E038>\n", "\n<E039>\nF ::= a | b\n<E03A>\n",
                             "\n<E03C>\n <22A2>?  1 <2208> <2115>\n<E03D>\n"})
        EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
}

TEST(ZpageProgram, OneSetUpPerParagraphThroughTroff) {
    std::string copy = testsupport::scratchdir() + "/copy";
    testsupport::Outcome o = zpage(document(EVERYKIND), {"-T", TARNO_FAKETROFF, "-c", copy});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    std::string input = testsupport::readfile(copy);
    // The section header and the five paragraphs.
    EXPECT_EQ(count(input, "'tm Z:\\n(ZP,\\n(Zk"), 6u) << input;
    // "\c" is the last text; only the catching-up question follows.
    size_t end = input.rfind("\n\\c\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(input.substr(end), "\n\\c\n'nr Zw \\w`x`\n'tm Z:\\n(Zw\n");
}

TEST(ZpageProgram, FaultyDocument) {
    std::string faulty = box("\u2577", {"g : \u2115 )"});
    testsupport::Outcome o = zpage(document(EVERYKIND + faulty), {"-a"});
    EXPECT_EQ(o.exitstatus, 1) << o.err;
    EXPECT_NE(o.out.find("\n\"spec.z\", line 8: This paragraph cannot be read; it is skipped.\n"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("\nChecking completed: some errors yet to eradicate.\n"), std::string::npos);
}

// A scope and a type report in the plain style, with the test copies of
// the message files (each text its key): the name after the message, the
// two types each on its own line after its label.
TEST(ZpageProgram, ScopeAndTypeReports) {
    std::string faulty = box("\u2577", {"f : T", "|", "f = y"}) + box("\u2577", {"h : T", "|", "h = 1"});
    testsupport::Outcome o = zpage(document(box("\u2500", {"[T]"}) + faulty), {"-a", "-M", TARNO_TEST_MESSAGES});
    EXPECT_EQ(o.exitstatus, 1) << o.err;
    EXPECT_NE(o.out.find("<E028>R_UNDEFREF: y\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("<E028>T_UNIVTYPE\n<E028>Number literal's type:\n<E028><1D538>\n<E028>Context's type:\n<E028>T\n"),
              std::string::npos)
        << o.out;
}

// The example with the whole toolkit, in a heap that fills between
// paragraphs and in one that never does: the typesetting's cells survive
// the collections, and the output is the same.
TEST(ZpageProgram, CollectingBetweenParagraphsChangesNothing) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/birthdaybook.z",
                           testsupport::readfile(testsupport::sourcedir() + "/examples/birthdaybook.z"));
    std::vector<std::string> env = {"TARNOPATH=" + dir, "MARKUP=groff"};
    testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "birthdaybook"}, "", env);
    ASSERT_EQ(g.exitstatus, 0) << g.err;
    testsupport::Outcome big = testsupport::runprogram({ZPAGE, "-a", "birthdaybook"}, g.out, env);
    testsupport::Outcome small = testsupport::runprogram({ZPAGE, "-a", "-K", "16", "birthdaybook"}, g.out, env);
    EXPECT_EQ(small.exitstatus, big.exitstatus) << small.err;
    EXPECT_EQ(small.out, big.out);
    EXPECT_NE(big.out.find("Checking completed"), std::string::npos) << big.out;
}

}  // namespace
