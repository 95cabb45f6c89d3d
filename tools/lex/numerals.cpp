// The two kinds of numerals: those of Z and tactic text, exact rationals of
// any length with an optional fraction and exponent, and those of program
// text, 32-bit numbers in a base from 2 to 16 with '_' between digits, an
// optional fraction and exponent, each malformed part reported.
#include "lexinternal.h"
#include "univ.h"

namespace tarno {

// ---------------------------------------------------------------- numerals of Z and tactic text
namespace {

// Decimal digits, each stored as the ASCII digit of its value.
bool lexdigits(std::vector<zchartype> &text) {
    bool any = false;
    while (lexdecimal(nibble())) {
        text.push_back(static_cast<zchartype>('0' + (zdigitvalue(nibble())[0] - '0')));
        gobble();
        any = true;
    }
    return any;
}

}  // namespace

tqnode lexuniv() {
    lexstate *s = lexer;
    std::vector<zchartype> &text = s->yytext;
    lexdigits(text);
    if (nibble() == '.') {
        gobble();
        if (lexdecimal(nibble())) {
            text.push_back('.');
            lexdigits(text);
        } else {
            // A range after a numeral keeps both of its dots.
            spewup('.');
        }
    }
    if (nibble() == 'E') {
        gobble();
        std::vector<zchartype> exponent = {'E'};
        zchartype sign = nibble();
        if (sign == '+' || sign == '-') {
            exponent.push_back(sign);
            gobble();
        }
        if (!lexdigits(exponent)) {
            lexerror("S_BADEXPONENT");
            return {tok::UNIVERSAL, uurat(0, 1)};
        }
        text.insert(text.end(), exponent.begin(), exponent.end());
    }
    text.push_back(0);
    return {tok::UNIVERSAL, zstrtouniv(text.data())};
}

// ---------------------------------------------------------------- numerals of program text
namespace {

// The value of a digit of a program numeral, or -1 for a character that is
// none; 'E' is no digit in base 10, where it begins the exponent.
int digitof(zchartype c, nattype base) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c == 'E' && base == 10) return -1;
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    // Another decimal digit of the installation's table.
    if (lexdecimal(c)) return zdigitvalue(c)[0] - '0';
    return -1;
}

// Digits in the base, separated by single '_'s, into a 32-bit number; a
// value beyond 32 bits is reported (once) and kept modulo 2 to the 32. The
// number of digits read goes to *count when asked for.
nattype readnum(nattype base, nattype* count = nullptr) {
    uint64_t value = 0;
    bool under = false, outside = false;
    for (;;) {
        zchartype c = nibble();
        if (c == '_') {
            gobble();
            if (under) lexerror("S_UNDERINNAT");
            under = true;
            continue;
        }
        int d = digitof(c, base);
        if (d < 0) break;
        gobble();
        under = false;
        if (count != nullptr) ++*count;
        if (static_cast<nattype>(d) >= base) {
            lexerror("S_BADDIGIT");
            continue;
        }
        value = value * base + static_cast<nattype>(d);
        if (value > UINT32_MAX) {
            if (!outside) lexerror("S_NATOUTSIDE");
            outside = true;
            value &= UINT32_MAX;
        }
    }
    if (under) lexerror("S_TRAILINGUNDERINNAT");
    return static_cast<nattype>(value);
}

bool isasciidigit(zchartype c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// An optional exponent: 'E', an optional sign and decimal digits; bottom
// when no 'E' follows.
celltype exponent() {
    if (nibble() != 'E') return bottom;
    gobble();
    zchartype sign = nibble();
    if (sign == '+' || sign == '-') gobble();
    if (!isasciidigit(nibble())) {
        lexerror("S_INTEXP");
        return bottom;
    }
    nattype e = readnum(10);
    int32_t v = static_cast<int32_t>(e);
    return mkintbox(sign == '-' ? -v : v);
}

}  // namespace

tqnode alexnum() {
    nattype n = readnum(10);
    if (nibble() == '#') {
        gobble();
        nattype base = n >= 2 && n <= 16 ? n : 16;
        if (base != n) lexerror("S_BADBASE");
        nattype value = readnum(base);
        if (nibble() == '#') gobble();
        else lexerror("S_HASHBASE");
        celltype expo = exponent();
        return {tok::ANUMERAL, mkbnumaexp(n, value, expo)};
    }
    celltype frac = bottom;
    nattype digits = 0;
    if (nibble() == '.') {
        gobble();
        zchartype c = nibble();
        if (isasciidigit(c)) frac = mknatbox(readnum(10, &digits));
        else if (c == '.') spewup('.');   // a range: the dots make DOTDOT
        else lexerror("S_DOTINT");
    }
    celltype expo = exponent();
    celltype numeral = mkdnumaexp(n, frac, expo);
    if (digits != 0) setdnumaexpdigits(numeral, digits);
    return {tok::ANUMERAL, numeral};
}

}  // namespace tarno
