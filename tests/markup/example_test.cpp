// The bundled examples in both mark-ups, converted after the toolkit's
// sections, give the same formal paragraphs.  The two mark-ups place
// blanks and line ends differently (LaTeX line ends are not Z line ends,
// troff keeps them; troff keeps informal text, LaTeX drops it), so the
// paragraphs are compared as sequences of tokens.
#include <cctype>
#include <cstring>

#include "convtest.h"

using namespace convtest;
using testsupport::Outcome;

namespace {

std::string document(const std::string &example, const std::string &suffix) {
    return testsupport::toolkitsource(suffix) +
           testsupport::readfile(testsupport::sourcedir() + "/examples/" + example + suffix);
}

std::u32string decode(const std::string &s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); k++)
            c = c << 6 | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out += c;
        i += static_cast<size_t>(n);
    }
    return out;
}

bool isopener(char32_t c) {
    return c == 0x2500 || c == 0x2577 || c == 0x250C || c == 0xE01D || c == 0xE01F ||
           (c >= 0xE019 && c <= 0xE01C);
}

// The tokens of the formal paragraphs from the one whose text starts with
// `from`: blanks and line ends separate tokens; runs of ASCII letters and
// digits, and runs of other ASCII symbols, are tokens; every other
// character is a token of its own.
std::vector<std::u32string> formaltokens(const std::string &text, const std::u32string &from) {
    std::u32string t = decode(text);
    std::vector<std::u32string> tokens;
    bool started = false;
    size_t i = 0;
    auto cls = [](char32_t c) {
        if (c < 0x80 && (isalnum(static_cast<int>(c)) || c == '_')) return 1;
        if (c < 0x80 && strchr("()[]{},;?!'", static_cast<int>(c)) == nullptr) return 2;
        return 0;
    };
    while (i < t.size()) {
        if (!isopener(t[i])) {
            i++;
            continue;
        }
        size_t end = t.find(U'\u2029', i);
        if (end == std::u32string::npos) end = t.size() - 1;
        std::u32string para = t.substr(i, end - i + 1);
        i = end + 1;
        if (!started && para.find(from) == std::u32string::npos) continue;
        started = true;
        for (size_t k = 0; k < para.size();) {
            char32_t c = para[k];
            if (c == U' ' || c == U'\u2028') {
                k++;
                continue;
            }
            int kind = cls(c);
            size_t e = k + 1;
            if (kind != 0)
                while (e < para.size() && para[e] != U' ' && cls(para[e]) == kind) e++;
            tokens.push_back(para.substr(k, e - k));
            k = e;
        }
    }
    return tokens;
}

struct converted {
    Outcome latex, troff;
};

// The example in both mark-ups, converted without a report into the same
// tokens from its section header on, at least `least` of them.
converted bothmarkups(const std::string &example, size_t least) {
    converted c{convert("rararor", document(example, ".tex")), convert("roffmark", document(example, ".z"))};
    EXPECT_EQ(c.latex.exitstatus, 0);
    EXPECT_EQ(c.troff.exitstatus, 0);
    EXPECT_EQ(c.latex.err, "");
    EXPECT_EQ(c.troff.err, "");
    std::u32string header = U"section " + std::u32string(example.begin(), example.end());
    std::vector<std::u32string> a = formaltokens(c.latex.out, header);
    std::vector<std::u32string> b = formaltokens(c.troff.out, header);
    EXPECT_GT(a.size(), least);
    EXPECT_TRUE(a == b) << "LaTeX:\n" << c.latex.out << "\ntroff:\n" << c.troff.out;
    return c;
}

void expectin(const converted &c, const std::vector<std::string> &parts) {
    for (const std::string &part : parts) {
        EXPECT_NE(c.latex.out.find(part), std::string::npos) << part;
        EXPECT_NE(c.troff.out.find(part), std::string::npos) << part;
    }
}

TEST(Example, BothMarkupsGiveTheSameParagraphs) {
    expectin(bothmarkups("birthdaybook", 100),
             {"\u0394BirthdayBook", "\u039EBirthdayBook", "\uE01FknownIsDom \u22A2?", ZAX ZGEN "[X]",
              "birthday' = birthday \u222A {name? \u21A6 date?}"});
}

TEST(Example, TheLibraryInBothMarkupsGivesTheSameParagraphs) {
    expectin(bothmarkups("library", 800),
             {"\u0394Library", "\u039ELibrary", "pre Lend", "Join \u2A1F Lend",
              "Lend \u29F9 (m?)", "\uE01FinitialState \u22A2?", "members \u2216 {m?}"});
}

}  // namespace
