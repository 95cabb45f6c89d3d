// Program text as Z: the paragraphs of program declarations in the order of
// their declarations, type names as sets, operators as the toolkit's,
// decimals whole, calls by their number of arguments, and the constructs
// without translation reported.
#include <gtest/gtest.h>

#include "checkfixture.h"
#include "refinement.h"
#include "types.h"
#include "univ.h"
#include "zlib.h"

using namespace tarno;

namespace {

// Casts the UTF-32 literal to the zchartype pointer that yylookup takes; name, var and every test
// build their names on this lookup.
celltype word(const char32_t *text) { return yylookup(reinterpret_cast<const zchartype *>(text)); }
celltype name(const char32_t *text) { return mklitname(word(text), nil); }
// A name expression whose selector list is nil; the "(V I).G" row fills the same position with an
// element and a field selection.
celltype var(const char32_t *text) { return mknameaexp(mkanam(name(text), nil)); }
// A numeral with bottom for both fraction and exponent, the same absent parts the decimal lambda
// below uses when they are zero.
celltype number(nattype n) { return mkdnumaexp(n, bottom, bottom); }
// Adds the cells in argument order and ends the list with nil, so lst(a, b, c) lists a, b, c in
// that order.
template <typename... C> listtype lst(C... cells) {
    listbuilder b;
    for (celltype c : {static_cast<celltype>(cells)...}) b.add(c);
    return b.finish(nil);
}

// Declared ahead because joined and text call each other on nested terms.
std::string text(celltype t);

std::string joined(celltype terms) {
    std::string s;
    // Walks consterms cells until a cell of another kind ends the list, putting ", " between
    // items, so an empty list gives "".
    for (celltype l = terms; kindof(l) == con::consterms; l = consterms_rear(l)) s += (s.empty() ? "" : ", ") + text(consterms_fore(l));
    return s;
}

// A term in a short fixed form: references by name (actuals in brackets),
// applications as (f x), tuples (a, b), sets {a}, numbers by value.
std::string text(celltype t) {
    switch (kindof(t)) {
    case con::refterm: {
        std::string s = plainname(refterm_name(t));
        // Actuals are bracketed only when the term list is a consterms cell; without actuals the
        // bare name is printed, as with "T" and "succ".
        return kindof(refterm_terms(t)) == con::consterms ? s + "[" + joined(refterm_terms(t)) + "]" : s;
    }
    case con::appterm: return "(" + text(appterm_fun(t)) + " " + text(appterm_arg(t)) + ")";
    case con::tupleterm: return "(" + joined(tupleterm_terms(t)) + ")";
    case con::setterm: return "{" + joined(setterm_terms(t)) + "}";
    // The number goes through univtostr and symtext, so the translated 3.05e2 prints as "305".
    case con::numbterm: return symtext(univtostr(univnumb_univ(numbterm_numb(t))));
    case con::selterm: return text(selterm_term(t)) + "." + plainname(selterm_name(t));
    case con::schterm: return "schema";
    // Any other kind prints as its constructor's name, so an unexpected form appears as that name
    // in the failed expectation.
    default: return hp_constext(kindof(t));
    }
}

// The declarations of a translated paragraph, "x == e" or "x : e", by ";".
std::string decls(celltype def) {
    std::string s;
    // Walks the declarations of the translated paragraph's text schema in order, so the expected
    // strings also check their order.
    for (celltype d = textsch_decls(axidef_sch(def)); kindof(d) == con::consdecls; d = consdecls_rear(d)) {
        celltype dec = consdecls_fore(d);
        // vardec_syn set to TRUEBOOLE prints as an abbreviation "==", anything else as a
        // membership ":".
        s += (s.empty() ? "" : "; ") + plainname(decname(dec)) + (vardec_syn(dec) == TRUEBOOLE ? " == " : " : ") +
             text(tyte_term(dectyte(dec)));
    }
    return s;
}

// The enumeration literals are numbered 0, 1, 2 in their table order, and T gets FIRST, LAST,
// RANGE, SUCC, PRED, POS and VAL; SUCC is succ restricted to T without its last literal.
TEST(Translation, DeclarationsInTheOrderOfTheirTable) {
    checktest::inparagraph([](zsupport::builder &, celltype) {
        celltype def = transadec(mketypadec(name(U"T"), lst(name(U"A"), name(U"B"), name(U"C"))));
        EXPECT_EQ(axidef_box(def), con::omitbox);
        EXPECT_EQ(decls(def),
                  "A == 0; B == 1; C == 2; T == ( _ .. _  (A, C)); T__FIRST == A; T__LAST == C; "
                  "T__RANGE == ( _ .. _  (A, C)); "
                  "T__SUCC == ( _ \u25c1 _  (( _ \u2216 _  (T, {T__LAST})), succ)); T__PRED == ( _ \u223c T__SUCC); "
                  "T__POS == (id T); T__VAL == ( _ \u223c T__POS)");
        celltype range = mkran(bottom, number(1), mkappaexp(name(U"+"), var(U"N"), number(1)));
        EXPECT_EQ(decls(transadec(mkitypadec(name(U"I"), range))),
                  "I == ( _ .. _  (1, ( _ + _  (N, 1)))); I__FIRST == 1; I__LAST == ( _ + _  (N, 1)); I__RANGE == I");
        // Both names of one constant declaration get the same value 4; the type name INTEGER does
        // not show in the result.
        EXPECT_EQ(decls(transadec(mkconadec(lst(name(U"K"), name(U"L")), name(U"INTEGER"), number(4)))), "K == 4; L == 4");
        // Variables go into an anonymous box, while the type and constant paragraphs above are
        // omit boxes; INTEGER and BOOLEAN translate differently.
        celltype vars = transadec(mkvaradec(lst(name(U"X"), name(U"Y")), name(U"INTEGER")));
        EXPECT_EQ(axidef_box(vars), con::anonbox);
        EXPECT_EQ(decls(vars), "X : \U0001d538; Y : \U0001d538");
        EXPECT_EQ(decls(transadec(mkvaradec(lst(name(U"B")), name(U"BOOLEAN")))), "B : BOOLEAN");
        celltype array = mkatypadec(name(U"V"), TRUEBOOLE, mkixacon(lst(name(U"I"))), name(U"INTEGER"));
        EXPECT_EQ(decls(transadec(array)), "V ==  _ \u2192 _ [I, \U0001d538]; V__FIRST == I__FIRST; V__LAST == I__LAST; "
                                           "V__LENGTH == (# I); V__RANGE == I__RANGE");
        // The same array with FALSEBOOLE, and the P declaration with FALSEBOOLE, both translate to
        // bottom.
        EXPECT_EQ(transadec(mkatypadec(name(U"W"), FALSEBOOLE, mkixacon(lst(name(U"I"))), name(U"INTEGER"))), bottom);
        EXPECT_EQ(transadec(mkptypadec(name(U"P"), FALSEBOOLE)), bottom);
    });
}

TEST(Translation, ARecordVariableRefersToTheRecordsDeclaration) {
    checktest::inparagraph([](zsupport::builder &, celltype) {
        celltype record = mkrctypadec(name(U"R"), lst(mkpair(lst(name(U"F"), name(U"G")), name(U"INTEGER"))));
        celltype def = transadec(record);
        // A record becomes a named box whose declaration R is a schema term.
        EXPECT_EQ(axidef_box(def), con::namebox);
        EXPECT_EQ(decls(def), "R == schema");
        // The record is given its translated paragraph and made the declaration of word R;
        // transadec of "X : R" finds the record only through these.
        setadecdef(record, def);
        setwordadecs(word(U"R"), lst(record));
        celltype vars = transadec(mkvaradec(lst(name(U"X")), name(U"R")));
        celltype ref = tyte_term(dectyte(consdecls_fore(textsch_decls(axidef_sch(vars)))));
        // The variable's type term refers to the record's first translated declaration, that of R,
        // not to the record declaration itself.
        EXPECT_EQ(refterm_dec(ref), consdecls_fore(textsch_decls(axidef_sch(def))));
    });
}

TEST(Translation, ExpressionsOperatorsAndCalls) {
    checktest::inparagraph([](zsupport::builder &, celltype) {
        struct row {
            celltype aexp;
            std::string term;
        };
        celltype f = name(U"F");
        const std::vector<row> rows = {
            {mkappaexp(name(U"<="), var(U"A"), var(U"B")), "( _ lesseq _  (A, B))"},
            {mkappaexp(name(U">="), var(U"A"), var(U"B")), "( _ greatereq _  (A, B))"},
            {mkappaexp(name(U"and"), var(U"A"), var(U"B")), "( _ land _  (A, B))"},
            {mkappaexp(name(U"/"), var(U"A"), var(U"B")), "( _ intdiv _  (A, B))"},
            {mkappaexp(name(U"-"), var(U"A"), var(U"B")), "( _ \u2212 _  (A, B))"},
            {mkappaexp(name(U"-"), bottom, var(U"A")), "(- A)"},
            {mkappaexp(name(U"+"), bottom, var(U"A")), "A"},
            {mkappaexp(name(U"NOT"), bottom, var(U"A")), "(NOT A)"},
            {mkcallaexp(f, bottom), "F"},
            {mkcallaexp(f, mkpospass(lst(var(U"A")))), "(F A)"},
            {mkcallaexp(f, mkpospass(lst(var(U"A"), number(2)))), "(F (A, 2))"},
            {mknameaexp(mkanam(name(U"V"), lst(mkelemsel(lst(var(U"I"))), mkfieldsel(name(U"G"))))), "(V I).G"},
        };
        for (const row &r : rows) EXPECT_EQ(text(transaexp(r.aexp)), r.term);
        // A condition becomes an equality with TRUE, its negation an equality with FALSE;
        // relpred_fix checks the relation is equals.
        celltype cond = transcond(var(U"C"));
        EXPECT_EQ(text(relpred_term(cond)), "(C, TRUE)");
        EXPECT_EQ(text(relpred_term(transnegcond(var(U"C")))), "(C, FALSE)");
        EXPECT_EQ(relpred_fix(cond), decfix(equalsdec));
    });
}

TEST(Translation, DecimalsWholeAndConstructsWithoutARule) {
    checktest::inparagraph([](zsupport::builder &, celltype def) {
        // digits is the count of fraction digits, e.g. (3, 5, 2, 2) is 3.05 times 10 squared; zero
        // fraction and digits, or zero exponent, leave that part bottom.
        auto decimal = [](nattype whole, nattype frac, nattype digits, int32_t expo) {
            celltype d = mkdnumaexp(whole, frac == 0 && digits == 0 ? bottom : mknatbox(frac), expo == 0 ? bottom : mkintbox(expo));
            setdnumaexpdigits(d, digits);
            return d;
        };
        // 1e3 gives 1000, 2.0 gives 2, and 3.05e2 gives 305; each is whole, so it translates.
        EXPECT_EQ(text(transaexp(decimal(1, 0, 0, 3))), "1000");
        EXPECT_EQ(text(transaexp(decimal(2, 0, 1, 0))), "2");
        EXPECT_EQ(text(transaexp(decimal(3, 5, 2, 2))), "305");
        // Each untranslated(mark, bottom) answers for what was met since the previous call: false
        // before the loop, true after each construct, false again at 150.
        unsigned mark = untranslatedmark();
        EXPECT_FALSE(untranslated(mark, bottom));
        // 2.5 and 3.05e1 = 30.5 are not whole; a string, a character and a call with keyed
        // parameters have no rule either.
        for (celltype aexp : {decimal(2, 5, 1, 0), decimal(3, 5, 2, 1), mkstraexp(mksym("s")), mkcharaexp(65),
                              mkcallaexp(name(U"F"), mkkeypass(lst(mkpair(name(U"A"), number(1)))))}) {
            transaexp(aexp);
            EXPECT_TRUE(untranslated(mark, bottom));
        }
        EXPECT_FALSE(untranslated(mark, bottom));
        // One report is made per construct, in the order they were translated.
        EXPECT_EQ(checktest::reportlist(def),
                  "R_UNTRANSLATED a number that is not an integer R_UNTRANSLATED a number that is not an integer "
                  "R_UNTRANSLATED a string literal R_UNTRANSLATED a character literal "
                  "R_UNTRANSLATED a call with named parameters");
    });
}

}  // namespace
