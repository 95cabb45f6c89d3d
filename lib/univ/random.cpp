// Random universal numbers between bounds, drawn from the C library's
// rand() so that a seed replays the same sequence, and the stepping through
// ranges of equally spaced points.
#include <cstdlib>

#include "eject.h"
#include "uuinternal.h"

namespace tarno {

namespace {

// One random word of 30 bits from two calls, the first the high half,
// reduced modulo the width of the wanted interval.
nattype randword(nattype width) {
    // Each call yields 15 bits, so hi * 32768 + lo lies in 0..2^30-1; width must be at least 1,
    // and a width of 2^30 leaves the word unreduced.
    nattype hi = static_cast<nattype>(rand()) % 32768u;
    nattype lo = static_cast<nattype>(rand()) % 32768u;
    return (hi * 32768u + lo) % width;
}

// The non-integer draw picks k and returns lower + k*(upper-lower)/STEPS, one of STEPS+1 equally
// spaced points.
constexpr nattype STEPS = 1024;

}  // namespace

univtype uurand(univtype lower, univtype upper, Boolean integer) {
    // Returns bottom for an empty interval; equal bounds give that bound back.
    if (uurel(lower, upper) > 0) return bottom;
    if (integer) {
        if (!uexact(lower) || !uexact(upper)) eject("eps in uurand()");
        if (!uintpart(lower) || !uintpart(upper)) eject("not int in uurand()");
        // Integer bounds draw by rejection: a candidate with as many digits as d = upper - lower,
        // its top digit at most d's, is redrawn until it is no larger than d; for d = 2^30 + 5 the
        // top digit is 0 or 1 and candidates above d are refused.
        univtype d = uusub(upper, lower);
        nattype n = ncount(unum(d));
        nattype top = cellword(nlistindex(unum(d), n), 0);
        nlisttype cand = nlistalloc(n);
        do {
            celltype c = nlist_tail(cand);
            for (nattype i = 1; i < n; i++, c = nlist_tail(c)) cellword(c, 0) = randword(DIGITBASE);
            cellword(c, 0) = randword(top + 1);
            // anormal may lower the digit count of a candidate whose top digits are zero, so the
            // count is set back to n before each refill.
            setnlistnat(cand, n);
            anormal(cand);
        } while (aacmp(cand, unum(d)) > 0);
        // uuint takes over cand; only k and d are temporaries, and the result is a new cell.
        univtype k = uuint(1, cand);
        univtype r = uuadd(lower, k);
        uufree(k);
        uufree(d);
        return r;
    }
    // An open lower end (a positive infinitesimal) excludes k = 0 and an open upper end (a
    // negative one) excludes k = STEPS; with exact bounds 0 and 1, r is k/1024 for k in 0..1024.
    nattype first = !uexact(lower) && usign(ueps(lower)) > 0 ? 1 : 0;
    nattype last = !uexact(upper) && usign(ueps(upper)) < 0 ? STEPS - 1 : STEPS;
    univtype k = uusmall(first + randword(last - first + 1));
    // The views strip the infinitesimals of both bounds until the function returns, so width and r
    // come from the standard parts alone.
    exactview vl(lower), vu(upper);
    univtype width = uusub(upper, lower), steps = uusmall(STEPS);
    univtype unit = uudiv(width, steps), offset = uumul(unit, k);
    univtype r = uuadd(lower, offset);
    for (univtype x : {k, width, steps, unit, offset}) uufree(x);
    return r;
}

namespace {

Boolean badbound(univtype u) { return uisnan(u) || (!uexact(u) && uisnan(ueps(u))); }

// When truncation hands back its argument, the copy keeps start and end from sharing cells with
// the caller's bounds.
univtype owncopy(univtype r, univtype u) { return r == u ? uucopy(u) : r; }

}  // namespace

// Returns the first point and sets *stop to the last and *step to the spacing, all new cells;
// bottom for n <= 0, a NaN bound or infinitesimal, an empty range or two infinities of one sign.
univtype uurange(univtype low, univtype high, int32_t n, Boolean integer, univtype *stop,
                 univtype *step) {
    if (n <= 0 || badbound(low) || badbound(high)) return bottom;
    univtype start, end;
    if (integer) {
        start = owncopy(uutruncate(low, 1), low);
        end = owncopy(uutruncate(high, -1), high);
    } else {
        start = uucopy(low);
        end = uucopy(high);
    }
    Boolean sameinfinity = uisinf(start) && uisinf(end) && usign(start) == usign(end);
    if (uurel(start, end) > 0 || sameinfinity) {
        uufree(start);
        uufree(end);
        return bottom;
    }
    univtype s;
    if (uisinf(start) && uisinf(end)) {
        uufree(start);
        uufree(end);
        s = uusmall(1);
        // Two opposite infinities centre n unit steps on zero: n = 5 gives -2..2, n = 4 gives
        // -2..1.
        start = uusmall(-(n / 2));
        end = uusmall((n - 1) / 2);
    } else if (uisinf(end)) {
        s = uusmall(1);
        univtype span = uusmall(n - 1);
        uufree(end);
        end = uuadd(start, span);
        uufree(span);
    } else if (uisinf(start)) {
        s = uusmall(1);
        univtype span = uusmall(n - 1);
        uufree(start);
        start = uusub(end, span);
        uufree(span);
    } else {
        if (n == 1) {
            s = uusmall(1);
        } else {
            univtype width = uusub(end, start), parts = uusmall(n - 1);
            univtype w = uudiv(width, parts);
            // The step is truncated in both modes; a zero step becomes 1 and end is then kept as
            // it is.
            s = owncopy(uutruncate(w, -1), w);
            for (univtype x : {width, parts, w}) uufree(x);
        }
        if (usign(s) == 0) {
            uufree(s);
            s = uusmall(1);
        } else {
            // end is moved onto the grid: start 0, end 10, n 4 gives w = 10/3, and if that
            // truncates to 3, end becomes 9.
            univtype parts = uusmall(n - 1), span = uumul(parts, s);
            uufree(end);
            end = uuadd(start, span);
            uufree(parts);
            uufree(span);
        }
    }
    *stop = end;
    *step = s;
    return start;
}

// current stays the caller's; the sum is freed once it passes stop, so bottom marks the end.
univtype uunext(univtype current, univtype stop, univtype step) {
    univtype n = uuadd(current, step);
    if (uurel(n, stop) > 0) {
        uufree(n);
        return bottom;
    }
    return n;
}

}  // namespace tarno
