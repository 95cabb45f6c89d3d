// The universal number cell: making and recycling cells, normal form, the
// undefined flag, small constructors and the tests of a number's value.
#include <cstdlib>

#include "eject.h"
#include "uuinternal.h"

namespace tarno {

// Set by unormal whenever a 0/0 is formed and kept until uuclearnan, so a caller can check a whole
// computation at once.
Boolean hadnan = FALSE;

namespace {

// Makes a the one-digit number d, keeping any spare cells of the chain.
void setnat(nlisttype a, nattype d) {
    setnlistnat(a, 1);
    cellword(nlist_tail(a), 0) = d;
}

// The base 2^30 is even, so the parity of the whole number is that of its lowest digit.
Boolean iseven(nlisttype a) { return (lowdigit(a) & 1) == 0; }

// A small magnitude in one or two digits.
nlisttype amag(int64_t v) {
    // -(v+1)+1 avoids negating the most negative value; the do-loop gives zero one digit 0.
    uint64_t m = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    std::vector<nattype> d;
    do {
        d.push_back(static_cast<nattype>(m & DIGITMASK));
        m >>= DIGITBITS;
    } while (m != 0);
    return afromdigits(d);
}

int32_t signof(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The greatest common divisor of two numbers that are not both even, by
// the binary method on copies.
nlisttype agcd(nlisttype a, nlisttype b) {
    // Neither input may be zero, or the halving loops never end; unormal calls this only with
    // nonzero num and den. A difference of two odd numbers is even and nonzero until they meet:
    // 12, 9 gives 3, 9, then 9-3 = 6 halved to 3, then equal.
    nlisttype x = acopy(a, bottom), y = acopy(b, bottom);
    while (iseven(x)) arshift(x);
    while (iseven(y)) arshift(y);
    for (;;) {
        int c = aacmp(x, y);
        if (c == 0) break;
        // big is a reference, so the in-place subtraction and halving update x or y itself.
        nlisttype &big = c > 0 ? x : y;
        nlisttype small = c > 0 ? y : x;
        aasub(big, small, big);
        while (iseven(big)) arshift(big);
    }
    aafree(y);
    return x;
}

}  // namespace

univtype uuget(int32_t sign, nlisttype num, nlisttype den, univtype eps) {
    // Recycled cells come from the head of u_free, linked through eps; every field is overwritten.
    if (freeon && u_free != bottom && u_free != 0) {
        univtype u = u_free;
        u_free = univ_eps(u);
        setunivsign(u, sign);
        setunivnum(u, num);
        setunivden(u, den);
        setuniveps(u, eps);
        return u;
    }
    return mkuniv(sign, num, den, eps);
}

univtype unormal(univtype u) {
    univtype e = ueps(u);
    // An infinitesimal part of value zero is dropped; one of 0/0 is kept.
    if (e != bottom && usign(e) == 0 && aiszero(unum(e)) && !aiszero(uden(e))) {
        uufree(e);
        setuniveps(u, bottom);
    }
    nlisttype num = unum(u), den = uden(u);
    if (usign(u) == 0) setnat(num, 0);
    if (aiszero(num)) setunivsign(u, 0);
    // 0/0 and n/0 lose their infinitesimal; infinities keep only their sign over 1/0, and zero
    // becomes 0/1.
    if (aiszero(num) && aiszero(den)) {
        hadnan = TRUE;
        uufree(ueps(u));
        setuniveps(u, bottom);
        return u;
    }
    if (aiszero(den)) {
        setnat(num, 1);
        uufree(ueps(u));
        setuniveps(u, bottom);
        return u;
    }
    if (aiszero(num)) {
        setnat(den, 1);
        return u;
    }
    // Shared factors of two are shifted out first, which gives agcd its precondition: 12/18
    // becomes 6/9, and the gcd 3 gives 2/3.
    while (iseven(num) && iseven(den)) {
        arshift(num);
        arshift(den);
    }
    if (aisone(num) || aisone(den)) return u;
    nlisttype g = agcd(num, den);
    if (!aisone(g)) {
        nlisttype q = aadivint(num, g);
        aafree(num);
        setunivnum(u, q);
        q = aadivint(den, g);
        aafree(den);
        setunivden(u, q);
    }
    aafree(g);
    return u;
}

void uubegin() {
    a_free = bottom;
    u_free = bottom;
    freeon = TRUE;
}

// Forgetting the free lists leaves their cells to the heap; with freeon off, uufree does nothing.
void uuend() {
    a_free = bottom;
    u_free = bottom;
    freeon = FALSE;
}

// The infinitesimal is released first, then both digit chains, and the cell is pushed on u_free
// through its eps field.
void uufree(univtype u) {
    if (!freeon || u == bottom) return;
    uufree(ueps(u));
    aafree(unum(u));
    aafree(uden(u));
    setuniveps(u, u_free);
    u_free = u;
}

void uuclearnan() { hadnan = FALSE; }
Boolean uuhadnan() { return hadnan; }

univtype uuint(int32_t sign, nlisttype mag) { return unormal(uuget(sign, mag, asmall(1), bottom)); }

univtype uusmall(int64_t v) { return uuint(signof(v), amag(v)); }

// A negative d flips the sign, so uurat(-3, -6) gives 1/2; d = 0 gives an infinity or NaN through
// unormal.
univtype uurat(int32_t n, int32_t d) {
    int32_t sign = signof(n);
    if (d < 0) sign = -sign;
    return unormal(uuget(sign, amag(n), amag(d), bottom));
}

// Normalising after the infinitesimal is attached drops it when ne is 0 and de is not.
univtype uuepsrat(int32_t n, int32_t d, int32_t ne, int32_t de) {
    univtype u = uurat(n, d);
    setuniveps(u, uurat(ne, de));
    return unormal(u);
}

namespace {

Boolean isdigitof(nlisttype a, int32_t v) {
    return ncount(a) == 1 && static_cast<int64_t>(lowdigit(a)) == std::llabs(static_cast<int64_t>(v));
}

// Normal form makes a digit comparison enough; only magnitudes below 2^30 can match, and the sign
// of d is ignored, so (1, -2) matches 1/2.
Boolean standardis(univtype u, int32_t n, int32_t d) {
    return usign(u) == signof(n) && isdigitof(unum(u), n) && isdigitof(uden(u), d);
}

}  // namespace

Boolean uuis(univtype u, int32_t n, int32_t d) { return uexact(u) && standardis(u, n, d); }

Boolean uuepsis(univtype u, int32_t n, int32_t d, int32_t ne, int32_t de) {
    return standardis(u, n, d) && !uexact(u) && uuis(ueps(u), ne, de);
}

Boolean uuisint(univtype u) { return uexact(u) && uintpart(u); }

univtype uunum(univtype u) {
    if (!uexact(u)) eject("bad universal in uunum");
    // Shares u's numerator chain rather than copying it, and is not normalised.
    return uuget(usign(u), unum(u), asmall(1), bottom);
}

univtype uuden(univtype u) {
    if (!uexact(u)) eject("bad universal in uuden");
    // A zero denominator (infinity or NaN) gives sign 0; the denominator chain is shared with u.
    return uuget(aiszero(uden(u)) ? 0 : 1, uden(u), asmall(1), bottom);
}

nattype uubitcount(univtype u) { return aabitcount(unum(u)) + aabitcount(uden(u)); }

// The argument is freed unless op returned it as its result.
univtype uuop1(univtype (*op)(univtype), univtype u) {
    univtype r = op(u);
    if (u != r) uufree(u);
    return r;
}

// Bit 2 of flags frees a and bit 1 frees b; neither is freed if it is the result, and with both
// bits set and b == a the cell is freed once.
univtype uuop2(univtype (*op)(univtype, univtype), univtype a, univtype b, int flags) {
    univtype r = op(a, b);
    if ((flags & 2) && a != r) uufree(a);
    if ((flags & 1) && b != r && !((flags & 2) && b == a)) uufree(b);
    return r;
}

}  // namespace tarno
