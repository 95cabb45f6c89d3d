// Type normalisation on syntax built by hand: the normal forms of types and
// signatures with their open-part flags, the governed variables, the T_NORM
// report on references and empty set extensions (once, and only in a clean
// paragraph), and walks over syntax too deep for native recursion.
#include <gtest/gtest.h>

#include <string>

#include "check.h"
#include "checkfixture.h"
#include "normalise.h"
#include "files.h"

using namespace tarno;
using checktest::inparagraph;
using checktest::reportlist;
using zsupport::builder;

namespace {

// A fresh variable with no binding: the open part that normalisation marks and reports.
celltype var() { return mkvartype(); }
// A variable already bound to `to`. Normalisation must replace it with `to`, and bound(bound(A))
// is a chain of two that must come down to A.
celltype bound(celltype to) {
    celltype v = mkvartype();
    setvartypetype(v, to);
    return v;
}

}  // namespace

TEST(Normalise, BoundVariablesAreReplacedInPlaceAndOpenOnesMarked) {
    inparagraph([](builder &b, celltype) {
        celltype A = b.given();
        celltype open = var();
        celltype ps = mkpstype(bound(bound(A)));
        celltype prod = zsupport::prod2(bound(A), open);
        celltype t = mkpstype(prod);
        // The returned cell is ps itself: the component is rewritten in place, not copied.
        EXPECT_EQ(nrtypestart(ps), ps);
        EXPECT_EQ(pstype_type(ps), A);
        // With only bound variables there is nothing open, so nothing is moaned about.
        EXPECT_FALSE(currentnormflags().moaned);

        EXPECT_EQ(nrtypestart(t), t);
        EXPECT_EQ(conslist_head(prodtype_types(prod)), A);
        EXPECT_EQ(conslist_head(conslist_tail(prodtype_types(prod))), open);
        // The open variable stays where it is but is marked with fsh. It is the only open part, so
        // anynongtcvars is set and anygtcvars is not.
        EXPECT_EQ(vartype_fsh(open), TRUEBOOLE);
        normflags f = currentnormflags();
        EXPECT_TRUE(f.moaned);
        EXPECT_TRUE(f.anynongtcvars);
        EXPECT_FALSE(f.anygtcvars);
    });
}

TEST(Normalise, GovernedVariablesAreNotOpenParts) {
    inparagraph([](builder &b, celltype) {
        celltype open = var(), other = var();
        celltype sv = mkvarsig();
        celltype t = zsupport::prod2(open, mkschematype(sv));
        nrtypestart(b.given());   // empties the governed lists
        // varsintype records every variable of t as governed, both the type variable open and the
        // signature variable sv. The variable other is not in t.
        varsintype(t);
        EXPECT_TRUE(governedtype(vartype_id(open)));
        EXPECT_TRUE(governedsig(varsig_id(sv)));
        EXPECT_FALSE(governedtype(vartype_id(other)));

        // nrtype keeps the governed lists that nrtypestart would empty. The open parts of t are
        // therefore governed: anygtcvars is set, with no moan, and sv is still marked.
        nrtype(t);
        normflags f = currentnormflags();
        EXPECT_FALSE(f.moaned);
        EXPECT_TRUE(f.anygtcvars);
        EXPECT_EQ(varsig_fsh(sv), TRUEBOOLE);

        // Here open is governed and other is not, so all three flags are set.
        nrtype(zsupport::prod2(open, other));
        f = currentnormflags();
        EXPECT_TRUE(f.moaned && f.anygtcvars && f.anynongtcvars);
    });
}

TEST(Normalise, StoredConstraintsGovernTheirVariables) {
    inparagraph([](builder &b, celltype def) {
        celltype a = var(), c = var(), e = var();
        celltype term = b.num(1);
        settermtype(term, e);
        celltype zed = mktermzed(def, term);
        listtype cs = zsupport::list({mkunifyconstraint(zed, mksym("Expression"), a, mksym(""), mkpstype(c), mksym("T_REFTYPE"), bottom)});
        nrtypestart(a);
        // The stored constraint contributes both of its types (a, and c inside ℙ c) and the type
        // of the term in its zed (e). All three become governed.
        constraints2vars(cs);
        for (celltype v : {a, c, e}) EXPECT_TRUE(governedtype(vartype_id(v)));
        nrtypestart(a);   // an entry starts with no governed variables
        EXPECT_FALSE(governedtype(vartype_id(a)));
    });
}

TEST(Normalise, SchemaTypesGetTheExpandedSignature) {
    inparagraph([](builder &b, celltype) {
        celltype A = b.given();
        celltype x = b.var(U"x", b.power(b.ref(b.arithmos)));
        celltype y = b.var(U"y", b.power(b.ref(b.arithmos)));
        settytetype(dectyte(y), bound(A));
        celltype sv = mkvarsig();
        setvarsigsig(sv, mkschemasig(zsupport::list({y})));
        celltype t = mkschematype(mkmergesig(mkschemasig(zsupport::list({x})), sv));
        // The merge of a literal signature and a variable signature bound to another one becomes a
        // single schemasig holding both declarations.
        celltype n = nrtypestart(t);
        ASSERT_EQ(kindof(n), con::schematype);
        celltype s = schematype_sig(n);
        ASSERT_EQ(kindof(s), con::schemasig);
        EXPECT_EQ(length(schemasig_decs(s)), 2u);
        EXPECT_EQ(tyte_type(dectyte(y)), A);   // the component's type normalised in place
        EXPECT_FALSE(currentnormflags().moaned);
    });
}

TEST(Normalise, OpenReferencesAreReportedOnceInACleanParagraph) {
    inparagraph([](builder &b, celltype def) {
        celltype r1 = b.ref(b.nat, var()), r2 = b.ref(b.nat, var());
        celltype empty = mksetterm(mknilterms());
        settermtype(empty, mkpstype(var()));
        celltype ok = b.ref(b.nat);
        // A reference with no open parts reports nothing, so the paragraph stays clean for the
        // next step.
        nrtermstart(ok);
        EXPECT_EQ(reportlist(def), "");
        // An empty set extension of type ℙ of an open variable gives the first T_NORM.
        nrtermstart(empty);
        EXPECT_EQ(reportlist(def), "T_NORM");
        // The paragraph has an error now: nothing more is reported.
        celltype app = mkappterm(r1, r2, bottom);
        settermtype(app, var());
        nrtermstart(app);
        EXPECT_EQ(reportlist(def), "T_NORM");
        // prune follows bindings down to r1's variable. It is still marked open even though no
        // report was made.
        EXPECT_EQ(vartype_fsh(prune(term_type(r1))), TRUEBOOLE);
    });
    inparagraph([](builder &b, celltype def) {
        celltype r = b.ref(b.nat, mkpstype(var()));
        celltype set = mksetterm(b.terms({b.num(1)}));
        settermtype(set, var());
        nrtermstart(set);   // a set extension with elements never reports
        // This reference's type ℙ of an open variable is open, so it gives the paragraph's single
        // report.
        nrtermstart(r);
        EXPECT_EQ(reportlist(def), "T_NORM");
    });
}

TEST(Normalise, GovernedReferencesAreNotReported) {
    inparagraph([](builder &b, celltype def) {
        celltype v = var(), w = var();
        celltype r = b.ref(b.nat, zsupport::prod2(v, w));
        celltype r2 = b.ref(b.nat, w);
        nrtypestart(v);
        varsintype(v);
        // v is governed, w is not: no report, and w becomes governed.
        nrterm(r);
        // nrterm(r) made w governed, because it shares a type with the governed v. That is why r2,
        // with w alone, is not reported either.
        nrterm(r2);
        EXPECT_EQ(reportlist(def), "");
        EXPECT_TRUE(governedtype(vartype_id(w)));
    });
}

TEST(Normalise, DeepConjunctionsAndLongDeclarationListsNeedNoNativeStack) {
    inparagraph([](builder &b, celltype def) {
        // Two hundred thousand nested conjunctions: a depth at which a recursive walk on the
        // native stack would be expected to overflow.
        const int n = 200000;
        celltype A = b.given();
        celltype p = mktruepred();
        for (int i = 0; i < n; i++) {
            celltype t = b.num(i);
            settermtype(t, bound(A));
            // conj(p, …) nests to the left, so the deepest logpred holds true and the number 0.
            // Every number has the type bound(A).
            p = builder::conj(p, mktermpred(t));
        }
        nrpredstart(p);
        celltype first = p;
        while (kindof(logpred_pred1(first)) == con::logpred) first = logpred_pred1(first);
        EXPECT_EQ(term_type(termpred_term(logpred_pred2(first))), A);
        EXPECT_EQ(reportlist(def), "");
    });
}

TEST(Normalise, TypesHaveAPlainFixedForm) {
    inparagraph([](builder &b, celltype) {
        celltype A = b.given();
        celltype x = b.var(U"x", b.power(b.ref(b.arithmos)));
        celltype y = mkvardec(builder::name(U"y", zsupport::list({mknextdecor(), mknatdecor(12)})), FALSEBOOLE, mktyte(bottom));
        settytetype(dectyte(y), bound(zsupport::prod2(A, mkvartype())));
        celltype t = mkpstype(zsupport::prod2(mkpstype(A), mkschematype(mkschemasig(zsupport::list({x, y})))));
        // Inside ℙ the product is parenthesised, and so is ℙ 𝔸 inside the product. Declarations
        // are separated by "; ". The decorations print as ′ and then one subscript per digit (12
        // becomes ₁₂). The bound variable prints as A, and the unbound one prints as "?".
        EXPECT_EQ(typetext(t), "\u2119 ((\u2119 \U0001d538) \u00d7 [x : \u2119 \U0001d538; y\u2032\u2081\u2082 : \U0001d538 \u00d7 ?])");
        EXPECT_EQ(declarationtext(x), "x : \u2119 \U0001d538");
    });
}

TEST(Normalise, ZcheckDumpsEachSectionsTypesAfterTheEndParagraph) {
    std::string dir = testsupport::scratchdir();
    // The document itself arrives on standard input; spec.z only needs to exist in the TARNOPATH
    // directory.
    testsupport::writefile(dir + "/spec.z", "");
    const std::string LS = "\u2028", PS = "\u2029";
    std::string text = "\ue002\"/lib/prelude.z\" 0" + LS + "\u2500section prelude" + PS + "\u2500[ \U0001d538 ]" + PS +
                       "\ue002\"/s/spec.z\" 0" + LS + "\u2500section spec" + PS + "\u2500[ B, A ]" + PS + "\u2500[ C ]" + PS;
    testsupport::Outcome o = testsupport::runprogram({ZCHECK, "-T", "-M", TARNO_TEST_MESSAGES, "spec"}, text,
                                                     {"TARNOPATH=" + dir, "MARKUP=groff"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    // The first line reports the end paragraph as unflawed. After it, each section's declared
    // names follow in document order, B before A as written, each as "section: name : type".
    EXPECT_EQ(o.out, "enddef flawed FALSE\nprelude: \U0001d538 : \u2119 \U0001d538\nspec: B : \u2119 B\nspec: A : \u2119 A\n"
                     "spec: C : \u2119 C\n");
}
