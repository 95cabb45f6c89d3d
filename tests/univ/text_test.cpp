// Universal numbers as text: numerals with fractions and exponents in bytes
// and in Z characters, doubles, and the printed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "univfixture.h"

using namespace tarno;
using namespace univtest;
using testsupport::expectinchild;

TEST(UniversalText, ReadsNumerals) {
    expectinchild([] {
        start();
        // Ten to the 512th as text, the largest power these cases accept: "1E512" and "1E0512"
        // give it, while "1E513" gives bottom.
        const std::string e512 = "1" + std::string(512, '0');
        struct Case {
            const char *text;
            // An empty value means strtouniv must return bottom; the empty input text, by
            // contrast, reads as 0.
            std::string value;   // empty: no number
        } cases[] = {
            {"1.50", "3/2"},      {"-0", "0"},         {"2.5E1", "25"},         {"1E-3", "1/1000"},
            {"1E512", e512},      {"1E513", ""},       {"1E0512", e512},        {"1E5130", ""},
            {"1E99999999999999999999", ""},            {"+7", "7"},             {"", "0"},
            {".5", "1/2"},        {"007", "7"},        {"12.340E+2", "1234"},   {"-1.5E-1", "-3/20"},
            {"3.", "3"},          {"0.000", "0"},      {"-12345678901234567890.5", "-24691357802469135781/2"},
            {"5E", "5"},          {"2E-512", "1/5" + std::string(511, '0')},
        };
        for (const Case &c : cases) {
            univtype u = strtouniv(c.text);
            if (c.value.empty()) {
                EXPECT_EQ(u, bottom) << c.text;
                continue;
            }
            ASSERT_NE(u, bottom) << c.text;
            EXPECT_EQ(S(u), c.value) << c.text;
        }
        // "-0" reads as plain zero with sign 0, not as a negative zero.
        EXPECT_EQ(univ_sign(strtouniv("-0")), 0);
        EXPECT_TRUE(uuis(strtouniv("-0.0"), 0, 1));

        // Long numerals come back digit for digit.
        std::mt19937 rng(5);
        for (int len : {31, 200, 2000}) {
            std::string t(1, static_cast<char>('1' + rng() % 9));
            while (t.size() < static_cast<size_t>(len)) t.push_back(static_cast<char>('0' + rng() % 10));
            // Text read and printed back must match digit for digit; the first digit is drawn from
            // 1 to 9, so no leading zero is dropped.
            EXPECT_EQ(symtext(univtostr(strtouniv(t.c_str()))), t);
            EXPECT_EQ(symtext(univtostr(strtouniv(("-" + t).c_str()))), "-" + t);
        }
    });
    // Only an uppercase E starts an exponent; a lowercase e, a letter or a doubled sign is fatal
    // rather than giving bottom.
    EXPECT_EQ(fatal([] { strtouniv("1x"); }), ejected("bad character in digit string"));
    EXPECT_EQ(fatal([] { strtouniv("1e5"); }), ejected("bad character in digit string"));
    EXPECT_EQ(fatal([] { strtouniv("--1"); }), ejected("bad character in digit string"));
}

TEST(UniversalText, ReadsZNumerals) {
    expectinchild([] {
        start();
        // The UTF-32 literal is reinterpreted as zchartype text, one code point per character.
        auto z = [](std::u32string s) { return zstrtouniv(reinterpret_cast<const zchartype *>(s.c_str())); };
        EXPECT_EQ(S(z(U"1.5E2")), "150");
        EXPECT_EQ(S(z(U"-25")), "-25");
        // Subscript and superscript digits count as ordinary digits: "3₁.₅" reads as 31.5, which
        // is 63/2.
        EXPECT_EQ(S(z(U"1\u00B2")), "12");        // a superscript two is a Z digit
        EXPECT_EQ(S(z(U"1E\u00B2")), "100");
        EXPECT_EQ(S(z(U"3\u2081.\u2085")), "63/2");
        // An exponent too large gives bottom here as it does in strtouniv.
        EXPECT_EQ(z(U"1E999"), bottom);
    });
    // An unrecognized Z character is fatal in the mantissa and in the exponent alike.
    EXPECT_EQ(fatal([] { zstrtouniv(reinterpret_cast<const zchartype *>(U"1x")); }),
              ejected("Cannot determine value of Z digit"));
    EXPECT_EQ(fatal([] { zstrtouniv(reinterpret_cast<const zchartype *>(U"1Ex")); }),
              ejected("Cannot determine value of Z digit"));
}

TEST(UniversalText, ReadsDoubles) {
    expectinchild([] {
        start();
        EXPECT_EQ(S(uufloat(0.5)), "1/2");
        EXPECT_EQ(S(uufloat(-2.25)), "-9/4");
        // Because only six places survive, 1e-7 reads as 0 while 0.1 comes out as exactly 1/10,
        // not the binary value of the double.
        EXPECT_EQ(S(uufloat(1e-7)), "0");   // "%f" keeps six places
        EXPECT_EQ(S(uufloat(0.1)), "1/10");
        // Printed with "%f", 1e300 is a 301-digit integer that converts back to the same double.
        univtype big = uufloat(1e300);   // a "%f" text of over 300 characters
        EXPECT_TRUE(uuisint(big));
        EXPECT_EQ(univtod(big), 1e300);
        EXPECT_EQ(S(big).size(), 301u);
        EXPECT_EQ(S(uufloat(INFINITY)), "1/0");
        EXPECT_EQ(S(uufloat(-INFINITY)), "-1/0");
        // The NaN flag is cleared first so that the check after 0/0 shows this conversion set it.
        uuclearnan();
        EXPECT_EQ(S(uufloat(NAN)), "0/0");
        EXPECT_TRUE(uuhadnan());
    });
}

TEST(UniversalText, Prints) {
    expectinchild([] {
        start();
        // univtostr prints reduced rationals: integers without a denominator and zero as "0"
        // whatever its denominator.
        EXPECT_STREQ(symtext(univtostr(uurat(-3, 4))), "-3/4");
        EXPECT_STREQ(symtext(univtostr(uurat(5, 1))), "5");
        EXPECT_STREQ(symtext(univtostr(uurat(0, 9))), "0");
        EXPECT_STREQ(symtext(univtostr(uurat(0, 0))), "0/0");
        EXPECT_STREQ(symtext(univtostr(uurat(-1, 0))), "-1/0");
        // The result is a symbol cell, which symtext reads.
        EXPECT_EQ(kindof(univtostr(uurat(1, 2))), SYMK);
        // univtostring also prints an infinitesimal part, as "standard + coefficient.e" with the
        // sign inside the coefficient.
        EXPECT_STREQ(symtext(univtostring(uuepsrat(3, 1, 1, 2))), "3 + 1/2.e");
        EXPECT_STREQ(symtext(univtostring(uuepsrat(0, 1, -1, 3))), "0 + -1/3.e");
        EXPECT_STREQ(symtext(univtostring(uurat(7, 3))), "7/3");
    });
    // univtostr refuses a number with an infinitesimal part.
    EXPECT_EQ(fatal([] { univtostr(uuepsrat(3, 1, 1, 2)); }), ejected("bad universal in univtostr"));
}
