// Arithmetic on universal numbers: the four operations with their
// first-order infinitesimal parts, integer division both ways, copies and
// signs, comparison, rounding to integers and the simpler approximation.
#include "eject.h"
#include "uuinternal.h"

namespace tarno {

namespace {

// Each universal number has a sign, a numerator and a denominator as natural digit chains, and an
// optional infinitesimal coefficient that is itself a universal number; a zero denominator marks
// an infinity, and nan() builds 0/0 with sign 0. The operations combine the signed fractions with
// the natural-number routines, take the coefficient from uuepsop and pass the result through
// unormal. Subtraction, division and the remainders are built from the other operations, and every
// temporary goes back through uufree or aafree once it has been used.
enum epsop { EPSADD, EPSMUL, EPSINV };

// The infinitesimal coefficient of the result of op on a and b (b unused
// for the reciprocal).
univtype uuepsop(epsop op, univtype a, univtype b) {
    univtype e1 = ueps(a), e2 = b == bottom ? bottom : ueps(b);
    switch (op) {
    case EPSADD:
        // Coefficients add; with neither present uucopy(bottom) gives bottom, so an exact sum
        // stays exact.
        if (e1 != bottom && e2 != bottom) return uuadd(e1, e2);
        return uucopy(e1 != bottom ? e1 : e2);
    case EPSMUL: {
        if (e1 == bottom && e2 == bottom) return bottom;
        exactview va(a), vb(b);
        // (a + e1ε)(b + e2ε) has coefficient a·e2 + b·e1 once ε² is dropped; an absent coefficient
        // drops its term.
        if (e1 == bottom) return uumul(a, e2);
        if (e2 == bottom) return uumul(b, e1);
        univtype t1 = uumul(a, e2), t2 = uumul(b, e1);
        univtype r = uuadd(t1, t2);
        uufree(t1);
        uufree(t2);
        return r;
    }
    case EPSINV: {
        if (e1 == bottom) return bottom;
        exactview va(a);
        // 1/(a + eε) has coefficient −e/a².
        univtype sq = uumul(a, a), isq = uuinv(sq);
        univtype t = uumul(e1, isq);
        univtype r = uuneg(t);
        uufree(sq);
        uufree(isq);
        uufree(t);
        return r;
    }
    }
    eject("uuepsop failed");
}

nlisttype one() { return asmall(1); }

univtype nan() { return unormal(uuget(0, asmall(0), asmall(0), bottom)); }

// The sign of u, or of its infinitesimal coefficient when the sign is 0.
int fullsign(univtype u) {
    int s = usign(u);
    if (s == 0 && !uexact(u)) s = usign(ueps(u));
    return s;
}

}  // namespace

univtype uuadd(univtype a, univtype b) {
    int32_t sa = usign(a), sb = usign(b), sign;
    nlisttype den = aamul(uden(a), uden(b), bottom);
    nlisttype p1 = aamul(unum(a), uden(b), bottom), p2 = aamul(unum(b), uden(a), bottom), num;
    // Over the common denominator da·db the two magnitudes are na·db and nb·da.
    if (sa == sb) {
        num = aaadd(p1, p2);
        sign = sa;
        aafree(p1);
        aafree(p2);
    } else {
        // Opposite signs: the smaller magnitude is taken from the larger in the larger's own
        // chain, and the larger's sign wins. Equal magnitudes give (sa+sb)/2, which truncates to
        // 0; e.g. 3/4 + (−3/4) gives 0/16.
        int c = aacmp(p1, p2);
        if (c >= 0) {
            num = aasub(p1, p2, p1);
            sign = c > 0 ? sa : (sa + sb) / 2;
            aafree(p2);
        } else {
            num = aasub(p2, p1, p2);
            sign = sb;
            aafree(p1);
        }
    }
    // Two infinities of one sign.
    if (sign != 0 && aiszero(num) && aiszero(den)) cellword(nlist_tail(num), 0) = 1;
    // Two infinities give p1 = p2 = 0; with one sign, the numerator set to 1 makes ±1/0, while +∞
    // + −∞ has sign 0 and stays 0/0.
    return unormal(uuget(sign, num, den, uuepsop(EPSADD, a, b)));
}

univtype uusub(univtype a, univtype b) {
    univtype nb = uuneg(b);
    univtype r = uuadd(a, nb);
    uufree(nb);
    return r;
}

univtype uumul(univtype a, univtype b) {
    univtype eps = uuepsop(EPSMUL, a, b);
    nlisttype num = aamul(unum(a), unum(b), bottom), den = aamul(uden(a), uden(b), bottom);
    return unormal(uuget(usign(a) * usign(b), num, den, eps));
}

univtype uuinv(univtype u) {
    // 0 + eε with a finite denominator inverts to an infinity with the coefficient's sign.
    if (!uexact(u) && usign(u) == 0 && !aiszero(uden(u)))
        return unormal(uuget(usign(ueps(u)), asmall(1), asmall(0), bottom));
    // Numerator and denominator swap: exact zero becomes +1/0 and an infinity becomes 0.
    int32_t sign = usign(u) == 0 ? 1 : usign(u);
    univtype eps = uuepsop(EPSINV, u, bottom);
    return unormal(uuget(sign, acopy(uden(u), bottom), acopy(unum(u), bottom), eps));
}

univtype uudiv(univtype a, univtype b) {
    univtype ib = uuinv(b);
    univtype r = uumul(a, ib);
    uufree(ib);
    return r;
}

univtype uucopy(univtype u) {
    if (u == bottom) return bottom;
    return uuget(usign(u), acopy(unum(u), bottom), acopy(uden(u), bottom), uucopy(ueps(u)));
}

univtype uuneg(univtype u) {
    if (u == bottom) return bottom;
    return uuget(-usign(u), acopy(unum(u), bottom), acopy(uden(u), bottom), uuneg(ueps(u)));
}

univtype uuabs(univtype u) {
    if (u == bottom) return bottom;
    int32_t s = usign(u) < 0 ? 1 : usign(u);
    return uuget(s, acopy(unum(u), bottom), acopy(uden(u), bottom), uuabs(ueps(u)));
}

univtype uuidiv(univtype a, univtype b) {
    // Infinities and a zero divisor fall back to uudiv, and non-integers give NaN. The truncated
    // quotient takes the product of the signs: −7 idiv 2 is −3, so uumod gives −1, with the sign
    // of a.
    if (aiszero(uden(a)) || aiszero(uden(b)) || usign(b) == 0) return uudiv(a, b);
    if (!uintpart(a) || !uintpart(b)) return nan();
    // aadivint overwrites its first argument with the remainder.
    nlisttype rem = acopy(unum(a), bottom);
    nlisttype q = aadivint(rem, unum(b));
    aafree(rem);
    return uuint(usign(a) * usign(b), q);
}

univtype uumod(univtype a, univtype b) {
    univtype q = uuidiv(a, b);
    univtype p = uumul(q, b);
    univtype r = uusub(a, p);
    uufree(q);
    uufree(p);
    return r;
}

univtype uuidivz(univtype a, univtype b) {
    univtype d = uudiv(a, b);
    // Direction −1 floors: −7/2 gives −4, so uumodz gives −7 + 8 = 1, with the sign of b.
    return uuop1([](univtype x) { return uutruncate(x, -1); }, d);
}

univtype uumodz(univtype a, univtype b) {
    univtype q = uuidivz(a, b);
    univtype p = uumul(q, b);
    univtype r = uusub(a, p);
    uufree(q);
    uufree(p);
    return r;
}

univtype uutruncate(univtype u, int direction) {
    // An exact integer is returned as u itself, not as a copy.
    if (uexact(u) && uintpart(u)) return u;
    if (aiszero(uden(u))) return uucopy(u);
    nlisttype rem = acopy(unum(u), bottom);
    // The magnitude is truncated; when u's sign equals direction and a remainder is left, it grows
    // by one, giving the ceiling for 1 and the floor for −1: 7/2 with direction 1 gives 4.
    nlisttype q = aadivint(rem, uden(u));
    if (usign(u) == direction && !aiszero(rem)) {
        nlisttype o = one(), q1 = aaadd(q, o);
        aafree(o);
        aafree(q);
        q = q1;
    }
    aafree(rem);
    univtype r = uuint(usign(u), q);
    // 3 + ε with direction 1 gives 4; 3 − ε with direction −1 gives 2.
    if (uintpart(u) && !uexact(u)) {
        int es = usign(ueps(u));
        if ((direction == 1 && es > 0) || (direction == -1 && es < 0)) {
            univtype step = uusmall(direction);
            univtype r1 = uuadd(r, step);
            uufree(step);
            uufree(r);
            r = r1;
        }
    }
    return r;
}

int uurel(univtype a, univtype b) {
    if (b == bottom) return fullsign(a);
    // NaN compares equal to everything.
    if (uisnan(a) || uisnan(b)) return 0;
    if (uisinf(a) && uisinf(b) && usign(a) == usign(b)) return 0;
    if (uexact(a) && uexact(b) && uintpart(a) && uintpart(b)) {
        if (usign(a) != usign(b)) return usign(a) < usign(b) ? -1 : 1;
        int c = aacmp(unum(a), unum(b));
        return usign(a) < 0 ? -c : c;
    }
    univtype d = uusub(a, b);
    int s = fullsign(d);
    uufree(d);
    return s;
}

// The extended Euclidean algorithm on the signed numerator and the
// denominator; at the zero remainder the coefficients of the step before
// give the convergent -t/s.
univtype uuapprox(univtype u) {
    nlisttype num = unum(u), den = uden(u);
    // Zero, integers, unit fractions and infinities are returned as u itself.
    if (aiszero(num) || aisone(num) || aiszero(den) || aisone(den)) return u;
    univtype x0 = uuget(usign(u), acopy(num, bottom), asmall(1), bottom);
    univtype x1 = uuget(1, acopy(den, bottom), asmall(1), bottom);
    univtype s0 = uusmall(1), s1 = uusmall(0), t0 = uusmall(0), t1 = uusmall(1);
    for (;;) {
        univtype q = uuidiv(x0, x1);
        univtype qx = uumul(q, x1), r = uusub(x0, qx);
        univtype qs = uumul(q, s1), s2 = uusub(s0, qs);
        univtype qt = uumul(q, t1), t2 = uusub(t0, qt);
        for (univtype x : {q, qx, qs, qt, x0, s0, t0}) uufree(x);
        x0 = x1, x1 = r, s0 = s1, s1 = s2, t0 = t1, t1 = t2;
        // For 7/3: q = 2 leaves 1 with s = 1, t = −2; q = 3 leaves 0, so the result is −t0/s0 = 2.
        if (usign(r) == 0) break;
    }
    univtype nt = uuneg(t0);
    univtype res = uudiv(nt, s0);
    for (univtype x : {nt, x0, x1, s0, s1, t0, t1}) uufree(x);
    return res;
}

}  // namespace tarno
