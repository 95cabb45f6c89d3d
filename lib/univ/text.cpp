// Universal numbers as text: reading decimal numerals with an optional
// fraction and exponent, in bytes or in Z characters with Z digits, reading
// doubles, and printing exact values as heap strings.
#include <cmath>
#include <cstdlib>
#include <string>

#include "eject.h"
#include "uuinternal.h"

namespace tarno {

namespace {

constexpr int64_t MAXEXPONENT = 512;

// A number of zero value with room for the digits of `chars` decimal
// digits, to be grown in place.
nlisttype roomfor(size_t chars) {
    nlisttype a = nlistalloc(static_cast<nattype>(4 * chars / DIGITBITS + 1));
    setnlistnat(a, 1);
    return a;
}

// Scales u (recycled) by 10 to the exponent; bottom past the largest
// exponent.
univtype scale(univtype u, int sign, int64_t exponent) {
    if (exponent > MAXEXPONENT || exponent < 0) {
        uufree(u);
        return bottom;
    }
    univtype p = uuint(1, iipower(10, static_cast<nattype>(exponent)));
    univtype r = sign < 0 ? uudiv(u, p) : uumul(u, p);
    uufree(u);
    uufree(p);
    return r;
}

// The reading shared by bytes and Z characters: Chars is the character
// type, digit(c) a mantissa digit's value, expdigit(c, &d) an exponent
// digit's value (FALSE: no number).
template <typename Chars, typename Digit, typename ExpDigit>
univtype readnumber(const Chars *s, Digit digit, ExpDigit expdigit) {
    const Chars *p = s;
    int32_t sign = 1;
    if (*p == '+') p++;
    else if (*p == '-') { sign = -1; p++; }
    const Chars *m = p;
    size_t digits = 0, fraction = 0;
    Boolean infraction = FALSE;
    for (; *m != 0 && *m != 'E'; m++) {
        if (*m == '.') infraction = TRUE;
        else digits++;
        if (infraction) fraction++;
    }
    nlisttype num = roomfor(digits), den = roomfor(fraction);
    cellword(nlist_tail(den), 0) = 1;
    infraction = FALSE;
    for (; p != m; p++) {
        if (*p == '.') {
            infraction = TRUE;
            continue;
        }
        aiimupl(num, 10, digit(*p));
        if (infraction) aiimupl(den, 10, 0);
    }
    univtype u = unormal(uuget(sign, num, den, bottom));
    if (*m != 'E') return u;
    p = m + 1;
    int esign = 1;
    if (*p == '+') p++;
    else if (*p == '-') { esign = -1; p++; }
    int64_t exponent = 0;
    for (; *p != 0; p++) {
        int d;
        if (!expdigit(*p, &d)) {
            uufree(u);
            return bottom;
        }
        exponent = exponent * 10 + d;
        if (exponent > MAXEXPONENT || exponent < 0) break;
    }
    return scale(u, esign, exponent);
}

}  // namespace

univtype strtouniv(const char *s) {
    return readnumber(
        s,
        [](char c) -> nattype {
            if (c < '0' || c > '9') eject("bad character in digit string");
            return static_cast<nattype>(c - '0');
        },
        [](char c, int *d) {
            *d = c - '0';
            return TRUE;
        });
}

univtype zstrtouniv(const zchartype *s) {
    return readnumber(
        s,
        [](zchartype c) -> nattype {
            return static_cast<nattype>(strtoul(zdigitvalue(c), nullptr, 10));
        },
        [](zchartype c, int *d) {
            const char *v = zdigitvalue(c);
            if (v[0] < '0' || v[0] > '9') return FALSE;
            *d = v[0] - '0';
            return TRUE;
        });
}

univtype uufloat(double d) {
    if (std::isnan(d)) return unormal(uuget(0, asmall(0), asmall(0), bottom));
    if (std::isinf(d)) return unormal(uuget(d > 0 ? 1 : -1, asmall(1), asmall(0), bottom));
    int n = snprintf(nullptr, 0, "%f", d);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    snprintf(text.data(), text.size(), "%f", d);
    return strtouniv(text.c_str());
}

namespace {

void appenddecimal(std::string &out, nlisttype a) {
    nlisttype dec = atodec(a);
    std::vector<nattype> d = adigits(dec);
    aafree(dec);
    for (size_t i = d.size(); i-- > 0;) out.push_back(static_cast<char>('0' + d[i]));
}

std::string exacttext(univtype u) {
    std::string out;
    if (usign(u) < 0) out.push_back('-');
    appenddecimal(out, unum(u));
    if (!aisone(uden(u))) {
        out.push_back('/');
        appenddecimal(out, uden(u));
    }
    return out;
}

}  // namespace

symtype univtostr(univtype u) {
    if (!uexact(u)) eject("bad universal in univtostr");
    return mksym(exacttext(u).c_str());
}

symtype univtostring(univtype u) {
    std::string out = exacttext(u);
    if (!uexact(u)) {
        out += " + ";
        out += exacttext(ueps(u));
        out += ".e";
    }
    return mksym(out.c_str());
}

}  // namespace tarno
