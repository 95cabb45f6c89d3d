// The converters' pass-through and fast paths against the stages alone: on
// documents built from the pieces of formal and informal text that the fast
// paths take or must leave to the stages, both give the same bytes, the
// same reports and the same exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "convtest.h"
#include "markup.h"

using namespace tarno;

namespace {

struct result {
    int status;
    std::string out, err;
};

std::string contents(FILE *f) {
    std::string s;
    rewind(f);
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    fclose(f);
    return s;
}

result convert(markupkind kind, const std::string &doc, bool fast) {
    markupfastpaths = fast;
    FILE *in = doc.empty() ? fopen("/dev/null", "r") : fmemopen(const_cast<char *>(doc.data()), doc.size(), "r");
    FILE *out = tmpfile(), *err = tmpfile();
    int status = runmarkup(kind, {"fastpath_test"}, in, out, err);
    fclose(in);
    markupfastpaths = true;
    return {status, contents(out), contents(err)};
}

void same(markupkind kind, const std::string &doc) {
    result fast = convert(kind, doc, true), slow = convert(kind, doc, false);
    SCOPED_TRACE(convtest::hex(doc));
    EXPECT_EQ(fast.status, slow.status);
    EXPECT_EQ(convtest::bytes{fast.out}, convtest::bytes{slow.out}) << doc;
    EXPECT_EQ(fast.err, slow.err) << doc;
}

// A document of n pieces drawn from `pieces`, after a head of keys.
std::string randomdoc(std::mt19937 &rng, const std::string &head, const std::vector<std::string> &pieces, int n) {
    std::string d = head;
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    for (int k = 0; k < n; k++) d += pieces[pick(rng)];
    return d;
}

const std::string troffhead =
    ".ZH\nsection prelude\n.ZE\n.Zo cup U+222A\n.Zo mem U+2208\n.Zo nat U+2115\n.Zo vdash U+22A2\n"
    ".Zw natone nat^1\n.Zo hat U+005E\n.Zo quote U+0022\n.Zo sep U+2028\n.Zo pu U+E000\n";

TEST(FastPaths, TroffGivesWhatTheStagesGive) {
    const std::string docs[] = {
        "",
        ".ZH\na<b\n.ZE\n",
        ".ZS Op\nDELTAState\nx?, y^1: nat\n.ZM\nknown' = known cup {x?}\ny^1 mem power known \\(mu 2 - 1\n.ZE\n",
        ".ZS Op\nx: X\n.ZE\n.ZH\nS == { x: nat | x < 10 @ x * x }\n.ZE\n",
        ".ZS\nx^\ny\n.ZE\n",                  // a script mark at the end of a line
        ".ZS\nx^^y^ z\n.ZE\n",
        ".ZS\na\n\n\nb\n.ZE\n",
        ".ZS\na -- comment\nb-c\n.ZE\n",
        ".ZS\na \"s\\\"t\" b\n.ZE\n",
        ".ZS\nf_x_1 <=> a.b \\(mo \\(zz \\(m\n.ZE\n",
        ".ZS\nx\\\ny\\(\n.ZE\n",                 // backslashes at the end of words
        ".ZS\nendpat a | b\n.ZE\n",
        ".ZS\nbad\x01 %x \x7f \xc3\xa9\n.ZE\n",
        ".ZS\nno newline at the end",
        ".ZS\na\n.sp\nb\n.ZM\nc\n.ZE\n",
        ".ZS\nx hat y quote z sep w pu v\n.ZE\n",   // keys whose characters the stages treat
        ".ZS\na\n.ZM  \tb c\n.ZMx\n.ZM\n\n.ZM\n.ZE\n",   // bar lines with blanks and words after them
        ".ZS\nx^\n.ZM\ny\n.ZE\n",
        ".ZS\na\n.ZM  ",                    // a bar line that ends the input
        ".ZH\na\n.ZM\nb vdash c\n.ZE T\n",   // one in a conjecture
        ".ZS\n" + std::string(300, 'w') + " x\n.ZE\n",
        ".ZS\n" + std::string(20000, 'a') + "\n.ZE\n",
    };
    for (const std::string &d : docs) same(TROFFMARKUP, troffhead + d);
    const std::vector<std::string> pieces = {
        ".ZH\n", ".ZS Op\n", ".ZS\n", ".ZE\n", ".ZM\n", ".ZE T\n", ".sp\n", ".ZD \"f\" 1\n", ".Zo new U+03B1\n",
        "x", "y1", "^", "_", " ", "\t", "\n", "\n", "-", "--", "\"", "\\", "\\(mo", "\\(z", "DELTA", "XI",
        "nat", "cup", "natone", "vdash", "hat", "quote", "sep", "endpat", ".", "==", "<", "{", "}", "[", "]",
        "(", ")", "!", "?", "'", "%", "\x01", "|", "@", ",", "informal words ", "\\\"", ".ZL 40\n",
    };
    std::mt19937 rng(20261215);
    for (int k = 0; k < 2000; k++) same(TROFFMARKUP, randomdoc(rng, troffhead, pieces, 60));
}

// The paragraphs' opening and closing lines as the fast path takes them:
// the schema box told from the next line, a zed paragraph held to its end
// for a turnstile, a section header left to the stages, and informal lines
// taken from the input block around request lines.
TEST(FastPaths, TroffParagraphsGiveWhatTheStagesGive) {
    const std::string head = troffhead + ".Zo lsq U+005B\n.Zw sss section\n.Zw ddd DELTA\n";
    const std::string docs[] = {
        ".ZS Op\n[X]\nx: X\n.ZE\n",           // generic by the bracket on the next line
        ".ZS Op\nlsq X\n.ZE\n",                // a key that makes the bracket
        ".ZS Op\n\\(lB X\n.ZE\n",               // a special character that is the bracket
        ".ZS Op  \n\n[X]\n.ZE\n",              // blank lines before it
        ".To foo U+005B\ntext\n.ZS endpat\nfoo\n.ZE\n",   // the name changes the language of the next line
        ".ZS Op[X]\nx\n.ZE\n.ZS Op x\ny\n.ZE\n.ZS nat\nx\n.ZE\n",
        "t\n.ZS --\n[X]\n.ZE\nt\n.ZS %\n[X]\n.ZE\nt\n.ZS Op\n%[X]\n.ZE\nt\n.ZS Op\n--\n[X]\n.ZE\n",
        ".ZH\nsection s2 parents prelude\n.ZE\n.ZH\nsss s3\n.ZE\n.ZH\nx cup y\n.ZE\n",
        ".ZH\nx vdash y\n.ZE\n.ZH\nx vdash y\n.ZE name\n.ZH\na\n.ZS\nb\n.ZE\n",
        ".ZH\nx \"s\" vdash\n.ZE\n.ZH\nx\n.ZE",  // a string; a last line without a newline
        ".ZH  \n\nx\n.ZE  \t\n.ZH\n  x\n.ZE\n.ZH\n-x\n.ZE\n",
        ".ZH\n" + std::string(40000, 'a') + "\n.ZE\n",   // held past the size that writes
        ".ZH\n" + std::string(40000, 'a') + " vdash\n.ZE T\n",
        "text\n.PP\n\xc3\xa9t\xe9\n.ZS\nx\n.ZE\nmore\n.sp\nlast",
    };
    for (const std::string &d : docs) same(TROFFMARKUP, head + d);
    const std::vector<std::string> pieces = {
        ".ZH\n", ".ZH \n", ".ZS Op\n", ".ZS\n", ".ZS S1  \n", ".ZS Op[X]\n", ".ZE\n", ".ZE T\n", ".ZE  \n",
        ".ZM\n", ".sp\n", ".PP\n", "[X]", "lsq", "sss", "ddd", "section", "s", "S", "x", "y", " ", "\n", "\n",
        "vdash", "nat", "cup", "\\(lB", "\"", "^", "-", "endpat", "informal words ", "\xc3\xa9",
    };
    std::mt19937 rng(1614);
    for (int k = 0; k < 1500; k++) same(TROFFMARKUP, randomdoc(rng, head, pieces, 40));
}

const std::string latexhead =
    "\\begin{zsection} \\SECTION prelude \\end{zsection}\n"
    "%%Zinchar \\cup U+222A\n%%Zinchar \\in U+2208\n%%Zchar \\nat U+2115\n"
    "%%Zprechar \\power U+2119\n%%Zchar \\Delta U+0394\n%%Zinchar \\where U+007C\n"
    "%%Zchar \\{ U+007B\n%%Zchar \\} U+007D\n%%Zchar \\quote U+0022\n%%Zchar \\vdash U+22A2\n";

// A zed paragraph the fast path opens is held to its end, for a turnstile
// in it makes it a conjecture (or several), which the final filter writes.
TEST(FastPaths, LatexZedParagraphsGiveWhatTheStagesGive) {
    const std::string docs[] = {
        "\\begin{zed}[X] \\vdash? a \\also [Y] \\vdash? b\\end{zed}\n\\begin{zed}[X]\\end{zed}\n",
        "\\begin{zed}[X]\\end{zed}\\begin{zed}[X] \\\\\n\\vdash? x \\in X\\end{zed}\n",
        "\\begin{zed}[X] \\unknown \\vdash? a\\end{zed}\n\\begin{zed}x\n",
        "\\begin{zed}" + std::string(40000, 'a') + "\\end{zed}\n",   // held past the size that writes
        "\\begin{zed}[X" + std::string(40000, 'a') + "] \\vdash? a\\end{zed}\n",
    };
    for (const std::string &d : docs) same(LATEXMARKUP, latexhead + d);
}

TEST(FastPaths, LatexGivesWhatTheStagesGive) {
    const std::vector<std::string> pieces = {
        "\\begin{zed}\n", "\\begin{schema}{Op}\n", "\\begin{axdef}\n", "\\end{zed}\n", "\\end{schema}\n",
        "\\end{axdef}\n", "\\where\n", "\\\\\n", "x", "y_1", "^2", "_", "^{", "{", "}", " ", "\n", "\n",
        "%% comment\n", "-", "+", "@", ",", ";", ":", "==", "<", "\\cup", "\\in", "\\nat", "\\power", "\\Delta",
        "\\quote", "\\{", "\\}", "\\t1", "~", "&", "\"", "\\ ", "\\unknown", "$a < b$", "informal words ",
        "\\vdash", "?", "[X]", "\\also\n", "%%line 9\n",
    };
    std::mt19937 rng(1512);
    for (int k = 0; k < 2000; k++) same(LATEXMARKUP, randomdoc(rng, latexhead, pieces, 60));
}

}  // namespace
