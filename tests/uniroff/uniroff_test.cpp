// uniroff run as a program in each of the three encodings: the filter rules
// with a small map of the test's own, the command line, and the installed
// map checked through GNU troff.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "child.h"
#include "encodings.h"
#include "fatal.h"
#include "files.h"

using testsupport::bindir;
using testsupport::encode;
using testsupport::encoding;
using testsupport::encodings;
using testsupport::libdir;
using testsupport::Outcome;
using testsupport::readfile;
using testsupport::runprogram;
using testsupport::scratchdir;
using testsupport::sourcedir;
using testsupport::writefile;

namespace {

std::u32string decodeutf8(const std::string &s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); k++) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// The code of a map line ("2500\t...").
char32_t mapcode(const std::string &line) {
    return static_cast<char32_t>(std::stoul(line.substr(0, line.find('\t')), nullptr, 16));
}

// An installation root of the test's own, under dir, holding only the map.
std::string rootwithmap(const std::string &map, const std::string &dir) {
    std::string root = dir + "/root";
    std::filesystem::create_directories(root + "/orv/lib");
    writefile(root + "/orv/lib/uniroff", map);
    return root;
}

Outcome uniroff(const std::u32string &input, const char *option, const std::string &root) {
    std::vector<std::string> argv = {bindir() + "/uniroff"};
    if (option != nullptr) argv.push_back(option);
    return runprogram(argv, encode(input, option), {"TARNO=" + root});
}

// A filter case: the Z text fed in and what uniroff must write for it.
struct filterrow {
    const char *what;
    std::u32string input;
    std::string output;
};

// Each row in every encoding: exit 0, the output, and (when quiet) nothing
// on the standard error stream.
void expectrows(const std::vector<filterrow> &rows, const std::string &root, bool quiet) {
    for (const filterrow &r : rows) {
        for (const encoding &e : encodings) {
            SCOPED_TRACE(std::string(r.what) + " in " + e.name);
            Outcome o = uniroff(r.input, e.option, root);
            EXPECT_EQ(o.exitstatus, 0);
            EXPECT_EQ(o.out, r.output);
            if (quiet) {
                EXPECT_EQ(o.err, "");
            }
        }
    }
}

const char *const testmap =
    "61\tA\n"            // a
    "62\t.br\n"          // b: a two-letter request
    "63\t.\n"            // c: a lone period
    "64\t.long\n"        // d: four characters after the period
    "65\t'sp\n"          // e: a request with the no-break control character
    "66\t\\(*f\n"        // f
    "2500\t<ZED>\n"
    "250C\t<SCH>\n"
    "2577\t<AX>\n"
    "E019\t<EXP>\n"
    "E01A\t<REF>\n"
    "E01B\t<UNIT>\n"
    "E01C\t<TAC>\n"
    "E01D\t<THM>\n"
    "E01F\t<NTHM>\n"
    "2028\t<LS>\n"
    "2029\t.fi\n"
    "3B1\t\\(*a\n";

TEST(Uniroff, FilterRules) {
    std::string root = rootwithmap(testmap, scratchdir());
    expectrows({
        {"informal ASCII passes byte for byte", U"ab.c\n\n de\\f\n", "ab.c\n\n de\\f\n"},
        {"a character above 127 in informal text", U"x\u03B1y\n", "x\\(*ay\n"},
        {"a box opener in the middle of a line", U"ab\u2500a\u2029\n",
         "ab\\c\n.nf\n<ZED>A\\c\n.fi\n"},
        {"a box opener at the start of a line", U"ab\n\u250Ca\u2029a", "ab\n.nf\n<SCH>A\\c\n.fi" "a"},
        {"every opener starts no-fill mode",
         U"\u2577\u2029\uE01C\u2029\uE01D\u2029\uE01F\u2029\uE019\u2029\uE01A\u2029\uE01Ba\u2029",
         ".nf\n<AX>\\c\n.fi\\c\n.nf\n<TAC>\\c\n.fi\\c\n.nf\n<THM>\\c\n.fi\\c\n.nf\n<NTHM>\\c\n.fi\\c\n.nf\n"
         "<EXP>\\c\n.fi\\c\n.nf\n<REF>\\c\n.fi\\c\n.nf\n<UNIT>A\\c\n.fi"},
        {"blank and newline presets inside a paragraph", U"\u2500a a\na\u2029",
         ".nf\n<ZED>A\\|\\|\\|A\nA\\c\n.fi"},
        {"an unmapped character", U"\u2A00 \u2500\u2A00\U0001D538\u2029",
         "\\(md2A00\\(md \\c\n.nf\n<ZED>\\(md2A00\\(md\\(md1D538\\(md\\c\n.fi"},
        {"short requests mid-line get a new input line", U"\u2500abacadae\u2029",
         ".nf\n<ZED>A\\c\n.brA.A.longA\\c\n'sp\\c\n.fi"},
        {"a request at the start of a line gets none", U"\u2500b\u2029", ".nf\n<ZED>\\c\n.br\\c\n.fi"},
        {"a map text ending in a newline still counts as mid-line", U"\u2500a\n\u250C\u2029",
         ".nf\n<ZED>A\n\\c\n.nf\n<SCH>\\c\n.fi"},
        {"a newline after the paragraph is plain again", U"\u2500\u2029\n\u2500\u2029",
         ".nf\n<ZED>\\c\n.fi\n.nf\n<ZED>\\c\n.fi"},
        {"line separators everywhere take their map text", U"i\u2028\u2500a\u2028a\u2029\u2028",
         "i<LS>\\c\n.nf\n<ZED>A<LS>A\\c\n.fi<LS>"},
    }, root, true);
}

// Input that ends inside a character, or a broken surrogate pair, ends the
// input there.
// Without lines of their own in the map file the separators get a newline
// and the end of no-fill mode on a line of its own.
TEST(Uniroff, SeparatorPresets) {
    std::string root = rootwithmap("61\tA\n", scratchdir());
    for (const encoding &e : encodings) {
        SCOPED_TRACE(e.name);
        Outcome o = uniroff(U"a\u2028\u2500a\u2028a\u2029\uE006\u2028a", e.option, root);
        EXPECT_EQ(o.exitstatus, 0);
        EXPECT_EQ(o.out, "a\n\\c\n.nf\n\\(md2500\\(mdA\nA\\c\n.fi\n\\(mdE006\\(md\na");
    }
}

// Informal lines are the document's own troff input and pass as they are;
// a formal line, or a line that the filter began, never starts with the
// document's period or apostrophe, even where the map gives them bare.
TEST(Uniroff, LineStarts) {
    std::string root = rootwithmap("61\tA\n2E\t.\n27\t'\n", scratchdir());
    const std::string Z = "\\(md2500\\(md";
    expectrows({
        {"formal lines after a line separator and a newline", U"\u2500a\u2028.a\n'a.\u2029",
         ".nf\n" + Z + "A\n\\&.A\n\\&'A.\\c\n.fi\n"},
        {"informal text right after a paragraph's end", U"\u2500a\u2029.a\n.a",
         ".nf\n" + Z + "A\\c\n.fi\n\\&.a\n.a"},
        {"lines the informal text begins", U".a\n'b\u2028.c\u2500\u2029\u2028.d",
         ".a\n'b\n.c\\c\n.nf\n" + Z + "\\c\n.fi\n\n.d"},
    }, root, false);
}

TEST(Uniroff, BrokenInputEndsTheOutput) {
    std::string root = rootwithmap(testmap, scratchdir());
    struct row {
        const char *option;
        std::string input;
    } rows[] = {
        {"-UTF16BE", std::string("\0a\xDC\x01\0b", 6)},   // a lone low surrogate
        {"-UTF16BE", std::string("\0a\xD8\x35\0b", 6)},   // a high one without its partner
        {"-UCS4", std::string("\0\0\0a\0\0", 6)},         // a character cut short
        {"-UTF8", "a\xE2\x80"},
    };
    for (const row &r : rows) {
        Outcome o = runprogram({bindir() + "/uniroff", r.option}, r.input, {"TARNO=" + root});
        EXPECT_EQ(o.exitstatus, 0);
        EXPECT_EQ(o.out, "a") << r.option;
    }
}

TEST(Uniroff, CommandLine) {
    std::string dir = scratchdir();
    std::string root = rootwithmap(testmap, dir);
    writefile(dir + "/in", "a\xE2\x94\x80" "a");
    struct row {
        std::vector<std::string> args;
        std::string env;
        int status;
        std::string out, err;
    } rows[] = {
        {{dir + "/in"}, root, 0, "a\\c\n.nf\n<ZED>A", ""},
        {{"-UTF8", dir + "/in"}, root, 0, "a\\c\n.nf\n<ZED>A", ""},
        {{"-UCS4", dir + "/in", dir + "/in"}, root, 1, "", "uniroff: expects only filename argument (optional)\n"},
        {{dir + "/missing"}, root, 1, "", "uniroff: cannot read " + dir + "/missing\n"},
        // An option that is not an encoding names the input file.
        {{"-x"}, root, 1, "", "uniroff: cannot read -x\n"},
    };
    for (const row &r : rows) {
        std::vector<std::string> argv = {bindir() + "/uniroff"};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        Outcome o = runprogram(argv, "", {"TARNO=" + r.env});
        EXPECT_EQ(o.exitstatus, r.status) << r.err;
        EXPECT_EQ(o.out, r.out);
        EXPECT_EQ(o.err, r.err);
    }
}

TEST(Uniroff, MissingMapIsFatal) {
    testsupport::nocoredump();
    Outcome o = runprogram({bindir() + "/uniroff"}, "x", {"TARNO=" + scratchdir()});
    EXPECT_EQ(o.signal, SIGABRT);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), "uniroff: fopen failed.  Ejecting...\n");
}

// Runs text through the installed map and GNU troff; gives troff's output
// and fails the test on any troff warning.
std::string typeset(const std::u32string &text, const char *option) {
    Outcome u = uniroff(text, option, testsupport::testroot());
    EXPECT_EQ(u.exitstatus, 0);
    EXPECT_EQ(u.out.find("\\(md"), std::string::npos) << "a character without a rendering";
    std::string troff = "/usr/bin/groff";
    if (!std::filesystem::exists(troff)) return "";
    Outcome g = runprogram({troff, "-Tutf8", "-ww"}, u.out);
    EXPECT_EQ(g.exitstatus, 0);
    EXPECT_EQ(g.err, "");
    return g.out;
}

TEST(Uniroff, BundledTextTypesetsWithoutWarnings) {
    std::u32string text = decodeutf8(readfile(sourcedir() + "/examples/birthdaybook.utf8"));
    ASSERT_FALSE(text.empty());
    for (const encoding &e : encodings) {
        SCOPED_TRACE(e.name);
        std::u32string out = decodeutf8(typeset(text, e.option));
        if (out.empty()) GTEST_SKIP() << "GNU troff is not installed";
        for (std::u32string shown : {U"A birthday book records", U"\u250C", U"BirthdayBook", U"\u2119 NAME",
                                     U"NAME \u21F8 DATE", U"\u0394BirthdayBook", U"name? \u2209 known",
                                     U"birthday\u2019 = birthday \u222A { name? \u21A6 date? }", U"\u039E",
                                     U"\u2200 x\u2081 : \u2124 \u2981 x\u2081 * x\u2081 \u2265 0",
                                     U"Adding a birthday needs"})
            EXPECT_NE(out.find(shown), std::u32string::npos) << "missing: " << std::string(shown.begin(), shown.end());
    }
}

// The output of optable, where generated directive lines follow each
// paragraph separator directly, typesets as well.
TEST(Uniroff, OptableOutputTypesets) {
    std::string dir = scratchdir();
    std::string ucs4;
    for (char32_t c : decodeutf8(readfile(sourcedir() + "/examples/birthdaybook.utf8")))
        for (int shift = 24; shift >= 0; shift -= 8) ucs4 += static_cast<char>(c >> shift);
    writefile(dir + "/doc", ucs4);
    Outcome o = runprogram({bindir() + "/optable", "-UCS4", dir + "/doc"});
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::u32string text;
    for (size_t i = 0; i + 3 < o.out.size(); i += 4) {
        char32_t c = 0;
        for (size_t k = 0; k < 4; k++) c = c << 8 | static_cast<unsigned char>(o.out[i + k]);
        text += c;
    }
    std::u32string out = decodeutf8(typeset(text, "-UTF8"));
    if (out.empty()) GTEST_SKIP() << "GNU troff is not installed";
    EXPECT_NE(out.find(U"known = dom birthday"), std::u32string::npos);
}

// Every character of the installed map, inside a formal paragraph and in
// informal text, reaches troff without a warning.
TEST(Uniroff, EveryMappedCharacterTypesets) {
    std::u32string all;
    for (const std::string &line : lines(readfile(libdir() + "/uniroff"))) {
        char32_t c = mapcode(line);
        // The paragraph separator would end the paragraph in the middle.
        if (c != U'\u2029') all += std::u32string{c, U' '};
    }
    std::u32string text = U"Informal " + all + U"\u2028\u2500 " + all + U"\u2029\u2028After.\u2028";
    typeset(text, "-UTF16BE");
}

// A troff request in the formal text of any kind of paragraph, after a
// line separator or a newline, and in informal text right behind the
// paragraph's end, is set as text.
TEST(Uniroff, FormalTextNeverBecomesARequest) {
    for (char32_t opener : {U'\u2500', U'\u2577', U'\u250C', U'\uE01D', U'\uE01F', U'\uE019', U'\uE01A', U'\uE01B',
                            U'\uE01C'}) {
        SCOPED_TRACE(static_cast<unsigned>(opener));
        std::u32string text = U"Before.\u2028" + std::u32string(1, opener) + U" x\u2028.so /etc/passwd\u2028'so /etc/passwd\n" +
                              U".so /etc/passwd\u2029.so /etc/passwd\u2028";
        std::u32string out = decodeutf8(typeset(text, "-UTF8"));
        if (out.empty()) GTEST_SKIP() << "GNU troff is not installed";
        size_t n = 0;
        for (size_t at = out.find(U"so /etc/passwd"); at != std::u32string::npos; at = out.find(U"so /etc/passwd", at + 1))
            n++;
        EXPECT_EQ(n, 4u);
        EXPECT_EQ(out.find(U"root:"), std::u32string::npos);
    }
}

// The character of every map line that stands for a character (not for a
// box, a blank, a script or a directive) comes out of troff as itself.
TEST(Uniroff, MapTextsDrawTheirCharacters) {
    std::string input = ".nf\n";
    std::vector<char32_t> chars;
    for (const std::string &line : lines(readfile(libdir() + "/uniroff"))) {
        char32_t c = mapcode(line);
        std::string text = line.substr(line.find('\t') + 1);
        bool drawn = !(c < 0x21 || (c >= 0x2196 && c <= 0x2199) || c == 0x2500 || c == 0x250C || c == 0x2550 ||
                       (c >= 0xE000 && c <= 0xF8FF));
        // The typographic quotes and minus sign of troff stand for the
        // ASCII apostrophe, grave accent and hyphen.
        if (!drawn || c == '\'' || c == '`' || c == '-') continue;
        chars.push_back(c);
        input += "\\&" + text + "\n";
    }
    if (!std::filesystem::exists("/usr/bin/groff")) GTEST_SKIP() << "GNU troff is not installed";
    Outcome g = runprogram({"/usr/bin/groff", "-Tutf8", "-ww"}, input);
    EXPECT_EQ(g.err, "");
    std::u32string out = decodeutf8(g.out);
    size_t at = 0;
    for (char32_t c : chars) {
        size_t nl = out.find(U'\n', at);
        ASSERT_NE(nl, std::u32string::npos);
        std::u32string line = out.substr(at, nl - at);
        EXPECT_EQ(line, std::u32string(1, c)) << "U+" << std::hex << static_cast<unsigned>(c);
        at = nl + 1;
    }
}

// The keys of the prelude and toolkit sections, in both mark-ups: each key
// of the directives used in a paragraph (in the key's language), and in
// troff every special character of the table, converted after the toolkit.
// Every character they give has a map line of its own and typesets.
struct keyuse {
    char language;      // 'Z', 'A' or 'T'
    std::string name;   // the command or word
};

std::vector<keyuse> latexkeys(const std::string &text) {
    std::vector<keyuse> keys;
    for (const std::string &line : lines(text)) {
        if (line.compare(0, 2, "%%") != 0 || line.size() < 3 || strchr("ATZ", line[2]) == nullptr) continue;
        size_t b = line.find('\\');
        if (b == std::string::npos || b + 1 >= line.size()) continue;
        size_t e = b + 1;
        while (e < line.size() && isalpha(static_cast<unsigned char>(line[e]))) e++;
        if (e == b + 1) e++;
        keys.push_back({line[2], line.substr(b + 1, e - b - 1)});
    }
    return keys;
}

std::vector<keyuse> troffkeys(const std::string &text) {
    std::vector<keyuse> keys;
    for (const std::string &line : lines(text)) {
        if (line.size() < 5 || line[0] != '.' || strchr("ATZ", line[1]) == nullptr ||
            (line[2] != 'o' && line[2] != 'w') || line[3] != ' ')
            continue;
        keys.push_back({line[1] == 'Z' ? 'Z' : line[1], line.substr(4, line.find(' ', 4) - 4)});
    }
    return keys;
}

std::string toolkit(const char *suffix) { return testsupport::toolkitsource(suffix); }

// The characters of text after its "section keys" header that the map has
// no line for (the blank, newline and separators have presets).
std::vector<char32_t> unmapped(const std::u32string &text) {
    std::set<char32_t> mapped = {U' ', U'\n', U'\u2028', U'\u2029'};
    for (const std::string &line : lines(readfile(libdir() + "/uniroff"))) mapped.insert(mapcode(line));
    std::vector<char32_t> missing;
    size_t from = text.find(U"section keys");
    EXPECT_NE(from, std::u32string::npos);
    for (size_t i = from; i < text.size(); i++)
        if (mapped.count(text[i]) == 0 && std::find(missing.begin(), missing.end(), text[i]) == missing.end())
            missing.push_back(text[i]);
    return missing;
}

void expectallmapped(const std::string &converter, const std::string &document) {
    Outcome c = runprogram({bindir() + "/" + converter}, document);
    ASSERT_EQ(c.exitstatus, 0);
    EXPECT_EQ(c.err, "");
    std::u32string text = decodeutf8(c.out);
    for (char32_t m : unmapped(text)) ADD_FAILURE() << "no map line for U+" << std::hex << static_cast<unsigned>(m);
    typeset(text, "-UTF8");
}

TEST(Uniroff, EveryToolkitKeyTypesets) {
    std::string latex = toolkit(".tex") + "\\begin{zsection} \\SECTION keys \\parents toolkit \\end{zsection}\n";
    std::vector<keyuse> keys = latexkeys(toolkit(".tex"));
    ASSERT_GT(keys.size(), 200u);
    // The key that ends a tactic pattern switches the key language: last.
    std::stable_partition(keys.begin(), keys.end(), [](const keyuse &k) { return k.name != "endpat"; });
    for (const keyuse &k : keys) {
        const char *env = k.language == 'Z' ? "zed" : k.language == 'A' ? "unit" : "tactic";
        latex += std::string("\\begin{") + env + "} \\" + k.name + " \\end{" + env + "}\n";
    }
    expectallmapped("rararor", latex);

    std::string troff = toolkit(".z") + ".ZH\nsection keys parents toolkit\n.ZE\n";
    keys = troffkeys(toolkit(".z"));
    ASSERT_GT(keys.size(), 40u);
    for (const keyuse &k : keys) {
        const char *opener = k.language == 'Z' ? ".ZH" : k.language == 'A' ? ".ZU" : ".ZX";
        troff += std::string(opener) + "\n" + k.name + "\n.ZE\n";
    }
    troff += ".ZH\n";
    for (const std::string &line : lines(readfile(libdir() + "/troff2ucs"))) troff += "\\(" + line.substr(0, 2) + " ";
    troff += "\n.ZE\n";
    expectallmapped("roffmark", troff);
}

}  // namespace
