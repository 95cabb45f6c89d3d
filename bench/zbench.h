// What the benchmarks of the syntax library build their checked syntax
// from: a heap started with the roots the session makes at start-up, and the
// prelude's 𝔸, ℕ and < made as the checker leaves them, with the small makers
// of names, types and numbers over them.
#pragma once

#include <string>

#include "benchheap.h"
#include "univ.h"
#include "zlib.h"

namespace zbench {

using namespace tarno;

struct prelude {
    celltype doc = 0, arithmos = 0, nat = 0, lt = 0, ltfix = 0;

    static const zchartype *zcs(const std::u32string &s) { return reinterpret_cast<const zchartype *>(s.c_str()); }
    static celltype name(const std::u32string &s) { return mklitname(yylookup(zcs(s)), nil); }
    celltype given() const { return mkgiventype(arithmos); }
    static celltype prod(celltype a, celltype b) { return mkprodtype(mkconslist(a, mkconslist(b, nil))); }
    static std::u32string numbered(const char32_t *stem, int i) {
        std::u32string s = stem;
        for (char c : std::to_string(i)) s.push_back(static_cast<char32_t>(c));
        return s;
    }
    celltype num(int n) const {
        celltype t = mknumbterm(mkunivnumb(uurat(n, 1)));
        settermtype(t, given());
        return t;
    }

    // The section "prelude" (most recently read), 𝔸, ℕ : ℙ 𝔸 and _ < _.
    void make() {
        doc = mkdoc(yylookup(zcs(U"prelude")), mksym("/orv/lib/prelude.z"), 0);
        documents = mkconslist(doc, documents);
        arithmos = mkgendec(name(U"\U0001d538"));
        celltype nt = mktyte(bottom);
        settytetype(nt, mkpstype(given()));
        nat = mkvardec(name(U"\u2115"), FALSEBOOLE, nt);
        celltype word = yylookup(zcs(U"<"));
        ltfix = mkfix(RELCAT, 0, TRUEBOOLE,
                      mkconslist(mkpair(mknatbox(NORMRAND), word), mkconslist(mkpair(mknatbox(NORMRAND), bottom), nil)));
        celltype lty = mktyte(bottom);
        settytetype(lty, mkpstype(prod(given(), given())));
        lt = mkvardec(name(U" _ < _ "), FALSEBOOLE, lty);
        setvardecfix(lt, ltfix);
    }
};

// The maker M (a prelude) of the process, its heap and roots started and
// its prelude made on the first call.
template <class M>
M &started() {
    static M m;
    if (benchheap::startheap()) {
        p_symtable(INIT);
        errordoc = mkdoc(findword(prelude::zcs(U"errors")), mksym(""), 0);
        initcoreroots();
        initkitsroots();
        m.make();
    }
    return m;
}

}  // namespace zbench
