// The installation's character maps against the typesetting: every
// character the builders write has an entry in each of the three maps;
// the marks are empty and the spaces blanks in the mark-up maps; the
// spaces have width in troff and the frame characters call macros the
// macro sets define; and every rendering of a symbol in a mark-up map is
// read back by its converter as that very character.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "child.h"
#include "files.h"
#include "page.h"
#include "ucs.h"

using namespace tarno;

namespace {

// A map file as code -> text (the later line for a code wins, as loaded).
std::map<zchartype, std::string> mapfile(const std::string &name) {
    std::map<zchartype, std::string> m;
    std::istringstream in(testsupport::readfile(testsupport::libdir() + "/" + name));
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        m[static_cast<zchartype>(std::stoul(line.substr(0, tab), nullptr, 16))] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return m;
}

const char *const MAPS[] = {"uniroff", "uniroffmarkup", "ucs2larararorup"};

bool ismark(zchartype c) { return c == STARTMARK || c == ENDMARK || c == ERRORMARK || c == FIRSTSTEPMARK || c == STEPMARK; }
bool isspace(zchartype c) { return c >= 0xE022 && c <= 0xE024; }
bool isframe(zchartype c) { return (c >= 0xE031 && c <= 0xE045) || c == 0xE050 || c == 0xE051; }

// The line separator of a report's text is the one exception in the troff
// map: the map is shared with the uniroff program, which ends a line there
// with a newline of its own unless the map gives the separator a text (a
// map line cannot hold a newline); the typesetting shows it as troff shows
// a character without an entry.
TEST(CharMaps, EveryCharacterOfTheBuildersInEveryMap) {
    ASSERT_GT(pagecharacters().size(), 60u);
    for (const char *name : MAPS) {
        std::map<zchartype, std::string> m = mapfile(name);
        for (zchartype c : pagecharacters()) {
            if (c == 0x2028 && std::string(name) == "uniroff") continue;
            EXPECT_TRUE(m.count(c)) << name << " has no entry for " << std::hex << c;
        }
    }
    // Derived code's guards and blocks are among them, and so is what the
    // troff style alone writes, in the troff map.
    for (zchartype c : {0x2337u, 0x2192u, 0x27E6u, 0x27E7u})
        EXPECT_NE(std::find(pagecharacters().begin(), pagecharacters().end(), c), pagecharacters().end()) << std::hex << c;
    ASSERT_FALSE(troffcharacters().empty());
    std::map<zchartype, std::string> troff = mapfile("uniroff");
    for (zchartype c : troffcharacters()) EXPECT_TRUE(troff.count(c)) << "uniroff has no entry for " << std::hex << c;
}

TEST(CharMaps, MarksEmptySpacesBlankInTheMarkUp) {
    std::map<zchartype, std::string> troffmarkup = mapfile("uniroffmarkup"), latex = mapfile("ucs2larararorup"),
                                     troff = mapfile("uniroff");
    for (zchartype c : pagecharacters()) {
        if (ismark(c)) {
            EXPECT_EQ(troffmarkup[c], "") << std::hex << c;
            EXPECT_EQ(latex[c], "") << std::hex << c;
            EXPECT_EQ(troff[c].substr(0, 2), "\\(") << "a special character for the mark " << std::hex << c;
        }
        if (isspace(c)) {
            EXPECT_EQ(troffmarkup[c], " ");
            EXPECT_EQ(latex[c], "~");
        }
    }
    // A tactic's closing ends what its opening in the troff style opened.
    EXPECT_EQ(troff[0xE039], ".Zpara");
    EXPECT_EQ(troff[0xE03F], ".Ztacend");
}

// The macros the troff renderings of the frame characters call are defined
// by the shared paragraph macros, which every macro set sources.
TEST(CharMaps, FramesCallDefinedMacros) {
    std::string macros = testsupport::readfile(testsupport::libdir() + "/tmac/zparas.tmac");
    std::map<zchartype, std::string> troff = mapfile("uniroff");
    for (zchartype c : pagecharacters()) {
        if (!isframe(c) || c == 0xE050 || c == 0xE051) continue;
        const std::string &r = troff[c];
        ASSERT_EQ(r[0], '.') << std::hex << c;
        EXPECT_NE(macros.find("\n.de " + r.substr(1) + "\n"), std::string::npos) << r;
    }
    for (const char *set : {"rproof", "lproof", "dag"}) {
        std::string text = testsupport::readfile(testsupport::libdir() + "/tmac/" + set + ".tmac");
        EXPECT_NE(text.find("\n.mso zparas.tmac\n"), std::string::npos) << set;
        EXPECT_NE(text.find("\n.mso zchars.tmac\n"), std::string::npos) << set;
    }
}

// The spaces measure more than nothing in GNU troff, the marks nothing.
TEST(CharMaps, SpacesHaveWidthMarksNone) {
    std::map<zchartype, std::string> troff = mapfile("uniroff");
    std::string input;
    for (zchartype c : {0xE022, 0xE023, 0xE024, 0xE025, 0xE027})
        input += ".nr w \\w'" + troff[c] + "'\n.tm \\nw\n";
    testsupport::Outcome o =
        testsupport::runprogram({testsupport::bindir() + "/troff", "-ww", "-mrproof"}, input);
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::istringstream in(o.err);
    std::vector<long> w;
    for (long n; in >> n;) w.push_back(n);
    ASSERT_EQ(w.size(), 5u) << o.err;
    EXPECT_GT(w[0], w[1]);
    EXPECT_GT(w[1], w[2]);
    EXPECT_GT(w[2], 0);
    EXPECT_EQ(w[3], 0);
    EXPECT_EQ(w[4], 0);
}

// The symbols of a mark-up map (not the ASCII characters, frames, marks or
// spaces), each written between blanks into a formal paragraph after the
// toolkit's keys, come back from the converter as the characters mapped.
void readsback(const std::string &map, const std::string &suffix, const std::string &converter) {
    std::map<zchartype, std::string> m = mapfile(map);
    bool latex = suffix == ".tex";
    std::string body;
    std::vector<zchartype> expected;
    for (auto &[c, r] : m) {
        if (c < 0x80 || ismark(c) || isspace(c) || isframe(c) || r.empty() || (c >= 0xE000 && c < 0xF900) ||
            c == 0x2028 || c == 0x2029 || c == 0x2038 || c == 0x2196 || c == 0x2197 || c == 0x2198 || c == 0x2199)
            continue;
        body += (latex ? "\\\\\n" : "\n") + r;
        expected.push_back(c);
    }
    std::string header = latex ? "\\begin{zsection} \\SECTION maps \\parents standard\\_toolkit \\end{zsection}\n"
                                 "\\begin{zed}\n"
                               : ".ZH\nsection maps parents standard_toolkit\n.ZE\n.ZH";
    std::string input = testsupport::toolkitsource(suffix) + header + body + (latex ? "\n\\end{zed}\n" : "\n.ZE\n");
    testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/" + converter, "-UCS4"}, input);
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(o.err, "");
    std::u32string text;
    for (size_t i = 0; i + 4 <= o.out.size(); i += 4) {
        const auto *b = reinterpret_cast<const unsigned char *>(o.out.data() + i);
        text += static_cast<char32_t>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
    }
    // The paragraph after the header: its characters other than its opener
    // (the one with ⊢ reads as a conjecture), blanks and line ends.
    size_t at = text.rfind(U"section maps");
    ASSERT_NE(at, std::u32string::npos);
    std::u32string got;
    for (char32_t c : text.substr(text.find(U'\u2029', at) + 1))
        if (c != U' ' && c != U'\u2028' && c != U'\u2029' && c != U'\u2500' && c != U'\ue01d') got += c;
    std::u32string want(expected.begin(), expected.end());
    ASSERT_EQ(got.size(), want.size()) << map;
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_EQ(static_cast<zchartype>(got[i]), static_cast<zchartype>(want[i]))
            << map << ": " << m[want[i]] << " read back as another character";
}

TEST(CharMaps, TroffMarkUpReadsBack) { readsback("uniroffmarkup", ".z", "roffmark"); }
TEST(CharMaps, LatexMarkUpReadsBack) { readsback("ucs2larararorup", ".tex", "rararor"); }

}  // namespace
