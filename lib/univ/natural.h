// Natural numbers of any size, internal to the number component.  A number
// is a chain of nlist cells ended by bottom: the first cell counts the digits
// in use, n >= 1; the next n cells hold the digits in base 2^30, least
// significant first; spare cells may follow.  In normal form the top digit is
// not zero unless the number is zero (one digit 0).
#pragma once

#include <vector>

#include "cells.h"
#include "misc.h"

namespace tarno {

constexpr nattype DIGITBITS = 30;
constexpr nattype DIGITBASE = 1u << DIGITBITS;
constexpr nattype DIGITMASK = DIGITBASE - 1;

typedef celltype nlisttype;

// Recycling, shared by digits and universal numbers: freeon is on between
// uubegin and uuend; a_free (a heap root) holds released digit cells linked
// through tail, u_free (not a root) released univ cells linked through eps.
extern Boolean freeon;
extern celltype a_free;
extern celltype u_free;

celltype aaget(nattype nat, celltype tail);
void aafree(nlisttype a);
nlisttype nlistalloc(nattype n);
celltype nlistindex(nlisttype a, nattype i);
nlisttype anormal(nlisttype a);
nlisttype acopy(nlisttype a, nlisttype res);
int aacmp(nlisttype a, nlisttype b);
nlisttype aaadd(nlisttype a, nlisttype b);
nlisttype aasub(nlisttype a, nlisttype b, nlisttype res);
nlisttype aamul(nlisttype a, nlisttype b, nlisttype res);
nlisttype aadivint(nlisttype u, nlisttype v);
nlisttype aiimupl(nlisttype a, nattype m, nattype c);
nlisttype alshift(nlisttype a, nattype s, nlisttype res);
nlisttype arshift(nlisttype a);
nlisttype aslice(nlisttype a, nattype top, nlisttype res, nattype len);
nattype aabitcount(nlisttype a);
nlisttype iipower(nattype b, nattype e);
nattype iimul(nattype x, nattype y, nattype *hi);
nattype logtwo(nattype x);
nattype bitcount(int64_t x);
nlisttype atodec(nlisttype a);
double atod(nlisttype a);

// Small helpers of the number component.
inline nattype ncount(nlisttype a) { return nlist_nat(a); }
inline nattype lowdigit(nlisttype a) { return nlist_nat(nlist_tail(a)); }
inline Boolean aiszero(nlisttype a) { return ncount(a) == 1 && lowdigit(a) == 0; }
inline Boolean aisone(nlisttype a) { return ncount(a) == 1 && lowdigit(a) == 1; }
// A one-digit number (d below 2^30).
nlisttype asmall(nattype d);
// The number's digits, least significant first, and the other way: a new
// normalised number of the given digits.
std::vector<nattype> adigits(nlisttype a);
nlisttype afromdigits(const std::vector<nattype> &d);

}  // namespace tarno
