// The natural numbers under the universal numbers: digit chains, their
// recycling, and the arithmetic on them.  Chains are walked from the least
// significant digit up; where an algorithm needs random access (division,
// decimal conversion) the digits are copied into a machine array first.
#include <algorithm>

#include "eject.h"
#include "natural.h"

namespace tarno {

// Natural numbers are chains of cells: a head cell holding the count that ncount reads, followed
// by digit cells from the least significant up, with the digit in word 0 and the link in word 4. A
// chain may own more cells than its count, because anormal only lowers the count, while
// ensuredigits and aaget add cells. When freeon is set, aafree hands whole chains to the a_free
// list, and aaget takes cells from that list before asking mknlist. Some routines write into a res
// chain from the caller and others allocate; aadivint, aiimupl and arshift change their argument
// in place.
Boolean freeon = FALSE;
celltype a_free = 0;
celltype u_free = 0;

namespace {

inline nattype &dig(celltype c) { return cellword(c, 0); }
inline celltype next(celltype c) { return cellword(c, 4); }

// Makes sure a has room for n digits, adding cells at the end of the chain,
// and sets its count to n.  The digits are left as they are.
void ensuredigits(nlisttype a, nattype n) {
    celltype c = a;
    for (nattype i = 0; i < n; i++) {
        // Cells past the current end are appended as zero digits; cells beyond n are kept, never
        // cut off.
        if (next(c) == bottom) cellword(c, 4) = aaget(0, bottom);
        c = next(c);
    }
    setnlistnat(a, n);
}

nlisttype ready(nlisttype res, nattype n) {
    if (res == bottom) return nlistalloc(n);
    ensuredigits(res, n);
    return res;
}

}  // namespace

celltype aaget(nattype nat, celltype tail) {
    if (freeon && a_free != bottom && a_free != 0) {
        celltype c = a_free;
        a_free = next(c);
        cellword(c, 0) = nat;
        cellword(c, 4) = tail;
        return c;
    }
    return mknlist(nat, tail);
}

void aafree(nlisttype a) {
    if (!freeon || a == bottom) return;
    celltype c = a;
    while (next(c) != bottom) c = next(c);
    cellword(c, 4) = a_free;
    a_free = a;
}

nlisttype nlistalloc(nattype n) {
    celltype t = bottom;
    for (nattype i = 0; i < n; i++) t = aaget(0, t);
    celltype a = aaget(0, t);
    setnlistnat(a, n);
    return a;
}

// Index 0 is the head and index k is the k-th digit; it ejects only at the end of the chain, which
// can lie past the count.
celltype nlistindex(nlisttype a, nattype i) {
    celltype c = a;
    for (; i > 0; i--) {
        c = next(c);
        if (c == bottom) eject("bad nlistindex");
    }
    return c;
}

nlisttype asmall(nattype d) {
    nlisttype a = nlistalloc(1);
    dig(next(a)) = d;
    return a;
}

std::vector<nattype> adigits(nlisttype a) {
    nattype n = ncount(a);
    std::vector<nattype> d(n);
    celltype c = next(a);
    for (nattype i = 0; i < n; i++, c = next(c)) d[i] = dig(c);
    return d;
}

nlisttype afromdigits(const std::vector<nattype> &d) {
    // An empty vector still yields one zero digit, the form zero takes.
    nattype n = d.empty() ? 1 : static_cast<nattype>(d.size());
    nlisttype a = nlistalloc(n);
    celltype c = next(a);
    for (nattype i = 0; i < d.size(); i++, c = next(c)) dig(c) = d[i];
    return anormal(a);
}

nlisttype anormal(nlisttype a) {
    // Lowers the count past leading zero digits but never below 1: digits 5, 0, 0 with count 3 get
    // count 1, and zero keeps one digit.
    nattype n = ncount(a), top = 1;
    celltype c = next(a);
    for (nattype i = 1; i <= n; i++, c = next(c))
        if (dig(c) != 0) top = i;
    if (top != n) setnlistnat(a, top);
    return a;
}

nlisttype acopy(nlisttype a, nlisttype res) {
    nattype n = ncount(a);
    res = ready(res, n);
    celltype s = next(a), d = next(res);
    for (nattype i = 0; i < n; i++, s = next(s), d = next(d)) dig(d) = dig(s);
    return res;
}

// The highest differing digit decides; the chains are walked upwards, so
// the last difference seen is the one that counts.
int aacmp(nlisttype a, nlisttype b) {
    nattype na = ncount(a), nb = ncount(b);
    // Comparing counts first relies on both chains being normalized.
    if (na != nb) return na > nb ? 1 : -1;
    int r = 0;
    celltype x = next(a), y = next(b);
    for (nattype i = 0; i < na; i++, x = next(x), y = next(y))
        if (dig(x) != dig(y)) r = dig(x) > dig(y) ? 1 : -1;
    return r;
}

nlisttype aaadd(nlisttype a, nlisttype b) {
    nattype na = ncount(a), nb = ncount(b), n = std::max(na, nb);
    // One digit more than the longer operand holds the final carry; anormal drops it when it is 0.
    nlisttype res = nlistalloc(n + 1);
    celltype x = next(a), y = next(b), r = next(res);
    nattype carry = 0;
    for (nattype i = 1; i <= n; i++, r = next(r)) {
        nattype s = carry;
        if (i <= na) { s += dig(x); x = next(x); }
        if (i <= nb) { s += dig(y); y = next(y); }
        dig(r) = s & DIGITMASK;
        carry = s >> DIGITBITS;
    }
    dig(r) = carry;
    return anormal(res);
}

// a must be at least b, as callers check with aacmp; a borrow out of the top digit is dropped.
nlisttype aasub(nlisttype a, nlisttype b, nlisttype res) {
    nattype na = ncount(a), nb = ncount(b);
    // res may be a itself, since each digit is read before the same cell is written.
    if (res != a) res = ready(res, na);
    celltype x = next(a), y = next(b), r = next(res);
    int64_t borrow = 0;
    for (nattype i = 1; i <= na; i++, x = next(x), r = next(r)) {
        int64_t v = static_cast<int64_t>(dig(x)) - borrow;
        if (i <= nb) { v -= dig(y); y = next(y); }
        borrow = 0;
        if (v < 0) { v += DIGITBASE; borrow = 1; }
        dig(r) = static_cast<nattype>(v);
    }
    return anormal(res);
}

// Schoolbook multiplication: row i adds a's digit i times b into the result
// from digit i on; the row's last carry becomes digit i + nb.
nlisttype aamul(nlisttype a, nlisttype b, nlisttype res) {
    nattype na = ncount(a), nb = ncount(b);
    // The result is zeroed before a and b are read, so res must not share cells with them; iipower
    // copies into scratch for this reason.
    res = ready(res, na + nb);
    celltype r = next(res);
    for (nattype i = 0; i < na + nb; i++, r = next(r)) dig(r) = 0;
    celltype row = next(res), x = next(a);
    for (nattype i = 1; i <= na; i++, x = next(x), row = next(row)) {
        nattype ai = dig(x), carry = 0;
        celltype rc = row, y = next(b);
        for (nattype j = 1; j <= nb; j++, y = next(y), rc = next(rc)) {
            nattype hi, lo = iimul(ai, dig(y), &hi);
            nattype s = dig(rc) + lo + carry;
            dig(rc) = s & DIGITMASK;
            carry = hi + (s >> DIGITBITS);
        }
        dig(rc) = carry;
    }
    return anormal(res);
}

// Long division (Knuth's algorithm D) on machine copies of the digits; the
// divisor is scaled so that its top digit has its highest bit set, every
// quotient digit is estimated from the leading digits and corrected.
nlisttype aadivint(nlisttype u, nlisttype v) {
    // u below v: the quotient is 0, and u, untouched, is the remainder.
    if (aacmp(u, v) < 0) return asmall(0);
    std::vector<nattype> ud = adigits(u), vd = adigits(v);
    nattype n = static_cast<nattype>(vd.size());
    nattype m = static_cast<nattype>(ud.size()) - n;
    std::vector<nattype> q(m + 1, 0);
    // A one-digit divisor needs no scaling: plain short division from the top digit, with the
    // running remainder shifted up one digit at each step.
    if (n == 1) {
        uint64_t rem = 0, d = vd[0];
        for (nattype j = m + 1; j-- > 0;) {
            uint64_t cur = (rem << DIGITBITS) | ud[j];
            q[j] = static_cast<nattype>(cur / d);
            rem = cur % d;
        }
        ud.assign(1, static_cast<nattype>(rem));
    } else {
        nattype s = 0;
        while ((vd[n - 1] << s) < (DIGITBASE >> 1)) s++;
        std::vector<nattype> vn(n), un(m + n + 1);
        for (nattype i = n - 1; i > 0; i--)
            vn[i] = ((vd[i] << s) & DIGITMASK) | (s ? vd[i - 1] >> (DIGITBITS - s) : 0);
        vn[0] = (vd[0] << s) & DIGITMASK;
        un[m + n] = s ? ud[m + n - 1] >> (DIGITBITS - s) : 0;
        for (nattype i = m + n - 1; i > 0; i--)
            un[i] = ((ud[i] << s) & DIGITMASK) | (s ? ud[i - 1] >> (DIGITBITS - s) : 0);
        un[0] = (ud[0] << s) & DIGITMASK;
        const uint64_t B = DIGITBASE;
        for (nattype j = m + 1; j-- > 0;) {
            uint64_t num = (static_cast<uint64_t>(un[j + n]) << DIGITBITS) | un[j + n - 1];
            uint64_t qhat = num / vn[n - 1], rhat = num % vn[n - 1];
            // The estimate from the top two digits can exceed the true digit by up to two; this
            // test with the third digit lowers it, and stops once rhat no longer fits in a digit.
            while (qhat >= B || qhat * vn[n - 2] > ((rhat << DIGITBITS) | un[j + n - 2])) {
                qhat--;
                rhat += vn[n - 1];
                if (rhat >= B) break;
            }
            // Subtract qhat times the divisor from the window of the dividend.
            int64_t borrow = 0;
            uint64_t carry = 0;
            for (nattype i = 0; i < n; i++) {
                uint64_t p = qhat * vn[i] + carry;
                carry = p >> DIGITBITS;
                int64_t t = static_cast<int64_t>(un[i + j]) - static_cast<int64_t>(p & DIGITMASK) - borrow;
                borrow = t < 0;
                un[i + j] = static_cast<nattype>(t + (borrow ? B : 0));
            }
            int64_t t = static_cast<int64_t>(un[j + n]) - static_cast<int64_t>(carry) - borrow;
            borrow = t < 0;
            un[j + n] = static_cast<nattype>(t + (borrow ? B : 0));
            if (borrow) {
                // The estimate was one too large: add the divisor back.
                qhat--;
                nattype c = 0;
                for (nattype i = 0; i < n; i++) {
                    nattype sum = un[i + j] + vn[i] + c;
                    un[i + j] = sum & DIGITMASK;
                    c = sum >> DIGITBITS;
                }
                // The carry out of the add-back cancels the earlier borrow, so the top digit is
                // masked.
                un[j + n] = (un[j + n] + c) & DIGITMASK;
            }
            q[j] = static_cast<nattype>(qhat);
        }
        // Unscale the remainder.
        ud.assign(n, 0);
        // Each remainder digit takes back its bits from the digit above, undoing the shift by s.
        for (nattype i = 0; i < n; i++)
            ud[i] = (un[i] >> s) | (s ? (un[i + 1] << (DIGITBITS - s)) & DIGITMASK : 0);
    }
    // The remainder goes into u in place.
    nattype rn = static_cast<nattype>(ud.size());
    // The remainder has no more digits than u, so its cells already exist; the quotient comes back
    // as a new chain.
    celltype c = next(u);
    for (nattype i = 0; i < rn; i++, c = next(c)) dig(c) = ud[i];
    setnlistnat(u, rn);
    anormal(u);
    return afromdigits(q);
}

nlisttype aiimupl(nlisttype a, nattype m, nattype c) {
    nattype n = ncount(a);
    uint64_t carry = c;
    celltype x = next(a), last = a;
    for (nattype i = 0; i < n; i++, last = x, x = next(x)) {
        uint64_t p = static_cast<uint64_t>(dig(x)) * m + carry;
        dig(x) = static_cast<nattype>(p & DIGITMASK);
        carry = p >> DIGITBITS;
    }
    // Forms a·m + c in place; a last carry goes into the spare cell after the top digit, which the
    // caller must provide, or the call ejects.
    if (carry != 0) {
        celltype spare = next(last);
        if (spare == bottom) eject("bad nlistindex");
        dig(spare) = static_cast<nattype>(carry);
        setnlistnat(a, n + 1);
    }
    return a;
}

nlisttype alshift(nlisttype a, nattype s, nlisttype res) {
    if (s == 0) return acopy(a, res);
    // With 30-bit digits, s = 35 moves each digit up 1 place and 5 bits, and the bits pushed out
    // of a digit go into the one above.
    nattype n = ncount(a), places = s / DIGITBITS, bits = s % DIGITBITS;
    std::vector<nattype> d = adigits(a), r(n + places + 1, 0);
    for (nattype i = 0; i < n; i++) {
        uint64_t v = static_cast<uint64_t>(d[i]) << bits;
        r[i + places] |= static_cast<nattype>(v & DIGITMASK);
        r[i + places + 1] |= static_cast<nattype>(v >> DIGITBITS);
    }
    res = ready(res, n + places + 1);
    celltype c = next(res);
    for (nattype i = 0; i < r.size(); i++, c = next(c)) dig(c) = r[i];
    return anormal(res);
}

nlisttype arshift(nlisttype a) {
    nattype n = ncount(a);
    celltype c = next(a);
    // Digits are taken from the bottom up, so the digit above still has its low bit when it is
    // read.
    for (nattype i = 1; i <= n; i++, c = next(c)) {
        nattype up = i < n ? dig(next(c)) & 1 : 0;
        dig(c) = (dig(c) >> 1) | (up << (DIGITBITS - 1));
    }
    return anormal(a);
}

// Copies the len digits ending at digit top, counted from 1, into res, with zeros for positions
// below 1 or above a's count: top = 5 and len = 3 give digits 3 to 5. res must already have len
// digit cells.
nlisttype aslice(nlisttype a, nattype top, nlisttype res, nattype len) {
    std::vector<nattype> d = adigits(a);
    celltype c = next(res);
    for (nattype k = 0; k < len; k++, c = next(c)) {
        if (c == bottom) eject("bad nlistindex");
        int64_t idx = static_cast<int64_t>(top) - len + 1 + k;
        dig(c) = idx >= 1 && idx <= static_cast<int64_t>(d.size()) ? d[idx - 1] : 0;
    }
    setnlistnat(res, len);
    return res;
}

nattype aabitcount(nlisttype a) {
    nattype n = ncount(a);
    // The bits below the top digit plus those of the top digit; zero gives 0.
    return (n - 1) * DIGITBITS + bitcount(dig(nlistindex(a, n)));
}

nlisttype iipower(nattype b, nattype e) {
    // e = 0 gives 1, 0^0 included; b = 0 or 1, and e = 1, give b.
    if (b < 2 || e < 2) return asmall(e == 0 ? 1 : b);
    // logtwo rounds up, so logtwo(b)·e bits plus two spare digits hold b^e.
    nattype size = static_cast<nattype>(static_cast<uint64_t>(logtwo(b)) * e / DIGITBITS + 2);
    nlisttype result = nlistalloc(size), square = nlistalloc(size), scratch = nlistalloc(size);
    setnlistnat(result, 1);
    dig(next(result)) = 1;
    nlisttype b0 = asmall(b);
    acopy(b0, square);
    aafree(b0);
    // Square and multiply over the bits of e: for 3^5 the result becomes 3, the square becomes 9
    // and then 81, and the result becomes 3·81 = 243; the last squaring is skipped.
    for (;;) {
        if (e & 1) {
            acopy(result, scratch);
            aamul(scratch, square, result);
        }
        e >>= 1;
        if (e == 0) break;
        acopy(square, scratch);
        aamul(scratch, scratch, square);
    }
    aafree(square);
    aafree(scratch);
    return result;
}

// The product of two digits from four products of 15-bit halves.
nattype iimul(nattype x, nattype y, nattype *hi) {
    nattype xh = x >> 15, xl = x & 0x7FFF, yh = y >> 15, yl = y & 0x7FFF;
    nattype low = xl * yl, mid1 = xh * yl, mid2 = xl * yh, high = xh * yh;
    nattype mid = mid1 + mid2;                  // below 2^31
    nattype lo = low + ((mid & 0x7FFF) << 15);  // below 2^31
    *hi = high + (mid >> 15) + (lo >> DIGITBITS);
    return lo & DIGITMASK;
}

nattype logtwo(nattype x) {
    nattype k = 0;
    while (k < 32 && (static_cast<uint64_t>(1) << k) < x) k++;
    return k;
}

nattype bitcount(int64_t x) {
    nattype k = 0;
    // Counts the significant bits of x: 5 gives 3, and 0 or a negative x gives 0.
    for (; x > 0; x >>= 1) k++;
    return k;
}

// Decimal digits are gathered in places of nine digits (base 10^9); each
// base-2^30 digit from the top shifts the places by 2^30 and is added in.
nlisttype atodec(nlisttype a) {
    std::vector<nattype> d = adigits(a);
    std::vector<nattype> places(1, 0);
    const uint64_t P = 1000000000;
    for (size_t i = d.size(); i-- > 0;) {
        uint64_t carry = d[i];
        for (auto &p : places) {
            uint64_t v = (static_cast<uint64_t>(p) << DIGITBITS) + carry;
            p = static_cast<nattype>(v % P);
            carry = v / P;
        }
        while (carry != 0) {
            places.push_back(static_cast<nattype>(carry % P));
            carry /= P;
        }
    }
    std::vector<nattype> dec;
    dec.reserve(places.size() * 9);
    // The result's digits are decimal digits 0 to 9, least significant first: 1234 gives 4, 3, 2,
    // 1, because afromdigits drops the leading zeros of the top place.
    for (nattype p : places)
        for (int k = 0; k < 9; k++, p /= 10) dec.push_back(p % 10);
    return afromdigits(dec);
}

double atod(nlisttype a) {
    std::vector<nattype> d = adigits(a);
    double v = 0;
    // Horner's rule from the top digit; large values lose precision or overflow to infinity.
    for (size_t i = d.size(); i-- > 0;) v = v * DIGITBASE + d[i];
    return v;
}

}  // namespace tarno
