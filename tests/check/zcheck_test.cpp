// The checker through its test program: documents read paragraph by
// paragraph into their sections, the reports in the order raised, and the
// end paragraph whose flag is the exit status.  Reports show their keys
// (the test copies of the message files).
#include <gtest/gtest.h>

#include "checktest.h"
#include "child.h"
#include "encodings.h"
#include "files.h"

using namespace checktest;

namespace {

using lines = std::vector<std::string>;

const std::string A = "\U0001d538", N = "\u2115", P = "\u2119";

// Operator directives for the words of templates, as the preprocessor
// writes them before a section.
std::string operators(std::initializer_list<std::string> words) {
    std::string out;
    for (const std::string &w : words) out += directive(U'\ue007', w + " I");
    return out;
}

struct reportcase {
    const char *what;
    std::string text;
    lines options;
    lines expected;  // the scope reports, "section what who"
    const char *end;
};

void PrintTo(const reportcase &c, std::ostream *os) { *os << c.what; }

class Reports : public ::testing::TestWithParam<reportcase> {};

TEST_P(Reports, InTheOrderRaised) {
    const reportcase &c = GetParam();
    checked r = zcheck(prelude() + c.text, c.options);
    EXPECT_EQ(reports(r), c.expected) << c.what << "\n" << r.err;
    ASSERT_FALSE(r.lines.empty()) << r.err;
    EXPECT_EQ(r.lines.back(), c.end);
    EXPECT_EQ(r.status, std::string(c.end) == "enddef flawed TRUE" ? 1 : 0);
    // Formal paragraphs, informal text without a destination and the file
    // and line directives are never delivered.
    for (const std::string &l : r.lines) {
        std::string kind = fields(l)[0];
        EXPECT_TRUE(kind == "reportdef" || kind == "tcdef" || kind == "yydef" || l == r.lines.back()) << l;
    }
}

std::string casename(const ::testing::TestParamInfo<reportcase> &info) {
    std::string n = info.param.what;
    for (char &ch : n)
        if (ch == ' ') ch = '_';
    return n;
}

const std::string header = file("/s/spec.z") + zed({"section spec"});

INSTANTIATE_TEST_SUITE_P(
    Zcheck, Reports,
    ::testing::Values(
        // Two reports of one paragraph, then the next paragraph's.
        reportcase{"templates",
                   header + operators({"+", "-"}) + zed({"function 30 leftassoc (_ + _)"}) +
                       zed({"function 30 rightassoc (_ + _)"}) + zed({"function 30 leftassoc (_ - _)"}),
                   {},
                   {"spec R_MULTIFIX  _ + _ ", "spec R_PRECASSOCS 30  _ + _   _ + _ ",
                    "spec R_PRECASSOCS 30  _ + _   _ - _ "},
                   "enddef flawed TRUE"},
        // Parents: a diamond says nothing, a repeated parent once, unknown and
        // self parents are bad (-w: the empty sections are no matter here).
        reportcase{"imports",
                   header + zed({"[ S ]"}) + zed({"section b parents spec"}) + zed({"section c parents spec"}) +
                       zed({"section d parents b, c"}) + zed({"section e parents spec, spec"}) +
                       zed({"section f parents nosuch"}) + zed({"section g parents g"}),
                   {"-w"},
                   {"e R_MULTISECTS spec", "f R_BADPARENT nosuch", "g R_BADPARENT g"},
                   "enddef flawed TRUE"},
        // A header without parents imports the prelude (𝔸 clashes); one with
        // parents does not, and the prelude imports nothing.
        reportcase{"prelude by default",
                   header + zed({"[ " + A + " ]"}) + zed({"section other parents spec"}) + zed({"[ T ]"}) +
                       zed({"section third parents other"}) + zed({"[ T ]"}),
                   {},
                   {"spec R_MULTIGLOBALS " + A, "third R_MULTIGLOBALS T"},
                   "enddef flawed TRUE"},
        // A link gives way silently, a given set does not.
        reportcase{"links",
                   header + directive(U'\ue005', "x") + zed({"[ x ]"}) + zed({"[ x ]"}),
                   {},
                   {"spec R_MULTIGLOBALS x"},
                   "enddef flawed TRUE"},
        // Under the reckless directive nothing is reported, syntax reports
        // included, and nothing enters the environment.
        reportcase{"reckless",
                   header + zed({"[ R ]"}) + directive(U'\ue009', "1") + zed({"[ R ]"}) + zed({"[ Q ]"}) +
                       ax({"x : : ;"}) + directive(U'\ue009', "0") + zed({"[ Q ]"}),
                   {},
                   {},
                   "enddef flawed FALSE"},
        // A generic parameter never used is a warning, which -w drops.
        reportcase{"unused generic",
                   header + ax({"\u2550[X] c : " + N}),
                   {},
                   {"spec Warning R_UNUSEDGEN X"},
                   "enddef flawed FALSE"},
        reportcase{"unused generic without warnings",
                   header + ax({"\u2550[X] c : " + N}),
                   {"-w"},
                   {},
                   "enddef flawed FALSE"},
        // Tame and abbreviation directives need a generic name.
        reportcase{"directives",
                   header + zed({"[ S ]"}) + directive(U'\ue00b', "S") + directive(U'\ue00b', "nosuch") +
                       directive(U'\ue001', "S") + directive(U'\ue001', "nosuch"),
                   {},
                   {"spec R_TAMENONGEN S", "spec R_TAMEUNKNOWN nosuch", "spec R_ABBREVNONGEN S",
                    "spec R_ABBREVUNKNOWN nosuch"},
                   "enddef flawed TRUE"}),
    casename);

TEST(Zcheck, WhereAndQuiet) {
    // The report of a paragraph tells its line; a quiet paragraph's reports
    // are quiet, and so is one that points at nothing.
    checked r = zcheck(prelude() + header + line(12) + zed({"[ S ]"}) + line(20) + zed({"[ S ]"}) +
                       directive(U'\ue008', "1") + line(30) + zed({"[ S ]"}) + directive(U'\ue008', "0") +
                       directive(U'\ue001', "nosuch"));
    ASSERT_EQ(r.lines.size(), 4u) << r.err;
    std::vector<std::string> f = fields(r.lines[0]);
    EXPECT_EQ(f[2] + " " + f[3] + " " + f[4], "FALSE paragraph starting at line 20: R_MULTIGLOBALS");
    f = fields(r.lines[1]);
    EXPECT_EQ(f[2] + " " + f[3] + " " + f[4], "TRUE paragraph starting at line 30: R_MULTIGLOBALS");
    f = fields(r.lines[2]);
    EXPECT_EQ(f[2] + " " + f[4] + " " + f[5], "TRUE R_ABBREVUNKNOWN nosuch");
}

TEST(Zcheck, DocumentTrace) {
    // -dp traces the documents opened, the imports and the end.
    checked r = zcheck(prelude() + header + zed({"section two parents spec, spec"}), {"-dp"});
    EXPECT_EQ(r.err,
              "zcheck: newdoc(prelude)\n"
              "zcheck: newdoc(spec)\n"
              "zcheck: performimport(parent=prelude) when checker->doc=spec\n"
              "zcheck: In pfmimport, importing prelude into spec\n"
              "zcheck: newdoc(two)\n"
              "zcheck: performimport(parent=spec) when checker->doc=two\n"
              "zcheck: In pfmimport, importing spec into two\n"
              "zcheck: performimport(parent=spec) when checker->doc=two\n"
              "zcheck: In performenddoc(), ending two\n");
}

TEST(Zcheck, Encodings) {
    // The text in each encoding the options name gives the same reports.
    std::string text = prelude() + header + zed({"[ S ]"}) + zed({"[ S ]"});
    std::u32string wide;
    for (const char *p = text.c_str(); *p != 0;) {
        // Back to code points, to encode them again.
        unsigned char c = static_cast<unsigned char>(*p);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : c & (0x7F >> n);
        for (int i = 1; i < n; i++) v = (v << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
        wide += v;
        p += n;
    }
    for (const testsupport::encoding &e : testsupport::encodings) {
        lines options;
        if (e.option != nullptr) options.push_back(e.option);
        checked r = zcheck(testsupport::encode(wide, e.option), options);
        EXPECT_EQ(reports(r), lines{"spec R_MULTIGLOBALS S"}) << e.name << "\n" << r.err;
        EXPECT_EQ(r.status, 1) << e.name;
    }
}

TEST(Zcheck, BeforeAnyHeader) {
    // A syntax report before the first header is kept against the stand-by
    // document, which flaws the run; paragraphs there clash with nothing of
    // the sections.
    checked r = zcheck(zed({"[ S ]"}) + ax({"x : : ;"}) + prelude() + header + zed({"[ S ]"}));
    ASSERT_EQ(r.lines.size(), 2u) << r.err;
    EXPECT_EQ(fields(r.lines[0])[0], "yydef");
    EXPECT_EQ(r.lines[1], "enddef flawed TRUE");
    EXPECT_EQ(r.status, 1);
    // Without the report the run is clean.
    r = zcheck(zed({"[ S ]"}) + prelude() + header + zed({"[ S ]"}));
    EXPECT_EQ(r.lines, lines{"enddef flawed FALSE"}) << r.err;
    EXPECT_EQ(r.status, 0);
}

TEST(Zcheck, NoPreludeWithNumbers) {
    // A prelude without the number type: number literals have nothing to
    // be typed by, and the run still reaches its end.
    checked r = zcheck(file("/s/spec.z") + zed({"section prelude"}) + ax({"s == {42, 7}"}) +
                       zed({"section spec"}) + ax({"t == (42, s)"}));
    EXPECT_EQ(r.lines, lines{"enddef flawed FALSE"}) << r.err;
}

TEST(Zcheck, MainDocumentOnTheSearchPath) {
    // A name found only with ".tex" is found under LaTeX mark-up only; a
    // name not found at all ends with status 2.
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/texonly.tex", "");
    std::string text = prelude() + header;
    for (const char *m : {"groff", "latex"}) {
        testsupport::Outcome o = testsupport::runprogram({ZCHECK, "-M", TARNO_TEST_MESSAGES, "texonly"}, text,
                                                         {"TARNOPATH=" + dir, std::string("MARKUP=") + m});
        if (std::string(m) == "latex") {
            EXPECT_EQ(o.exitstatus, 0) << o.err;
            EXPECT_EQ(o.out, "enddef flawed FALSE\n");
        } else {
            EXPECT_EQ(o.exitstatus, 2);
            EXPECT_EQ(o.out, "");
            EXPECT_NE(o.err.find("texonly"), std::string::npos) << o.err;
        }
    }
}

TEST(Zcheck, CollectingBetweenParagraphsChangesNothing) {
    // The example with the whole toolkit, gathered by the preprocessor, in
    // a heap that fills between paragraphs and in one that never does.
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/birthdaybook.z",
                           testsupport::readfile(testsupport::sourcedir() + "/examples/birthdaybook.z"));
    testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "birthdaybook"}, "",
                                                     {"TARNOPATH=" + dir, "MARKUP=groff"});
    ASSERT_EQ(g.exitstatus, 0) << g.err;
    std::vector<std::string> env = {"TARNOPATH=" + dir, "MARKUP=groff"};
    testsupport::Outcome big = testsupport::runprogram({ZCHECK, "-M", TARNO_TEST_MESSAGES, "birthdaybook"}, g.out, env);
    testsupport::Outcome small =
        testsupport::runprogram({ZCHECK, "-M", TARNO_TEST_MESSAGES, "-K", "16", "birthdaybook"}, g.out, env);
    // Clean either way: no report, the end flag FALSE, exit status 0.
    EXPECT_EQ(big.exitstatus, 0) << big.err;
    EXPECT_EQ(big.out, "enddef flawed FALSE\n");
    EXPECT_EQ(small.exitstatus, 0) << small.err;
    EXPECT_EQ(small.out, big.out);
    unsigned collections = 0;
    ASSERT_EQ(sscanf(small.err.c_str(), "zcheck: %u collections", &collections), 1) << small.err;
    EXPECT_GT(collections, 2u);
}

// The end-of-run check: a section with nothing formal after its header.
INSTANTIATE_TEST_SUITE_P(
    NoFormals, Reports,
    ::testing::Values(
        // An informal section is reported unless it is named like the start of
        // its file's name; -w drops the warning.
        reportcase{"no formals",
                   file("/s/notes.z") + zed({"section notes"}) + informal("Only words.") +
                       file("/s/spec.z") + zed({"section informal"}) + informal("Only words."),
                   {},
                   {"- Warning R_NOFORMALS informal groff -"},
                   "enddef flawed FALSE"},
        reportcase{"no formals without warnings",
                   file("/s/spec.z") + zed({"section informal"}) + informal("Only words."),
                   {"-w"},
                   {},
                   "enddef flawed FALSE"}),
    casename);

}  // namespace
