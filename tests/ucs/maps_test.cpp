// Character maps: the map file rules, translation of characters, Z strings
// and formats, the unknown-character functions, and the choice of the
// mark-up map by the mark-up name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files.h"
#include "ucstest.h"

using namespace tarno;
using testsupport::scratchdir;
using testsupport::writefile;
using ucstest::ejected;
using ucstest::fatalline;
using ucstest::z;

namespace {

int unknowncalls = 0;

char *countingunknown(zchartype c) {
    unknowncalls++;
    char text[32];
    snprintf(text, sizeof text, "?%X?", static_cast<unsigned>(c));
    return mystrdup(text);
}

// Maps are never freed; the ones the tests make stay reachable here.
std::vector<u2smappingtype *> *keptmaps = new std::vector<u2smappingtype *>();

u2smappingtype *loadmap(const std::string &contents) {
    std::string path = scratchdir() + "/map";
    writefile(path, contents);
    u2smappingtype *m = cachemap(path.c_str(), "BLANK", "NEWLINE", countingunknown);
    keptmaps->push_back(m);
    return m;
}

u2smappingtype *emptymap() {
    u2smappingtype *m = new u2smappingtype();
    m->unknown = unknownmarkup;
    keptmaps->push_back(m);
    return m;
}

TEST(Maps, FileRules) {
    u2smappingtype *m = loadmap(
        "41\tAlpha\n"
        "42 bee\n"              // no TAB: the blank is the text's first byte
        "\n"                    // no code at all: U+0000, empty text
        "43\tfirst\n"
        "43\tsecond\n"          // the later line wins
        "20\tSPACE\n"           // hides the preset blank
        "44\t\ttab and  two\n"  // only one TAB is skipped
        "45\t\n"                // empty text
        "4g\tx\n"               // codes stop at the first byte that is not 0-9A-Fa-f
        "c1\tlow bits of 41\n"  // the same bucket as U+0041
        "1d538\tdouble A\n"
        "46\tno newline");      // ignored
    struct Case {
        zchartype c;
        std::string text;
    };
    const Case cases[] = {
        {0x41, "Alpha"},     {0x42, " bee"},  {0x00, ""},
        {0x43, "second"},    {0x20, "SPACE"}, {0x0A, "NEWLINE"},
        {0x44, "\ttab and  two"},             {0x45, ""},
        {0x04, "g\tx"},      {0xC1, "low bits of 41"},
        {0x1D538, "double A"},                {0x46, "?46?"},
    };
    for (const Case &c : cases) EXPECT_EQ(ucs2str(m, c.c), c.text) << std::hex << c.c;
}

TEST(Maps, LineCutAfterItsTabIsIgnored) {
    u2smappingtype *m = loadmap("41\tA\n42\t");
    EXPECT_STREQ(ucs2str(m, 0x41), "A");
    EXPECT_STREQ(ucs2str(m, 0x42), "?42?");
    EXPECT_STREQ(ucs2str(m, 0x20), "BLANK");
}

TEST(Maps, UnknownFunctionAtEachUse) {
    u2smappingtype *m = loadmap("41\tA\n");
    unknowncalls = 0;
    EXPECT_STREQ(ucs2str(m, 0x2200), "?2200?");
    EXPECT_STREQ(ucs2str(m, 0x2200), "?2200?");
    EXPECT_STREQ(ucs2str(m, 0x41), "A");
    EXPECT_EQ(unknowncalls, 2);
    // The end of input is the empty text, without asking the map.
    EXPECT_STREQ(ucs2str(m, ZEOF), "");
    EXPECT_EQ(unknowncalls, 2);
    // A translation stays valid while others are made.
    const char *first = ucs2str(m, 0x3B1);
    ucs2str(m, 0x3B2);
    EXPECT_STREQ(first, "?3B1?");
}

TEST(Maps, TranslateStringsAndFormats) {
    u2smappingtype *m = loadmap("41\t[A]\n25\t[pc]\n3D\t[eq]\n");
    auto s = z(U"A \u2200A");
    EXPECT_STREQ(zcs2str(m, s.data()), "[A]BLANK?2200?[A]");
    EXPECT_STREQ(zcs2str(m, z(U"").data()), "");

    auto name = z(U"AA");
    EXPECT_STREQ(zcs2strf(m, "%s=%c%%\n", name.data(), zchartype(0x41)),
                 "[A][A][eq][A][pc]NEWLINE");
    // Plain bytes above 0x7F are their Latin-1 characters.
    EXPECT_STREQ(zcs2strf(m, "\xE9"), "?E9?");
    // Both buffers grow; the formatted text keeps what "%s" gave it.
    std::u32string longtext(400, U'A');
    auto arg = z(longtext);
    std::string expected;
    for (int i = 0; i < 800; i++) expected += "[A]";
    EXPECT_EQ(std::string(zcs2strf(m, "%s%s", arg.data(), arg.data())), expected);

    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    putzcs(fp, m, s.data());
    fclose(fp);
    EXPECT_EQ(std::string(buf, len), "[A]BLANK?2200?[A]");
    free(buf);
}

TEST(Maps, FormatWithUnknownConversionIsFatal) {
    u2smappingtype *m = loadmap("");
    EXPECT_EQ(fatalline([m] { zcs2strf(m, "x%qy"); }), ejected("Bad fmt in zcs2strf: x%qy"));
}

TEST(Maps, MissingFileIsFatal) {
    std::string path = scratchdir() + "/none";
    EXPECT_EQ(fatalline([&] { cachemap(path.c_str(), " ", "\n", unknownmarkup); }),
              ejected("fopen failed"));
}

TEST(Maps, SessionUnknownFunctions) {
    char *t = unknowntroff(0x1D538);
    EXPECT_STREQ(t, "\\(md1D538\\(md");
    myfree(t);
    t = unknownmarkup(0xE9);
    EXPECT_STREQ(t, "<E9>");
    myfree(t);
}

TEST(Maps, MarkupNameSelectsTheMarkupMap) {
    troffmapping = emptymap();
    troffmarkupmapping = emptymap();
    larararorupmapping = emptymap();
    mkmap(troffmapping, 0x2200, "\\(fa");
    mkmap(troffmarkupmapping, 0x2200, "forall");
    mkmap(larararorupmapping, 0x2200, "\\forall");
    auto s = z(U"\u2200\u2200");
    const char *saved = markup;
    struct Case {
        const char *name;
        std::string text;
    };
    for (const Case &c : {Case{"latex", "\\forall"}, Case{"groff", "forall"},
                          Case{"LaTeX", "forall"}, Case{"latex2e", "forall"}, Case{"", "forall"}}) {
        markup = c.name;
        EXPECT_EQ(zchar2markup(0x2200), c.text) << c.name;
        EXPECT_EQ(zchars2markup(s.data()), c.text + c.text) << c.name;
        // The troff map does not depend on the mark-up.
        EXPECT_STREQ(zchar2str(0x2200), "\\(fa");
        EXPECT_STREQ(zchars2str(s.data()), "\\(fa\\(fa");
    }
    markup = saved;
    troffmapping = troffmarkupmapping = larararorupmapping = nullptr;
}

}  // namespace
