// The lexer's characters, modes and tokens: informal text and formal
// paragraphs, the three encodings, words and strokes, both kinds of
// numerals, strings, characters that begin no token, and texts of any
// length.
#include <gtest/gtest.h>

#include "lextest.h"

using namespace tarno;
using namespace lextest;
using zlibtest::inheap;

namespace {

// One case of a table: a label printed on failure, the input bytes, the expected token line as
// lextest's show writes it, and the report keys expected, an empty string meaning no report at
// all.
struct row {
    const char *what;
    std::string input;
    std::string tokens;
    std::string reports = "";
};

// All rows share one heap; lexall gives each row a fresh lexer state and an empty report list, so
// the tokens and reports compared belong to that row alone, and the pop afterwards leaves the
// state stack as the row found it.
void expectrows(const std::vector<row> &rows) {
    inheap([&] {
        for (const row &r : rows) {
            EXPECT_EQ(lexall(r.input), r.tokens) << r.what;
            EXPECT_EQ(reports(), r.reports) << r.what;
            poplexstate();
        }
    });
}

TEST(Modes, InformalTextAndParagraphs) {
    inheap([] {
        // lexon reads empty bytes from /dev/null, so neither a token nor an informal paragraph
        // comes out.
        EXPECT_EQ(lexall(""), "");
        EXPECT_TRUE(informals().empty());
        poplexstate();

        // With no paragraph opener the whole input, both kinds of newline included, is one
        // informal paragraph, and no token but the end is given.
        EXPECT_EQ(lexall("just prose\nand more\u2028"), "");
        EXPECT_EQ(informals(), std::vector<std::string>{"just prose\nand more\u2028"});
        poplexstate();

        // The newline after a paragraph end belongs to it.
        EXPECT_EQ(lexall("a\u2500 x\u2029\u2028b\u2500 y\u2029\u2028"), "ZED NAME(x) END ZED NAME(y) END");
        EXPECT_EQ(informals(), (std::vector<std::string>{"a", "b"}));
        poplexstate();

        // A directive line is formal text of its own, ended by its newline.
        EXPECT_EQ(lexall("\ue006 12\u2028text\ue005 k\u2028"), "LINE UNIVERSAL(12) DIREND KNOB NAME(k) DIREND");
        EXPECT_EQ(informals(), std::vector<std::string>{"text"});
        poplexstate();
    });
}

TEST(Encodings, UTF16AndUCS4) {
    inheap([] {
        // D835 DD4A is U+1D54A, a letter; a lone low surrogate ends the input.
        EXPECT_EQ(lexall(utf16be({0x2500, 0x20, 0xD835, 0xDD4A, 0x2029}), UTF16BE), "ZED NAME(\U0001D54A) END");
        poplexstate();
        // Reading stops at the low surrogate after x, so y, the paragraph end and END never come
        // out.
        EXPECT_EQ(lexall(utf16be({0x2500, 0x20, 0x78, 0xDD4A, 0x79, 0x2029}), UTF16BE), "ZED NAME(x)");
        poplexstate();
        // Each character takes four bytes here, so these twelve bytes are the three characters
        // behind ZED NAME(a) END.
        std::string ucs4 = {0, 0, 0x25, 0, 0, 0, 0, 'a', 0, 0, 0x20, 0x29};
        EXPECT_EQ(lexall(ucs4, UCS4), "ZED NAME(a) END");
        poplexstate();
    });
}

TEST(Words, StrokesAndScripts) {
    // Decorations join the word they follow, a numbered one written as _2; one standing apart is a
    // STROKE token. In program text names are upper-cased and ! and ' are character tokens. A
    // script left open gives S_MISSCRIPTS and an unmatched ↙ gives S_UNSWARROW, yet the word still
    // comes out whole.
    expectrows({
        {"tab is a symbol", zed(" a\tb"), "ZED NAME(a) NAME(\t) NAME(b) END"},
        {"numbered stroke", zed(" x\u21982\u2196"), "ZED NAME(x_2) END"},
        {"strokes in the order written", zed(" x'\u21982\u2196?"), "ZED NAME(x'_2?) END"},
        {"a broken numbered stroke", zed(" x'\u21982y"), "ZED NAME(x') NAME(\u21982y) END", "S_MISSCRIPTS"},
        {"joined parts", zed(" a_b\u2197c\u2199+ +_- x+"), "ZED NAME(a_b\u2197c\u2199+) NAME(+_-) NAME(x) NAME(+) END"},
        {"a script closed before a separator", zed(" x\u21981\u2196, y\u2197a\u2199; z\u2198b\u2196:"),
         "ZED NAME(x_1) , NAME(y\u2197a\u2199) ; NAME(z\u2198b\u2196) : END"},
        {"stroke alone", zed(" x ' ? \u21983\u2196"), "ZED NAME(x) STROKE(') STROKE(?) STROKE(_3) END"},
        {"output stroke in Z", zed(" a! a !"), "ZED NAME(a!) NAME(a) STROKE(!) END"},
        {"! and ' in program text", unit(" a! b'c"), "UNIT NAME(A) ! NAME(B) ' NAME(C) END"},
        {"! in tactic text", tactic(" ! a"), "TACTIC ! NAME(a) END"},
        {"unbalanced scripts", zed(" a\u2199 b\u2197c\u2196"), "ZED NAME(a\u2199) NAME(b\u2197c\u2196) END",
         "S_UNSWARROW"},
        {"opened twice", zed(" a\u2198b\u2196\u2198"), "ZED NAME(a\u2198b\u2196\u2198) END", "S_MISSCRIPTS"},
    });
}

TEST(Numerals, ZAndTactic) {
    // Z numerals are exact rationals: 1.5 is 3/2, 25E-1 is 25/10 = 5/2, 2E+2 is 200, and 40 digits
    // come out unrounded. A dot with no digit after it is no fraction point, so 1..n gives the
    // name .. after 1. An exponent mark with no digits gives 0 and S_BADEXPONENT.
    expectrows({
        {"range after a numeral", zed(" 1..n"), "ZED UNIVERSAL(1) NAME(..) NAME(n) END"},
        {"fraction and exponent", zed(" 1.5 25E-1 2E+2"), "ZED UNIVERSAL(3/2) UNIVERSAL(5/2) UNIVERSAL(200) END"},
        {"exponent without digits", zed(" 1.5E x"), "ZED UNIVERSAL(0) NAME(x) END", "S_BADEXPONENT"},
        {"40 digits exactly", zed(" 1234567890123456789012345678901234567890"),
         "ZED UNIVERSAL(1234567890123456789012345678901234567890) END"},
        {"tactic numerals", tactic(" 1..2"), "TACTIC UNIVERSAL(1) NAME(..) UNIVERSAL(2) END"},
    });
}

TEST(Numerals, Program) {
    // Program numerals show as whole.fraction E exponent, with - for a missing part: 3.05E-2 keeps
    // its fraction as the two digits 05, and 7E4 has no fraction. Based numerals show as
    // base#value#exponent: 16#FF# is 255, and 2#1_0#E3 drops the underscore to give binary 10,
    // value 2, exponent 3. 4294967296 needs more than 32 bits, so it gives 0 with S_NATOUTSIDE.
    expectrows({
        {"range", unit(" 1..n"), "UNIT ANUMERAL(1.-E-) DOTDOT NAME(N) END"},
        {"dot without digits", unit(" 1. x"), "UNIT ANUMERAL(1.-E-) NAME(X) END", "S_DOTINT"},
        {"fraction, exponent", unit(" 3.05E-2 7E4 3.5 2.0"),
         "UNIT ANUMERAL(3.05E-2) ANUMERAL(7.-E4) ANUMERAL(3.5E-) ANUMERAL(2.0E-) END"},
        {"based", unit(" 16#FF# 2#1_0#E3"), "UNIT ANUMERAL(16#255#-) ANUMERAL(2#2#3) END"},
        {"bad base", unit(" 17#1#"), "UNIT ANUMERAL(17#1#-) END", "S_BADBASE"},
        {"bad digit, no closing hash", unit(" 8#19 x"), "UNIT ANUMERAL(8#1#-) NAME(X) END", "S_BADDIGIT"},
        {"two underscores", unit(" 1__0"), "UNIT ANUMERAL(10.-E-) END", "S_UNDERINNAT"},
        {"trailing underscore", unit(" 1_ x"), "UNIT ANUMERAL(1.-E-) NAME(X) END", "S_TRAILINGUNDERINNAT"},
        {"exponent without digits", unit(" 1E+ x"), "UNIT ANUMERAL(1.-E-) NAME(X) END", "S_INTEXP"},
        {"largest 32-bit value", unit(" 4294967295"), "UNIT ANUMERAL(4294967295.-E-) END"},
        {"2 to the power 32", unit(" 4294967296"), "UNIT ANUMERAL(0.-E-) END", "S_NATOUTSIDE"},
    });
}

TEST(Tokens, CharactersOpenersAndStrings) {
    // Box openers begin paragraphs of their own, with no Z opener. A string keeps its escaped
    // quote and backslash; a string left open is closed by the paragraph end, which still gives
    // END, or by a directive's newline, which still gives DIREND. A character that begins no token
    // gives S_BADCHAR and is skipped.
    expectrows({
        {"boxes", "\u2577 x\u2029\u2577\u2550 x\u2029\u250c\u2550 S\u2029\ue01d\u2029\ue01f T\u2029",
         "AX NAME(x) END GENAX NAME(x) END GENSCH NAME(S) END THEOREM END NAMEDTHEOREM NAME(T) END"},
        {"brackets", zed(" ( ) { } \u27ea \u27eb \u2989 \u298a"),
         "ZED ( ) { } LDATA RDATA LBINDBRA RBINDBRA END"},
        {"strings", zed(" \"a\\\"b\\\\\" \"open") + zed(" x"), "ZED STRING(\"a\"b\\\") STRING(\"open\") END ZED NAME(x) END"},
        {"a string open at a directive's end", "\ue002 \"p\u2028\ue006 3\u2028", "FILE STRING(\"p\") DIREND LINE UNIVERSAL(3) DIREND"},
        {"web statement", std::string(REFINEP) + " 2 \ue017 3 \"x\"" + ENDP,
         "REFINE ANUMERAL(2.-E-) WEBSTMT ANUMERAL(3.-E-) STRING(\"x\") END"},
        {"no token: generic mark alone", zed(" \u2550 x"), "ZED NAME(x) END", "S_BADCHAR"},
        {"no token: bar marker, converter directive", zed(" \ue018\ue00c x"), "ZED NAME(x) END", "S_BADCHAR"},
    });
}

TEST(Tokens, ProgramKeywordsInAnyCase) {
    // Keywords match in any case, so BeGiN and begin are both FWBEGIN, while names come out
    // upper-cased; :=, ** and /= are each one delimiter.
    expectrows({
        {"begin", unit(" BeGiN begin x := y ** 2 /= 3"),
         "UNIT FWBEGIN FWBEGIN NAME(X) BECOMES NAME(Y) POWER ANUMERAL(2.-E-) NOTEQ ANUMERAL(3.-E-) END"},
    });
}

// Symbols of program text are delimiters: a run of them is cut after the
// longest keyword it begins with.  A quote after a name or ')' is the
// attribute mark, elsewhere it begins a character literal.
TEST(Tokens, ProgramDelimitersAndCharacterLiterals) {
    // <>, begins with the keyword <>, so BOX comes before ','; in X:=-1 the cut falls after :=,
    // leaving '-'. In Z the same runs stay single names. ''' is the literal of the quote itself,
    // while 'AB' is no literal, so each of its quotes is a plain ' token.
    expectrows({
        {"a box before a comma", unit(" (I RANGE <>, J RANGE <>)"),
         "UNIT ( NAME(I) FWRANGE BOX , NAME(J) FWRANGE BOX ) END"},
        {"two keywords run together", unit(" X:=-1; Y=>-2..-3"),
         "UNIT NAME(X) BECOMES - ANUMERAL(1.-E-) ; NAME(Y) ARROW - ANUMERAL(2.-E-) DOTDOT - ANUMERAL(3.-E-) END"},
        {"a string after a dot", unit(" K.\"-\";"), "UNIT NAME(K) . STRING(\"-\") ; END"},
        {"a run that begins with no keyword", unit(" #<> x"), "UNIT NAME(#<>) NAME(X) END"},
        {"symbols of Z stay one word", zed(" <>, :=-"), "ZED NAME(<>,) NAME(:=-) END"},
        {"character literals", unit(" 'A' & 'b' & ''' & ' ' & '\"'"),
         "UNIT ANUMERAL('A') & ANUMERAL('b') & ANUMERAL(''') & ANUMERAL(' ') & ANUMERAL('\"') END"},
        {"attribute marks", unit(" A'FIRST T'('x') F(X)'LAST"),
         "UNIT NAME(A) ' NAME(FIRST) NAME(T) ' ( ANUMERAL('x') ) NAME(F) ( NAME(X) ) ' NAME(LAST) END"},
        {"a literal after a keyword", unit(" WHEN 'A' | 'B' =>"),
         "UNIT FWWHEN ANUMERAL('A') | ANUMERAL('B') ARROW END"},
        {"a quote that begins no literal", unit(" 'AB' '\u00e9'"), "UNIT ' NAME(AB) ' ' NAME(\u00e9) ' END"},
    });
}

TEST(Lengths, NoFixedCaps) {
    inheap([] {
        // A word as long as a heap string holds lexes whole; a longer one is
        // cut to it with a report, and lexing goes on after it.
        std::string longest(16382, 'w');
        // 16382 characters lex as one name, and y still follows it.
        EXPECT_EQ(lexall(zed(" " + longest + " y")), "ZED NAME(" + longest + ") NAME(y) END");
        poplexstate();
        // The 100000-character word gives only its first 16382 characters and S_TOOLONG; the rest
        // of the word is dropped, since y is the next token.
        std::string longer(100000, 'w');
        EXPECT_EQ(lexall(zed(" " + longer + " y")), "ZED NAME(" + longest + ") NAME(y) END");
        EXPECT_EQ(reports(), "S_TOOLONG");
        poplexstate();
        // Informal text of any length comes out whole, in order.
        std::string prose;
        // Numbered lines are added until the prose reaches 100000 bytes.
        for (int i = 0; prose.size() < 100000; i++) prose += "line " + std::to_string(i) + "\n";
        // The prose may come out as several informal paragraphs; only their joining, in order,
        // must give it back byte for byte.
        EXPECT_EQ(lexall(prose + zed(" x")), "ZED NAME(x) END");
        std::string joined;
        for (const std::string &p : informals()) joined += p;
        EXPECT_EQ(joined, prose);
        poplexstate();
        // A formal line of 200,000 characters.
        std::string names;
        for (int i = 0; i < 40000; i++) names += " a b";
        // 40000 repeats of " a b" give 80000 names, all on one line.
        lexon(zed(names));
        size_t n = 0;
        while (yylex() != tok::ENDINPUT) n++;
        // ZED, the 80000 names and END: lexon has already taken the start token, and the loop does
        // not count ENDINPUT.
        EXPECT_EQ(n, 80002u);
        // The input holds no newline, so the line number never moves from 1.
        EXPECT_EQ(lexer->lineno, 1u);
    });
}

}  // namespace
