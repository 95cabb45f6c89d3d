// Universal numbers as Z terms, against a stand-in of the toolkit lookups.
#include <gtest/gtest.h>

#include "univfixture.h"

using namespace tarno;
using namespace univtest;
using testsupport::expectinchild;

namespace {

// The words, declarations and fixities that standinkit builds; the uu_kit lookups hand these same
// cells to univtoterm, so the checks below compare against them by identity.
celltype rdivw, uminusw, rdivd, uminusd, rdivfix, uminusfix;

void standinkit(Boolean withrdiv) {
    rdivw = mkword(mkwsymstr(" _ \u00f7 _ "));
    uminusw = mkword(mkwsymstr("-"));
    rdivfix = mkfix(72, 4, 64, nil);
    uminusfix = mkfix(72, 9, 64, nil);
    // With withrdiv FALSE the division declaration is bottom, and WithoutRealDivision then expects
    // both the declaration and the fixity of the quotient's application to be bottom.
    rdivd = withrdiv ? mkvardec(mklitname(rdivw, nil), 63, mktyte(bottom)) : bottom;
    uminusd = mkvardec(mklitname(uminusw, nil), 63, mktyte(bottom));
    uu_kit.rdivword = [] { return rdivw; };
    uu_kit.uminusword = [] { return uminusw; };
    uu_kit.findrdivdec = [] { return rdivd; };
    uu_kit.finduminusdec = [] { return uminusd; };
    // decfix returns the division fixity only for the division declaration and the minus fixity
    // for any other declaration.
    uu_kit.decfix = [](celltype d) { return d == rdivd ? rdivfix : uminusfix; };
}

// Checks that t is the numeral of v with the type and returns nothing.
void expectnumeral(celltype t, const char *v, celltype type) {
    // ASSERT leaves the helper on a non-numeral, so the accessors below never read a cell of
    // another kind.
    ASSERT_EQ(kindof(t), con::numbterm);
    EXPECT_EQ(term_type(t), type);
    celltype n = numbterm_numb(t);
    ASSERT_EQ(kindof(n), con::univnumb);
    // S prints the universal, so the numeral's value is compared as text such as "3" or "0".
    EXPECT_EQ(S(univnumb_univ(n)), v);
}

// Checks that t applies the operator of word (bound to dec, with fix) and
// returns the argument.
celltype expectapplication(celltype t, celltype word, celltype dec, celltype fix, celltype type) {
    // The type is checked on both the application and its function reference, and the reference
    // must carry no generic actuals and no decorations.
    EXPECT_EQ(kindof(t), con::appterm);
    EXPECT_EQ(term_type(t), type);
    EXPECT_EQ(appterm_fix(t), fix);
    celltype ref = appterm_fun(t);
    EXPECT_EQ(kindof(ref), con::refterm);
    EXPECT_EQ(term_type(ref), type);
    EXPECT_EQ(refterm_dec(ref), dec);
    EXPECT_EQ(kindof(refterm_terms(ref)), con::nilterms);
    celltype name = refterm_name(ref);
    EXPECT_EQ(kindof(name), con::refname);
    EXPECT_EQ(refname_word(name), word);
    EXPECT_EQ(refname_decors(name), nil);
    // Returning the argument lets a caller nest checks: a negative quotient is minus applied to
    // division applied to the pair.
    return appterm_arg(t);
}

// Checks that t is the pair of numerals n and d and returns nothing.
void expectpair(celltype t, const char *n, const char *d, celltype type) {
    // The product type must list exactly two copies of type; the third check makes sure the list
    // ends after them.
    ASSERT_EQ(kindof(t), con::tupleterm);
    celltype pt = term_type(t);
    ASSERT_EQ(kindof(pt), con::prodtype);
    celltype types = prodtype_types(pt);
    EXPECT_EQ(conslist_head(types), type);
    EXPECT_EQ(conslist_head(conslist_tail(types)), type);
    EXPECT_EQ(conslist_tail(conslist_tail(types)), nil);
    celltype terms = tupleterm_terms(t);
    expectnumeral(consterms_fore(terms), n, type);
    terms = consterms_rear(terms);
    expectnumeral(consterms_fore(terms), d, type);
    // The term list likewise ends right after numerator and denominator.
    EXPECT_EQ(kindof(consterms_rear(terms)), con::nilterms);
}

}  // namespace

TEST(UniversalTerms, NumeralsQuotientsAndNegatives) {
    expectinchild([] {
        start();
        standinkit(TRUE);
        celltype type = mkgiventype(bottom);
        // Integers, zero included, become bare numerals with no operator applied.
        expectnumeral(univtoterm(uurat(5, 1), type), "5", type);
        expectnumeral(univtoterm(uurat(0, 1), type), "0", type);

        // 3/4 becomes division applied to the pair (3, 4).
        celltype q = univtoterm(uurat(3, 4), type);
        expectpair(expectapplication(q, rdivw, rdivd, rdivfix, type), "3", "4", type);

        // The minus goes outside the quotient, -(3/4), so the numerator in the pair stays
        // positive.
        celltype neg = univtoterm(uurat(-3, 4), type);
        celltype inner = expectapplication(neg, uminusw, uminusd, uminusfix, type);
        expectpair(expectapplication(inner, rdivw, rdivd, rdivfix, type), "3", "4", type);

        // A negative integer is minus applied to the numeral 7, not a negative numeral.
        celltype negint = univtoterm(uurat(-7, 1), type);
        expectnumeral(expectapplication(negint, uminusw, uminusd, uminusfix, type), "7", type);
    });
}

TEST(UniversalTerms, WithoutRealDivision) {
    expectinchild([] {
        start();
        standinkit(FALSE);
        celltype type = mkgiventype(bottom);
        // Without a division declaration the application still names the division word, with
        // bottom declaration and fixity.
        celltype q = univtoterm(uurat(1, 2), type);
        expectpair(expectapplication(q, rdivw, bottom, bottom, type), "1", "2", type);
    });
}

TEST(UniversalTerms, Failures) {
    EXPECT_EQ(fatal([] {
                  standinkit(TRUE);
                  // A number with an infinitesimal part has no term form and is rejected.
                  univtoterm(uuepsrat(1, 1, 1, 1), bottom);
              }),
              ejected("bad universal in univtoterm"));
    // With no standinkit call in this lambda, converting a quotient reports the missing rdivword
    // lookup.
    EXPECT_EQ(fatal([] { univtoterm(uurat(1, 2), bottom); }),
              ejected("univtoterm: no toolkit lookup for rdivword installed"));
}
