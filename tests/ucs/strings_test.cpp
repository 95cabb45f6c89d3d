// Z string helpers and the conversions between Z strings and byte strings:
// comparison, copying and joining, code forms, hexadecimal scanning, the raw
// and widened buffers, and the Z string formatter with its fatal text.
#include <gtest/gtest.h>

#include <string>

#include "ucstest.h"

using namespace tarno;
using ucstest::ejected;
using ucstest::fatalline;
using ucstest::u;
using ucstest::z;

namespace {

TEST(ZStrings, Compare) {
    struct Case {
        std::u32string a, b;
        int expected;
    };
    const Case cases[] = {
        {U"abc", U"abc", 0},
        {U"abc", U"ab", 1},     // a string after its own prefix
        {U"ab", U"abc", -1},
        {U"", U"", 0},
        {U"", U"a", -1},
        {U"abd", U"abc", 1},
        {U"\U0001D538", U"z", 1},
        // Compared as unsigned numbers: the top bit does not make a code negative.
        {std::u32string(1, char32_t(0x80000000)), U"a", 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zzstrcmp(z(c.a).data(), z(c.b).data()), c.expected);
        EXPECT_EQ(zzstrcmp(z(c.b).data(), z(c.a).data()), -c.expected);
    }
}

TEST(ZStrings, CompareWithBytes) {
    EXPECT_EQ(zstrcmp(z(U"abc").data(), "abc"), 0);
    EXPECT_EQ(zstrcmp(z(U"abc").data(), "ab"), 1);
    EXPECT_EQ(zstrcmp(z(U"ab").data(), "abc"), -1);
    EXPECT_EQ(zstrcmp(z(U"\u00E9").data(), "\xE9"), 0);   // a byte above 0x7F is its Latin-1 code
    EXPECT_EQ(zstrcmp(z(U"a").data(), "\xE9"), -1);
}

TEST(ZStrings, LengthCopyJoin) {
    auto s = z(U"x\U0001D538y");
    EXPECT_EQ(zstrlen(s.data()), 3u);
    EXPECT_EQ(zstrlen(z(U"").data()), 0u);

    zchartype dest[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(zstrcpy(dest, s.data()), dest);
    EXPECT_EQ(u(dest), U"x\U0001D538y");
    EXPECT_EQ(dest[3], 0u);

    zchartype *copy = zstrdup(s.data());
    EXPECT_NE(copy, s.data());
    EXPECT_EQ(u(copy), U"x\U0001D538y");
    myfree(copy);

    zchartype *joined = zstrcat(s.data(), "a\xE9");
    EXPECT_EQ(u(joined), U"x\U0001D538ya\u00E9");
    myfree(joined);
    joined = zzstrcat(s.data(), z(U"\u2200").data());
    EXPECT_EQ(u(joined), U"x\U0001D538y\u2200");
    myfree(joined);
    joined = zzstrcat(z(U"").data(), z(U"").data());
    EXPECT_EQ(u(joined), U"");
    myfree(joined);
}

TEST(Conversions, CodeForms) {
    struct Case {
        zchartype c;
        std::string form;
    };
    const Case cases[] = {
        {0x41, "A"},          {0x20, " "},         {0x7F, "\x7F"},
        {0x1F, "U+001F"},     {0x0A, "U+000A"},    {0x80, "U+0080"},
        {0xFFFF, "U+FFFF"},   {0x10000, "U-00010000"},
        {0x1D538, "U-0001D538"}, {0xFFFFFFFF, "U-FFFFFFFF"},
    };
    for (const Case &c : cases) {
        char *form = sprintzchar(c.c);
        EXPECT_EQ(form, c.form) << std::hex << c.c;
        myfree(form);
    }
    char *forms = sprintzchars(z(U"a\n\U0001D538").data());
    EXPECT_STREQ(forms, "aU+000AU-0001D538");
    myfree(forms);
    forms = sprintzchars(z(U"").data());
    EXPECT_STREQ(forms, "");
    myfree(forms);
}

TEST(Conversions, ScanHexadecimal) {
    struct Case {
        std::string text;
        zchartype value;
        size_t consumed;
    };
    const Case cases[] = {
        {"3bz", 0x3B * 16 + 35, 3},   // letters count on past F, to z
        {"0041-005A", 0x41, 4},
        {"1D538\tx", 0x1D538, 5},
        {"G", 16, 1},
        {"\t41", 0, 0},               // nothing to read: 0, the position stays
        {"", 0, 0},
        {"-1", 0, 0},
    };
    for (const Case &c : cases) {
        const char *pos = c.text.c_str();
        EXPECT_EQ(scanzchar(&pos), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(pos - c.text.c_str()), c.consumed) << c.text;
    }
}

TEST(Conversions, RawAndWidenedBuffers) {
    EXPECT_STREQ(zchars2rawstr(z(U"\u0141B\u00E9").data()), "AB\xE9");   // the low 8 bits
    std::u32string longtext(500, U'q');
    EXPECT_EQ(std::string(zchars2rawstr(z(longtext).data())), std::string(500, 'q'));
    EXPECT_STREQ(zchars2rawstr(z(U"").data()), "");

    EXPECT_EQ(u(str2zchars("a\xE9\xFF")), U"a\u00E9\u00FF");   // widened as unsigned bytes
    std::string longbytes(300, 'r');
    EXPECT_EQ(u(str2zchars(longbytes.c_str())), std::u32string(300, U'r'));
    EXPECT_EQ(u(str2zchars("x")), U"x");
}

TEST(Conversions, Format) {
    auto name = z(U"\u0394State");
    EXPECT_EQ(u(zsprintf("%s=%c", name.data(), zchartype(0x1D538))), U"\u0394State=\U0001D538");
    EXPECT_EQ(u(zsprintf("100%% \xE9")), U"100% \u00E9");
    EXPECT_EQ(u(zsprintf("[%c]", zchartype(0))), U"[]");   // a 0 character appends nothing
    EXPECT_EQ(u(zsprintf("")), U"");
    // Arguments are never read as formats.
    auto percent = z(U"%d%s");
    EXPECT_EQ(u(zsprintf("<%s>", percent.data())), U"<%d%s>");
    // The buffer grows past its first sizes.
    std::u32string longtext(1000, U'\u2200');
    auto arg = z(longtext);
    EXPECT_EQ(u(zsprintf("%s%s!", arg.data(), arg.data())), longtext + longtext + U"!");
}

TEST(Conversions, FormatWithUnknownConversionIsFatal) {
    EXPECT_EQ(fatalline([] { zsprintf("a%db", 1); }), ejected("Bad fmt in zsprintf: a%db"));
    EXPECT_EQ(fatalline([] { zsprintf("end%"); }), ejected("Bad fmt in zsprintf: end%"));
}

}  // namespace
