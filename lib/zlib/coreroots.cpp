// The core roots: the operand marks of operator templates and the built-in
// declarations of membership, equality, power set and product, which every
// part of the system recognises by identity of the cell.  initcoreroots
// makes them when a session starts without a heap image; every other root
// operation goes through coreroots, in the registry's order.
#include "eject.h"
#include "rootsinternal.h"
#include "zlib.h"

namespace tarno {

TARNO_CORE_ROOTS(TARNO_DEFINE_ROOT)

void coreroots(rootops op) {
    if (op == INIT) eject("coreroots rejects INIT");
    TARNO_CORE_ROOTS(TARNO_VISIT_ROOT)
}

namespace {

// A generic parameter made for the built-in declarations: fresh and tame.
celltype builtingeneric(const char32_t *text) {
    celltype g = mkgendec(mklitname(yylookup(zcs(text)), nil));
    setgendecfsh(g, TRUEBOOLE);
    setgendectame(g, TRUEBOOLE);
    return g;
}

// A declaration of the word without decorations, not a synonym; its type
// term is bottom and its type the given one (bottom: none yet).
celltype builtindec(celltype word, celltype type) {
    celltype tyte = mktyte(bottom);
    settytetype(tyte, type);
    return mkvardec(mklitname(word, nil), FALSEBOOLE, tyte);
}

// A generic relation: the declaration of the infix word " _ <op> _ " of type
// ℙ(type) with generic parameter g, and its relation template
// [(operand, op), (operand, bottom)] whose token puts op in as an IP word.
celltype builtinrelation(celltype word, const char32_t *op, celltype g, celltype type) {
    celltype dec = builtindec(word, mkpstype(type));
    setvardecgens(dec, mkconslist(g, nil));
    celltype opword = yylookup(zcs(op));
    celltype temp = mkconslist(mkpair(mknatbox(NORMRAND), opword), mkconslist(mkpair(mknatbox(NORMRAND), bottom), nil));
    celltype fix = mkfix(RELCAT, 0, TRUEBOOLE, temp);
    setfixtoks(fix, mkconslist(mktoken(opword, IP), nil));
    setfixword(fix, word);
    setvardecfix(dec, fix);
    return dec;
}

celltype pair2(celltype a, celltype b) { return mkprodtype(mkconslist(a, mkconslist(b, nil))); }

}  // namespace

void initcoreroots() {
    celltype alpha = builtingeneric(U"alpha");
    celltype beta = builtingeneric(U"beta");
    // The operand marks get no token: the parser knows them by identity.
    normrandname = mklitname(findword(zcs(U"_")), nil);
    seqrandname = mklitname(findword(zcs(U",,")), nil);
    memword = yylookup(zcs(U" _ \u2208 _ "));
    memdec = builtinrelation(memword, U"\u2208", beta, pair2(mkgentype(beta), mkpstype(mkgentype(beta))));
    equalsword = yylookup(zcs(U" _ = _ "));
    equalsdec = builtinrelation(equalsword, U"=", alpha, pair2(mkgentype(alpha), mkgentype(alpha)));
    psword = yylookup(zcs(U"\u2119 _ "));
    psdec = builtindec(psword, bottom);
    prodword = yylookup(zcs(U" _ \u00d7 _ "));
    proddec = builtindec(prodword, bottom);
    arithmosword = yylookup(zcs(U"\U0001d538"));
    natword = yylookup(zcs(U"\u2115"));
}

}  // namespace tarno
