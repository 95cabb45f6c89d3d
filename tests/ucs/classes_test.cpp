// Character classes: letters and digits from the class files (the installed
// ones and small fixtures), their malformed lines, reading each file once,
// and the fixed special and directive characters.  The class files are read
// from the installation root, which a process fixes at its first use, so
// every test of them runs in a child with its own root.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "ucstest.h"

using namespace tarno;
using testsupport::inchild;
using testsupport::Outcome;
using ucstest::ejected;
using ucstest::fatalline;

namespace {

struct Root {
    std::string dir;
    std::string file(const char *name) const { return dir + "/orv/lib/" + name; }
};

// A scratch installation root holding the given class files (none when
// nullopt).
Root makeroot(std::optional<std::string> letters, std::optional<std::string> digits) {
    Root r{testsupport::scratchdir() + "/root"};
    std::filesystem::create_directories(r.dir + "/orv/lib");
    if (letters) testsupport::writefile(r.file("Zletters"), *letters);
    if (digits) testsupport::writefile(r.file("Zdigits"), *digits);
    return r;
}

// Runs fn in a child that uses root (the installed tree when empty) and
// returns what it printed.
std::string inroot(const std::string &root, const std::function<void()> &fn) {
    Outcome o = inchild([&] {
        if (!root.empty()) setenv("TARNO", root.c_str(), 1);
        fn();
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    return o.out;
}

// The answers of a class query for each character, as a string of 0 and 1.
std::string answers(Boolean (*query)(zchartype), std::initializer_list<zchartype> cs) {
    std::string r;
    for (zchartype c : cs) r += query(c) ? '1' : '0';
    return r;
}

void say(const std::string &text) { fputs((text + "\n").c_str(), stdout); }

TEST(Classes, LetterRangeBoundaries) {
    Root r = makeroot("0041-005A\n", std::nullopt);
    EXPECT_EQ(inroot(r.dir, [&] {
                  say(answers(iszletter, {0x40, 0x41, 0x5A, 0x5B, 0x41, 0x5B}));
                  // The file was read once and closed: taking it away changes nothing.
                  std::filesystem::remove(r.file("Zletters"));
                  say(answers(iszletter, {0x50, 0x61, 0x5A}));
              }),
              "011010\n101\n");
}

TEST(Classes, LetterRangesInFileOrder) {
    Root r = makeroot("0041-005A\n0061-007A\n00C0\n1D400-1D7CB rest\n", std::nullopt);
    EXPECT_EQ(inroot(r.dir, [] {
                  say(answers(iszletter, {0x60, 0x61, 0x7A, 0x7B, 0xBF, 0xC0, 0xC1, 0x1D3FF,
                                          0x1D400, 0x1D7CB, 0x1D7CC, ZEOF}));
              }),
              "011001001100\n");
}

TEST(Classes, EmptyLettersFileIsReadOnce) {
    Root r = makeroot("", std::nullopt);
    EXPECT_EQ(inroot(r.dir, [&] {
                  say(answers(iszletter, {0x41}));
                  // A second reading would now fail with "fopen failed".
                  std::filesystem::remove(r.file("Zletters"));
                  say(answers(iszletter, {0x42, 0x43, 0x41}));
              }),
              "0\n000\n");
}

TEST(Classes, MalformedLettersFileIsFatal) {
    const std::string cases[] = {
        "0041+\n",
        "0041-005A\n0061.007A\n",
        "0041 \n",
        "0041",              // a last line without its newline
        "0041-005A\n0061",
        "\t\n",
        "0041-005A" + std::string(14, ' ') + "\n",   // 24 bytes: longer than a line may be
    };
    for (const std::string &letters : cases) {
        Root r = makeroot(letters, std::nullopt);
        EXPECT_EQ(fatalline([&] {
                      setenv("TARNO", r.dir.c_str(), 1);
                      iszletter(0x41);
                  }),
                  ejected("Error reading Z letters file"))
            << letters;
    }
    // A line of 23 bytes with its newline is still whole.
    Root r = makeroot("0041-005A" + std::string(13, ' ') + "\n", std::nullopt);
    EXPECT_EQ(inroot(r.dir, [] { say(answers(iszletter, {0x41})); }), "1\n");
}

TEST(Classes, DigitFlagsAndValues) {
    // U+0030 and U+0091 share a bucket; U+00F2 falls into it too, above both.
    Root r = makeroot(std::nullopt, "0030\td\t0\n0091\tx\t17\n");
    EXPECT_EQ(inroot(r.dir, [&] {
                  say(answers(iszdigit, {0x30, 0x91, 0xF2, 0x2F, 0x31, 0x61}));
                  std::filesystem::remove(r.file("Zdigits"));   // read once
                  say(answers(iszdecimal, {0x30, 0x91, 0xF2}));
                  say(std::string(zdigitvalue(0x30)) + " " + zdigitvalue(0x91));
              }),
              "110000\n100\n0 17\n");
}

TEST(Classes, MalformedDigitsFileIsFatal) {
    const std::string cases[] = {
        "0030d\t0\n",        // no TAB after the code
        "0030\td0\n",        // no TAB after the flag
        "0030\t\n",
        "\n",
        "0030\td\t0",        // a last line without its newline
        "0030\td\t\n",       // no value
        "0030\td\tx\n",      // a value that is no decimal number
        "0030\td\t1 \n",
        "0030\td\t" + std::string(16, '1') + "\n",   // 24 bytes
    };
    for (const std::string &digits : cases) {
        Root r = makeroot(std::nullopt, digits);
        EXPECT_EQ(fatalline([&] {
                      setenv("TARNO", r.dir.c_str(), 1);
                      iszdigit(0x30);
                  }),
                  ejected("Error reading Z digits file"))
            << digits;
    }
    Root r = makeroot(std::nullopt, "0030\td\t" + std::string(15, '1') + "\n");
    EXPECT_EQ(inroot(r.dir, [] { say(zdigitvalue(0x30)); }), std::string(15, '1') + "\n");
}

TEST(Classes, MissingClassFilesAreFatal) {
    Root r = makeroot(std::nullopt, std::nullopt);
    auto inr = [&](Boolean (*query)(zchartype)) {
        return [&r, query] {
            setenv("TARNO", r.dir.c_str(), 1);
            query(0x41);
        };
    };
    EXPECT_EQ(fatalline(inr(iszletter)), ejected("fopen failed"));
    EXPECT_EQ(fatalline(inr(iszdigit)), ejected("fopen failed"));
}

TEST(Classes, InstalledLettersAndDigits) {
    EXPECT_EQ(inroot("", [] {
                  // A z é ª Δ Ξ λ ω ℂ ℕ ℙ ℚ ℝ ℤ 𝔸 𝔽
                  say(answers(iszletter, {0x41, 0x7A, 0xE9, 0xAA, 0x394, 0x39E, 0x3BB, 0x3C9,
                                          0x2102, 0x2115, 0x2119, 0x211A, 0x211D, 0x2124,
                                          0x1D538, 0x1D53D}));
                  // × ÷ 0 ₁ ∀ ∈ ⟨ 𝟎 U+03A2 _
                  say(answers(iszletter, {0xD7, 0xF7, 0x30, 0x2081, 0x2200, 0x2208, 0x27E8,
                                          0x1D7CE, 0x3A2, 0x5F}));
                  // 0 9 ₀ ₉ ² ¹ ⁰ ⁹
                  say(answers(iszdigit, {0x30, 0x39, 0x2080, 0x2089, 0xB2, 0xB9, 0x2070, 0x2079}));
                  say(answers(iszdecimal, {0x30, 0x39, 0x2080, 0x2089, 0xB2, 0xB9, 0x2070, 0x2079}));
                  // A ⁱ ₊ ⁺
                  say(answers(iszdigit, {0x41, 0x2071, 0x208A, 0x207A}));
                  std::string values;
                  for (zchartype c : {0x37u, 0x2080u, 0x2087u, 0xB2u, 0xB3u, 0xB9u, 0x2070u, 0x2076u})
                      values += std::string(zdigitvalue(c)) + " ";
                  say(values);
                  // ∀ A 1 ₁ blank U+E001 end of input
                  say(answers(iszsymbol, {0x2200, 0x41, 0x31, 0x2081, 0x20, 0xE001, ZEOF}));
              }),
              "1111111111111111\n"
              "0000000000\n"
              "11111111\n"
              "11000000\n"
              "0000\n"
              "7 0 7 2 3 1 0 6 \n"
              "1000000\n");
}

TEST(Classes, InstalledFilesStandInAscendingOrder) {
    // A range or digit out of order would hide characters from the lookups.
    std::istringstream letters(testsupport::readfile(testsupport::libdir() + "/Zletters"));
    std::string line;
    long last = -1;
    while (std::getline(letters, line)) {
        const char *pos = line.c_str();
        long lb = scanzchar(&pos), ub = lb;
        if (*pos == '-') {
            pos++;
            ub = scanzchar(&pos);
        }
        EXPECT_EQ(*pos, '\0') << line;
        EXPECT_LE(lb, ub) << line;
        EXPECT_GT(lb, last) << line;
        last = ub;
    }
    std::istringstream digits(testsupport::readfile(testsupport::libdir() + "/Zdigits"));
    last = -1;
    while (std::getline(digits, line)) {
        const char *pos = line.c_str();
        long code = scanzchar(&pos);
        EXPECT_GT(code, last) << line;
        last = code;
    }
}

TEST(Classes, ZdigitvalueOfANonDigitIsFatal) {
    EXPECT_EQ(fatalline([] { zdigitvalue(0x41); }), ejected("Cannot determine value of Z digit"));
}

TEST(Classes, SpecialCharacters) {
    for (zchartype c : {0x20u, 0x21u, 0x27u, 0x28u, 0x29u, 0x3Fu, 0x5Bu, 0x5Du, 0x5Fu, 0x7Bu,
                        0x7Du, 0x2028u, 0x2029u, 0x2196u, 0x2199u, 0x250Cu, 0x2550u, 0x2577u,
                        0x27EAu, 0x27EBu, 0x2989u, 0x298Au, 0xE018u, 0xE01Du, 0xE01Fu})
        EXPECT_TRUE(iszspecial(c)) << std::hex << c;
    for (zchartype c : {0x22u, 0x2Eu, 0x5Cu, 0x7Cu, 0x2195u, 0x219Au, 0x2500u, 0xE017u, 0xE01Eu,
                        0xE020u, ZEOF})
        EXPECT_FALSE(iszspecial(c)) << std::hex << c;
}

TEST(Classes, DirectiveCharacters) {
    for (zchartype c : {0xE001u, 0xE00Au, 0xE013u, 0xE015u, 0xE016u, 0xE02Bu, 0xE030u})
        EXPECT_TRUE(iszdirective(c)) << std::hex << c;
    for (zchartype c : {0xE000u, 0xE014u, 0xE017u, 0xE018u, 0xE01Eu, 0xE02Au, 0xE031u, 0x41u})
        EXPECT_FALSE(iszdirective(c)) << std::hex << c;
}

}  // namespace
