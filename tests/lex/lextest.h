// Shared by the lexer's tests: a heap started as a session starts it, a
// lexer state over bytes in memory, and the tokens it gives written as a
// line of text, each named token by its name, a character token as itself,
// a name with its word and decorations, a numeral with its value.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "lex.h"
#include "parse.h"
#include "univ.h"
#include "zlibtest.h"

namespace lextest {

using namespace tarno;

// The bytes of a Z string of UTF-32 text in UTF-16BE.
inline std::string utf16be(const std::vector<unsigned> &units) {
    std::string b;
    for (unsigned u : units) {
        b += static_cast<char>(u >> 8);
        b += static_cast<char>(u & 0xFF);
    }
    return b;
}

// A lexer state reading the bytes, its keywords entered; the stream stays
// open for the life of the test child.
inline void lexon(const std::string &bytes, encodingtype enc = UTF8) {
    static std::vector<std::string> kept;
    kept.push_back(bytes);
    std::string &b = kept.back();
    FILE *fp = b.empty() ? fopen("/dev/null", "r") : fmemopen(b.data(), b.size(), "r");
    encoding = enc;
    parsedefroots(INIT);
    tokscopesroots(INIT);
    yyreports.clear();
    pushlexstate("test", fp, tok::DOCSTART);
    initst();
    yylex();   // the start token
}

inline std::string tokname(nattype t) {
    for (const tokenentry &e : tokentable)
        if (e.num == t) return e.name;
    if (t == tok::NL) return "NL";
    if (t == 0) return "EOF";
    return std::string(1, static_cast<char>(t));
}

inline std::string utf8(const zchartype *z) {
    std::string s;
    for (; *z != 0; z++) {
        zchartype c = *z;
        if (c < 0x80) s += static_cast<char>(c);
        else if (c < 0x800) { s += static_cast<char>(0xC0 | c >> 6); s += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { s += static_cast<char>(0xE0 | c >> 12); s += static_cast<char>(0x80 | (c >> 6 & 0x3F)); s += static_cast<char>(0x80 | (c & 0x3F)); }
        else { s += static_cast<char>(0xF0 | c >> 18); s += static_cast<char>(0x80 | (c >> 12 & 0x3F)); s += static_cast<char>(0x80 | (c >> 6 & 0x3F)); s += static_cast<char>(0x80 | (c & 0x3F)); }
    }
    return s;
}

inline std::string decor(celltype d) {
    switch (kindof(d)) {
    case con::indecor: return "?";
    case con::outdecor: return "!";
    case con::nextdecor: return "'";
    default: return "_" + std::to_string(natdecor_nat(d));
    }
}

inline std::string aexp(celltype v) {
    if (kindof(v) == con::charaexp) return "'" + std::string(1, static_cast<char>(charaexp_nat(v))) + "'";
    auto opt = [](celltype box, bool isint) -> std::string {
        if (box == bottom) return "-";
        return isint ? std::to_string(intbox_val(box)) : std::to_string(natbox_val(box));
    };
    if (kindof(v) == con::bnumaexp)
        return std::to_string(bnumaexp_base(v)) + "#" + std::to_string(bnumaexp_nat(v)) + "#" + opt(bnumaexp_expo(v), true);
    // The fraction as written: its value padded to the digits it was read with.
    std::string frac = opt(dnumaexp_frac(v), false);
    if (frac.size() < dnumaexp_digits(v)) frac.insert(0, dnumaexp_digits(v) - frac.size(), '0');
    return std::to_string(dnumaexp_nat(v)) + "." + frac + "E" + opt(dnumaexp_expo(v), true);
}

// One token as text: NAME(x'), keyword tokens NAME-like with their word,
// STROKE(?), UNIVERSAL(3/2), ANUMERAL(16#255#-), ANUMERAL('c'), STRING("a").
inline std::string show(nattype t, celltype v) {
    std::string name = tokname(t);
    switch (t) {
    case tok::STROKE: return name + "(" + decor(v) + ")";
    case tok::UNIVERSAL: return name + "(" + (v == bottom ? "bottom" : symtext(univtostr(v))) + ")";
    case tok::ANUMERAL: return name + "(" + aexp(v) + ")";
    case tok::STRING: return name + "(\"" + utf8(wsymtext(v)) + "\")";
    case tok::NAME: {
        std::string s = utf8(wsymtext(word_wsym(litname_word(v))));
        for (celltype l = litname_decors(v); l != nil; l = conslist_tail(l)) s += decor(conslist_head(l));
        return name + "(" + s + ")";
    }
    default: return name;
    }
}

// Every token to the end of input, space-separated, the end not written.
inline std::string tokens() {
    std::string out;
    for (int guard = 0; guard < 100000; guard++) {
        nattype t = yylex();
        if (t == tok::ENDINPUT) return out;
        if (!out.empty()) out += ' ';
        out += show(t, yylval);
    }
    return out + " ...";
}

inline std::string lexall(const std::string &bytes, encodingtype enc = UTF8) {
    lexon(bytes, enc);
    return tokens();
}

// The report keys made so far, space-separated.
inline std::string reports() {
    std::string out;
    for (const auto &r : yyreports) out += (out.empty() ? "" : " ") + r.key;
    return out;
}

// The informal-text paragraphs made so far, oldest first.
inline std::vector<std::string> informals() {
    std::vector<std::string> out;
    for (celltype l = parsedefs; l != nil; l = conslist_tail(l))
        out.insert(out.begin(), utf8(wsymtext(informaldef_text(conslist_head(l)))));
    return out;
}

// Paragraph openers and ends, as UTF-8.
constexpr const char *ZEDP = "\u2500", *ENDP = "\u2029", *NLP = "\u2028";
constexpr const char *EXPANDP = "\ue019", *REFINEP = "\ue01a", *UNITP = "\ue01b", *TACTICP = "\ue01c";

inline std::string zed(const std::string &body) { return std::string(ZEDP) + body + ENDP; }
inline std::string unit(const std::string &body) { return std::string(UNITP) + body + ENDP; }
inline std::string tactic(const std::string &body) { return std::string(TACTICP) + body + ENDP; }

}  // namespace lextest
