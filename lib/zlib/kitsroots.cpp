// The toolkit roots: the words of the toolkit's number types and operators
// that the checker, the laws and the decision procedures look for, the
// decorations of ℕ₁, the given set 𝔸 and the set ℕ of section "prelude"
// (empty, bottom, until the checker enters that section), and three
// declarations found in the toolkit on first need.  Also the tests that
// recognise toolkit section names, number types and order relations.
#include <cstring>

#include "eject.h"
#include "rootsinternal.h"
#include "zlib.h"

namespace tarno {

TARNO_KITS_ROOTS(TARNO_DEFINE_ROOT)

void kitsroots(rootops op) {
    if (op == INIT) eject("kitsroots rejects INIT");
    TARNO_KITS_ROOTS(TARNO_VISIT_ROOT)
}

namespace {

struct kitword {
    celltype *root;
    const char32_t *text;
};

// The words initkitsroots interns, in the order it interns them (which fixes
// their places in the symbol table's buckets); 𝔸 and ℕ come with the core.
const kitword kitwords[] = {
    {&intsword, U"\u2124"},
    {&nat1word, U"\u2115"},
    {&ratword, U"\u211a"},
    {&realword, U"\u211d"},
    {&fracword, U"\u211a+"},
    {&fxovword, U" _ \u2295 _ "},
    {&mletword, U" _ \u21a6 _ "},
    {&dotdotword, U" _ .. _ "},
    {&neqword, U" _ \u2260 _ "},
    {&leqword, U" _ \u2264 _ "},
    {&geqword, U" _ \u2265 _ "},
    {&ltword, U" _ < _ "},
    {&gtword, U" _ > _ "},
    {&sincword, U" _ \u2286 _ "},
    {&sdiffword, U" _ \\ _ "},
    {&dresword, U" _ \u25c1 _ "},
    {&succword, U"succ"},
    {&lengthword, U"length"},
    {&fxword, U" _ \u2192 _ "},
    {&plusword, U" _ + _ "},
    {&minusword, U" _ \u2212 _ "},
    {&timesword, U" _ * _ "},
    {&rdivword, U" _ \u00f7 _ "},
    {&idivword, U" _ div _ "},
    {&modword, U" _ mod _ "},
    {&uminusword, U"-"},
    {&invword, U" _ ~"},
    {&idword, U"id _ "},
    {&trueword, U"TRUE"},
    {&falseword, U"FALSE"},
    {&landword, U" _ land _ "},
    {&lorword, U" _ lor _ "},
    {&lxorword, U" _ lxor _ "},
    {&eqword, U" _ eq _ "},
    {&noteqword, U" _ noteq _ "},
    {&lessword, U" _ less _ "},
    {&lesseqword, U" _ lesseq _ "},
    {&gtrword, U" _ greater _ "},
    {&gtreqword, U" _ greatereq _ "},
    {&expoword, U" _ ** _ "},
    {&intdivword, U" _ intdiv _ "},
};

bool among(const char *text, std::initializer_list<const char *> names) {
    for (const char *n : names)
        if (strcmp(text, n) == 0) return true;
    return false;
}

// The name of the declaration a reference term is bound to, or bottom.
celltype refdecname(celltype term) {
    if (term == bottom || kindof(term) != con::refterm) return bottom;
    celltype dec = refterm_dec(term);
    return dec == bottom ? bottom : decname(dec);
}

// The word of an undecorated spelt name, or bottom.
celltype plainword(celltype name) {
    celltype word, decors;
    return namespelling(name, &word, &decors) && decors == nil ? word : bottom;
}

}  // namespace

void initkitsroots() {
    for (const kitword &w : kitwords) *w.root = yylookup(zcs(w.text));
    nat1decors = mkconslist(mknatdecor(1), nil);
    rdivdec = idivdec = uminusdec = bottom;
    // Empty until the checker enters section "prelude": bottom is equal to
    // no declaration and keeps its place in collections and images.
    arithmosdec = natdec = bottom;
}

Boolean isnumkitname(const char *text) {
    return among(text, {"toolkit", "numdefs", "numkit", "prelude", "proofkit"});
}

Boolean iskitname(const char *text) {
    return among(text, {"toolkit", "proofkit", "prelude", "numdefs", "numkit", "setdefs", "funkit", "seqdefs",
                        "seqkit"});
}

Boolean isnumtyperef(celltype term) {
    celltype word, decors;
    if (!namespelling(refdecname(term), &word, &decors)) return FALSE;
    if (decors == nil)
        return word == arithmosword || word == intsword || word == natword || word == ratword || word == realword ||
               word == fracword;
    return word == nat1word && equal(decors, nat1decors);
}

Boolean isorderref(celltype term) {
    celltype word = plainword(refdecname(term));
    return word != bottom && (word == equalsword || word == neqword || word == ltword || word == leqword ||
                              word == gtword || word == geqword);
}

}  // namespace tarno
