// Documents written in the Z standard's mark-up, converted after the
// installed prelude and toolkit sections: they convert without a message,
// give the Unicode text the standard's keys stand for, and give the same
// text as the document written with this system's own key names where it
// has them.  An operator template written with the standard's placeholder
// key declares its operator through optable.
#include <cstring>

#include "convtest.h"

using namespace convtest;
using testsupport::Outcome;

namespace {

std::string toolkit(const std::string &suffix) { return testsupport::toolkitsource(suffix); }

const std::string latexhead = "\\begin{zsection} \\SECTION spec \\parents toolkit \\end{zsection}\n";
const std::string trofhead = ".ZH\nsection spec parents toolkit\n.ZE\n";

// The document's paragraphs converted after the toolkit: what follows its
// own section header.
std::string convertdocument(const char *program, const std::string &paragraphs) {
    bool latex = std::string(program) == "rararor";
    std::string doc = toolkit(latex ? ".tex" : ".z") + (latex ? latexhead : trofhead) + paragraphs;
    Outcome o = convert(program, doc);
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.err, "");
    size_t at = o.out.find("section spec");
    if (at != std::string::npos) at = o.out.find(ZEND, at);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return "";
    std::string rest = o.out.substr(at + strlen(ZEND));
    // The troff header's line end belongs to its paragraph end.
    if (rest.compare(0, strlen(ZNL), ZNL) == 0) rest = rest.substr(strlen(ZNL));
    return rest;
}

TEST(StandardMarkup, KeysOfTheStandard) {
    struct row {
        const char *what;
        const char *program;
        std::string standard;   // the paragraphs in the standard's key names
        const char *own;        // the same with this system's names, if it has others
        std::string unicode;
    } rows[] = {
        {"composition, piping and projection", "rararor",
         "\\begin{zed} S == A \\semi B \\pipe C \\project D \\end{zed}\n",
         "\\begin{zed} S == A \\zcomp B \\zpipe C \\zproj D \\end{zed}\n",
         ZBOX "S == A \u2A1F B \u2A20 C \u2A21 D" ZEND},
        {"a relation template with the placeholder key", "rararor",
         "\\begin{zed} \\relation ( Match \\varg ) \\end{zed}\n", nullptr, ZBOX "relation (Match _ )" ZEND},
        {"Greek names, decorated", "rararor",
         "\\begin{zed} \\alpha, \\beta', \\Gamma? : \\power \\pi \\\\ \\Sigma_1 = \\Omega \\cup \\{ \\eta, \\rho \\}"
         " \\end{zed}\n",
         nullptr,
         ZBOX "\u03B1, \u03B2', \u0393? : \u2119 \u03C0" ZNL "\u03A3" ZSUBO "1" ZSUBC " = \u03A9 \u222A {\u03B7, \u03C1}" ZEND},
        {"line breaks and spaces", "rararor",
         "\\begin{zed} a \\also b \\Also c \\ALSO d \\zbreak e \\zBreak f \\ZBREAK g \\quad h \\qquad i"
         " \\end{zed}\n",
         "\\begin{zed} a \\\\ b \\\\ c \\\\ d \\\\ e \\\\ f \\\\ g \\ h \\ i \\end{zed}\n",
         ZBOX "a" ZNL "b" ZNL "c" ZNL "d" ZNL "e" ZNL "f" ZNL "g h i" ZEND},
        {"subscripted keys", "rararor",
         "\\begin{zed} x = \\nat_1 \\cup \\power_1 X \\cup \\finset_1 X \\cup \\seq_1 X \\end{zed}\n",
         "\\begin{zed} x = \\nat_{1} \\cup \\power_{1} X \\cup \\finset_{1} X \\cup \\seq_{1} X \\end{zed}\n",
         ZBOX "x = \u2115" ZSUBO "1" ZSUBC "  \u222A \u2119" ZSUBO "1" ZSUBC " X \u222A \U0001D53D" ZSUBO "1" ZSUBC
              " X \u222A seq" ZSUBO "1" ZSUBC " X" ZEND},
        {"type colon and superscript marks", "rararor",
         "\\begin{zed} x \\typecolon X \\land y = x \\bsup 2 \\esup \\end{zed}\n",
         "\\begin{zed} x \\typecolon X \\land y = x^{2} \\end{zed}\n",
         ZBOX "x \u2982 X \u2227 y = x" ZSUPO "2" ZSUPC ZEND},
        {"troff: composition, piping and projection", "roffmark", ".ZH\nS == A semi B pipe C project D\n.ZE\n",
         ".ZH\nS == A zcomp B zpipe C zproj D\n.ZE\n", ZBOX "S == A \u2A1F B \u2A20 C \u2A21 D " ZEND ZNL},
        {"troff: Greek names", "roffmark", ".ZH\n\\(*a, \\(*b', \\(*G? : power \\(*p \\(*h \\(*f\n.ZE\n", nullptr,
         ZBOX "\u03B1, \u03B2', \u0393? : \u2119 \u03C0 \u03B8 \u03C6 " ZEND ZNL},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        std::string standard = convertdocument(r.program, r.standard);
        EXPECT_EQ(bytes{standard}, bytes{r.unicode});
        if (r.own != nullptr) {
            EXPECT_EQ(bytes{convertdocument(r.program, r.own)}, bytes{standard});
        }
    }
}

class StandardMarkupFiles : public scratchfiles {};

// optable reads the converted templates: the placeholder key stands apart
// from the operator words, so each template declares its word.
TEST_F(StandardMarkupFiles, PlaceholderDeclaresOperators) {
    std::string doc = toolkit(".tex") + latexhead +
                      "\\begin{zed} \\relation ( Match \\varg ) \\\\\n"
                      "\\function 30 \\leftassoc ( \\varg \\oplus \\varg ) \\end{zed}\n";
    Outcome c = convert("rararor", doc);
    ASSERT_EQ(c.exitstatus, 0);
    EXPECT_EQ(c.err, "");
    testsupport::writefile(path("doc"), c.out);
    Outcome o = testsupport::runprogram({testsupport::bindir() + "/optable", path("doc")});
    EXPECT_EQ(o.exitstatus, 0);
    const std::string header = ZBOX "section spec parents toolkit" ZEND;
    const std::string lines = "\uE007\u2295 I" ZNL "\uE007Match PREP" ZNL;
    size_t at = o.out.find(header);
    ASSERT_NE(at, std::string::npos) << o.out;
    EXPECT_EQ(bytes{o.out.substr(at + header.size(), lines.size())}, bytes{lines});
}

}  // namespace
