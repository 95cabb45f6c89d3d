// The phase loop and the solvers on constraints built by hand: the -dc
// trace of the passes, the order in which constraints are kept, the skip of
// constraints already answered at the current epoch (switched off, the
// trace and the reports are the same), and the solvers that decide without
// unification: compatibility, tuple selection, name references, jokers and
// the environment of constrainable parameters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "check.h"
#include "checkfixture.h"
#include "fatal.h"
#include "solve.h"

using namespace tarno;
using checktest::inparagraph;
using checktest::paragraphoutput;
using checktest::reportlist;
using zsupport::builder;

namespace {

// A selection e.k from a pair of 𝔸 values.
celltype tuplesel(builder &b, celltype def, nattype k) {
    celltype A = b.given();
    celltype e = b.ref(b.nat);
    settermtype(e, zsupport::prod2(A, A));
    celltype t = mktuselterm(e, k);
    settermtype(t, mkvartype());
    return mktuselconstraint(mktermzed(def, t));
}

celltype namereference(builder &b, celltype def, const char32_t *text, celltype env) {
    celltype name = mkrefname(builder::word(text), nil);
    return mkrefnameconstraint(mknamezed(def, name), env);
}

// A schema expression over operands whose types are still open, so that
// its constraint waits: a decoration, or a disjunction when two.
celltype waiting(builder &b, celltype def, bool two) {
    auto open = [&b] {
        celltype e = b.ref(b.nat);
        settermtype(e, mkvartype());
        return e;
    };
    celltype t = two ? mklogterm(mkorlog(), open(), open()) : mkdecorterm(open(), mknextdecor());
    settermtype(t, mkvartype());
    celltype z = mktermzed(def, t);
    return two ? mklogconstraint(z) : mkdecorconstraint(z);
}

// Constraints of three phases: a tuple selection reported in phase 3, a
// name resolved in phase 1, and two schema-calculus constraints that wait.
std::string runphases(bool skip) {
    auto o = paragraphoutput([skip](builder &b, celltype def) {
        setsolveskip(skip);
        dcopt = TRUE;
        celltype env = mkschemasig(zsupport::list({b.nat}));
        listtype cs = zsupport::list({waiting(b, def, false), tuplesel(b, def, 3), namereference(b, def, U"\u2115", env),
                                      waiting(b, def, true)});
        listtype left = solve(cs);
        dcopt = FALSE;
        printf("%s|%u|%s|%s\n", reportlist(def).c_str(), length(left), hp_constext(kindof(conslist_head(left))),
               solvestatistics().skipped > 0 ? "skipped" : "ran all");
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    return o.out + o.err;
}

}  // namespace

TEST(Solve, PhasesRestartAtOneAndEveryVisitIsTraced) {
    std::string run = runphases(true);
    const std::string p = ": In solve phase ";
    std::string expected = "R_TUPLESELNAT 3 2|2|logconstraint|skipped\n";
    // Pass 1 (phase 1): the name is solved; the others are kept, reversed.
    for (const char *line : {"1, decorconstraint not solved", "1, tuselconstraint not solved", "1, refnameconstraint solved",
                             "1, logconstraint not solved",
                             // Phase 1 again, then 2 and 3, each pass reversing the list.
                             "1, logconstraint not solved", "1, tuselconstraint not solved", "1, decorconstraint not solved",
                             "2, decorconstraint not solved", "2, tuselconstraint not solved", "2, logconstraint not solved",
                             "3, logconstraint not solved", "3, tuselconstraint solved", "3, decorconstraint not solved",
                             // Progress: phases 1 to 3 once more with the two waiting ones.
                             "1, decorconstraint not solved", "1, logconstraint not solved",
                             "2, logconstraint not solved", "2, decorconstraint not solved",
                             "3, decorconstraint not solved", "3, logconstraint not solved"})
        expected += p + line + "\n";
    EXPECT_EQ(run, expected);
}

TEST(Solve, TheEpochSkipChangesNeitherTraceNorReports) {
    std::string on = runphases(true), off = runphases(false);
    ASSERT_NE(on.find("skipped"), std::string::npos);
    ASSERT_NE(off.find("ran all"), std::string::npos);
    EXPECT_EQ(on.substr(on.find('\n')), off.substr(off.find('\n')));
    EXPECT_EQ(on.substr(0, on.find('|', on.find('|') + 1)), off.substr(0, off.find('|', off.find('|') + 1)));
}

TEST(Solve, TupleSelectionsOutsideTheTupleAreReportedWithTheirNumbers) {
    inparagraph([](builder &b, celltype def) {
        EXPECT_EQ(solve(zsupport::list({tuplesel(b, def, 3), tuplesel(b, def, 0)})), nil);
        EXPECT_EQ(reportlist(def), "R_TUPLESELNAT 3 2 R_TUPLESELNAT 0 2");
    });
    inparagraph([](builder &b, celltype def) {
        celltype e = b.ref(b.nat);   // of type ℙ 𝔸, no tuple
        celltype t = mktuselterm(e, 1);
        settermtype(t, mkvartype());
        EXPECT_EQ(solve(zsupport::list({mktuselconstraint(mktermzed(def, t))})), nil);
        EXPECT_EQ(reportlist(def), "T_TUPLESELTUPLE");
    });
}

TEST(Solve, NamesWaitForUnboundSignaturesAndUnknownOnesAreReported) {
    inparagraph([](builder &b, celltype def) {
        celltype open = mkvarsig();
        celltype c = namereference(b, def, U"\u2115", mkoversig(mkschemasig(zsupport::list({b.nat})), open));
        celltype u = namereference(b, def, U"nothing", mkschemasig(zsupport::list({b.nat})));
        listtype left = solve(zsupport::list({c, u}));
        EXPECT_EQ(length(left), 1u);
        EXPECT_EQ(conslist_head(left), c);
        EXPECT_EQ(reportlist(def), "R_UNDEFREF");
        setvarsigsig(open, mkschemasig(nil));
        EXPECT_EQ(solve(left), nil);
        EXPECT_EQ(refname_dec(namezed_name(constraint_zed(c))), b.nat);
    });
}

TEST(Solve, IncompatibleNamesakesAreReportedOnceWhenTheSignaturesAreNormal) {
    inparagraph([](builder &b, celltype def) {
        celltype x1 = b.var(U"x", b.power(b.ref(b.arithmos)));
        celltype x2 = b.var(U"x", b.ref(b.arithmos));   // x : 𝔸 against x : ℙ 𝔸
        celltype x3 = b.var(U"x", b.power(b.ref(b.arithmos)));
        celltype open = mkvarsig();
        celltype zed = mkdefzed(def);
        listtype sigs = zsupport::list({mkschemasig(zsupport::list({x1})), open, mkschemasig(zsupport::list({x3}))});
        celltype c = mkcompatconstraint(zed, sigs);
        listtype left = solve(zsupport::list({c}));
        EXPECT_EQ(length(left), 1u);
        EXPECT_EQ(reportlist(def), "");
        setvarsigsig(open, mkschemasig(zsupport::list({x2})));
        EXPECT_EQ(solve(left), nil);
        EXPECT_EQ(reportlist(def), "T_INCOMPAT");
        celltype r = conslist_head(deferrs(def));
        EXPECT_STREQ(symtext(tcdef_wanted(r)), "One's type:");
        EXPECT_STREQ(symtext(tcdef_got(r)), "Other's type:");
    });
}

TEST(Solve, JokersTakeTheirDeclarationAndAnUndeclaredOneEndsTheRun) {
    inparagraph([](builder &b, celltype def) {
        celltype j = mkjokterm(builder::name(U"\u2115"));
        celltype c = mkjoktermconstraint(mktermzed(def, j), mkschemasig(zsupport::list({b.nat})));
        EXPECT_EQ(solve(zsupport::list({c})), nil);
        EXPECT_EQ(jokterm_dec(j), b.nat);
    });
    std::string line = testsupport::firstline(testsupport::ejectinchild([] {
        zsupport::startzheap();
        zsupport::builder b;
        b.prelude();
        celltype j = mkjokterm(builder::name(U"J"));
        solve(zsupport::list({mkjoktermconstraint(mktermzed(bottom, j), mkschemasig(nil))}));
    }).err);
    EXPECT_NE(line.find("Undeclared joker in scjokterm"), std::string::npos) << line;
}

TEST(Solve, ConstrainableParametersAreInstantiatedWhenGenerified) {
    inparagraph([](builder &b, celltype) {
        celltype p = b.generic(U"P"), q = b.generic(U"Q");
        setgendecfsh(q, TRUEBOOLE);
        listtype env = gtcsenv(zsupport::list({p, q}));
        ASSERT_EQ(length(env), 2u);
        celltype first = conslist_head(env), second = conslist_head(conslist_tail(env));
        EXPECT_EQ(pair_left(first), q);   // reverse order of the parameters
        EXPECT_EQ(kindof(pair_right(first)), con::varsig);
        EXPECT_EQ(pair_left(second), p);
        EXPECT_EQ(kindof(pair_right(second)), con::gensig);
        EXPECT_EQ(gensig_dec(pair_right(second)), p);
    });
}
