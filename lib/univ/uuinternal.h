// What the files of the number component share beyond univ.h: the cell
// maker with recycling, normalisation and small views of a number.
#pragma once

#include "natural.h"
#include "univ.h"

namespace tarno {

extern Boolean hadnan;

// A univ cell of these fields, recycled when possible; not normalised.
univtype uuget(int32_t sign, nlisttype num, nlisttype den, univtype eps);
// Puts u in normal form in place and returns it.
univtype unormal(univtype u);

inline int32_t usign(univtype u) { return univ_sign(u); }
inline nlisttype unum(univtype u) { return univ_num(u); }
inline nlisttype uden(univtype u) { return univ_den(u); }
inline univtype ueps(univtype u) { return univ_eps(u); }
inline Boolean uexact(univtype u) { return ueps(u) == bottom; }
inline Boolean uisnan(univtype u) { return usign(u) == 0 && aiszero(uden(u)); }
inline Boolean uisinf(univtype u) { return usign(u) != 0 && aiszero(uden(u)); }
// An integer standard part (zero included, infinities excluded).
inline Boolean uintpart(univtype u) { return aisone(uden(u)); }
// A new integer of the given sign and magnitude (taken over).
univtype uuint(int32_t sign, nlisttype mag);
// A new small integer.
univtype uusmall(int64_t v);

// Detaches u's infinitesimal part for the length of one computation.
struct exactview {
    univtype u, eps;
    explicit exactview(univtype x) : u(x), eps(x == bottom ? bottom : univ_eps(x)) {
        if (x != bottom) setuniveps(x, bottom);
    }
    ~exactview() {
        if (u != bottom) setuniveps(u, eps);
    }
    exactview(const exactview &) = delete;
    exactview &operator=(const exactview &) = delete;
};

}  // namespace tarno
