// Universal numbers as other things: Z terms, natboxes, machine integers
// and doubles.
#include <cstdio>
#include <string>

#include "eject.h"
#include "uuinternal.h"

namespace tarno {

namespace {

// Turns an exact universal number into a term: numbers are built with mknumbterm, a fraction is
// wrapped in the rdiv operator and a negative value in uminus. The operators and their
// declarations come from the uu_kit table, whose default entries all eject. The other conversions
// return bottom or eject when the value does not fit.
[[noreturn]] void nokit(const char *what) {
    std::string why = std::string("univtoterm: no toolkit lookup for ") + what + " installed";
    eject(why.c_str());
}

celltype nordivword() { nokit("rdivword"); }
celltype nouminusword() { nokit("uminusword"); }
celltype nordivdec() { nokit("findrdivdec"); }
celltype nouminusdec() { nokit("finduminusdec"); }
celltype nodecfix(celltype) { nokit("decfix"); }

// The magnitude of a as a number term of the given type.
celltype numberterm(nlisttype a, celltype type) {
    univtype v = uuint(1, acopy(a, bottom));
    celltype t = mknumbterm(mkunivnumb(v));
    settermtype(t, type);
    return t;
}

// The operator named by word, bound to dec when there is one, applied to arg.
celltype applyop(celltype word, celltype dec, celltype arg, celltype type) {
    celltype ref = mkrefterm(mkrefname(word, nil), mknilterms());
    settermtype(ref, type);
    if (dec != bottom) setreftermdec(ref, dec);
    celltype app = mkappterm(ref, arg, dec != bottom ? uu_kit.decfix(dec) : bottom);
    settermtype(app, type);
    return app;
}

// Joins the digits from the top; callers allow at most two digits, so the value fits in 64 bits.
uint64_t smallvalue(nlisttype a) {
    std::vector<nattype> d = adigits(a);
    uint64_t v = 0;
    for (size_t i = d.size(); i-- > 0;) v = (v << DIGITBITS) | d[i];
    return v;
}

}  // namespace

univkit uu_kit = {nordivword, nouminusword, nordivdec, nouminusdec, nodecfix};

celltype univtoterm(univtype u, celltype type) {
    if (!uexact(u)) eject("bad universal in univtoterm");
    celltype t = numberterm(unum(u), type);
    if (!aisone(uden(u))) {
        celltype d = numberterm(uden(u), type);
        celltype pair = mktupleterm(mkconsterms(t, mkconsterms(d, mknilterms())));
        settermtype(pair, mkprodtype(mkconslist(type, mkconslist(type, nil))));
        celltype word = uu_kit.rdivword();
        // −3/4 becomes uminus applied to rdiv applied to the pair (3, 4), with every part typed by
        // type.
        t = applyop(word, uu_kit.findrdivdec(), pair, type);
    }
    if (usign(u) < 0) {
        celltype word = uu_kit.uminusword();
        t = applyop(word, uu_kit.finduminusdec(), t, type);
    }
    return t;
}

celltype univtonatbox(univtype u) {
    // bottom for anything but a non-negative exact integer no larger than 0xFFFFFFFF.
    if (!uexact(u) || !uintpart(u) || usign(u) < 0 || ncount(unum(u)) > 2) return bottom;
    uint64_t v = smallvalue(unum(u));
    if (v > 0xFFFFFFFFu) return bottom;
    return mknatbox(static_cast<nattype>(v));
}

int32_t univtoi(univtype u) {
    if (!uexact(u) || !uintpart(u)) eject("not integer in univtoi");
    // A negative value may reach 2^31 in magnitude, so −2147483648 is accepted while +2147483648
    // ejects.
    uint64_t limit = usign(u) < 0 ? 0x80000000u : 0x7FFFFFFFu;
    if (ncount(unum(u)) > 2 || smallvalue(unum(u)) > limit) eject("too big in univtoi");
    int64_t v = static_cast<int64_t>(smallvalue(unum(u)));
    return static_cast<int32_t>(usign(u) < 0 ? -v : v);
}

// A zero denominator gives a signed infinity, or NaN when the sign is 0.
double univtod(univtype u) { return usign(u) * (atod(unum(u)) / atod(uden(u))); }

}  // namespace tarno
