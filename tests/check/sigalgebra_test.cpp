// The signature algebra of the schema calculus over hand-built declaration
// lists: which components each operator keeps and in what order, and which
// reports it raises, in the order raised, with the name each is about.
// Components are written as a word followed by its decorations ("x'", "y!",
// "z?", "w1"); every component has the type 𝔸 unless it is given B.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "child.h"
#include "decstest.h"
#include "fatal.h"
#include "sigalgebra.h"

using namespace tarno;
using testsupport::expectinchild;

namespace {

using decstest::spellname;
using decstest::spelt;
using decstest::strings;

// One level of checking into a section with the prelude and a given set B.
struct algebra {
    zsupport::builder b;
    celltype A = 0, B = 0;

    // Set-up order: the message tables get their files before anything can report, the heap starts
    // before the builder makes the prelude, and the document stack is initialised before the
    // given-set paragraph for B is pushed, so that B is in scope. A and B are filled in last.
    algebra() {
        // These are static so that the pointers handed to the two message tables stay valid after
        // each constructor returns. A local string would be destroyed while the table still held
        // its c_str().
        static const std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope",
                                 type = std::string(TARNO_TEST_MESSAGES) + "/type";
        scopemesstable.filename = scope.c_str();
        typemesstable.filename = type.c_str();
        zsupport::startzheap();
        b.prelude();
        b.section(U"spec");
        celltype g = b.generic(U"B");
        initdocstk();
        docstkpush(b.doc, b.givdef({g}));
        A = b.given();
        B = mkgiventype(g);
    }

    // The name spelt as its word followed by its decorations.
    static celltype name(const std::string &text) {
        // end is where the first decoration or digit begins. For "s?'" it is 1, giving word "s"
        // and decorations "?'". For "w1" the decorations are "1". With none, find_first_of gives
        // npos and min clamps it to the size, so the decorations are empty.
        size_t end = std::min(text.find_first_of("'!?0123456789"), text.size());
        // Each ASCII char is widened to a char32_t to make the word.
        std::u32string word(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end));
        return mklitname(zsupport::builder::word(word.c_str()), decstest::decors(text.substr(end)));
    }
    // Gives the same word and decorations as name, but as a reference name that carries a site.
    // Site 0 is the default, and HidingTwiceNamesBothPlaces uses it to mean no site.
    static celltype ref(const std::string &text, nattype site = 0) {
        celltype n = name(text);
        celltype r = mkrefname(litname_word(n), litname_decors(n));
        setnamesite(r, site);
        return r;
    }
    // A type of 0 means the default A. Any other type, such as t.B, is set on the declaration's
    // tyte instead.
    celltype comp(const std::string &text, celltype type = 0) const {
        celltype n = name(text);
        celltype tyte = mktyte(bottom);
        settytetype(tyte, type == 0 ? A : type);
        return mkvardec(n, FALSEBOOLE, tyte);
    }
    // The list keeps the order of texts.
    listtype comps(const strings &texts) const {
        listbuilder l;
        for (const std::string &t : texts) l.add(comp(t));
        return l.finish(nil);
    }
    // Built from the back so the chain keeps the vector's order: {p, x, q} becomes p, x, q, then
    // the nil of names.
    static celltype hiding(const std::vector<celltype> &hidden) {
        celltype chain = mknilnames();
        for (size_t i = hidden.size(); i-- > 0;) chain = mkconsnames(hidden[i], chain);
        return chain;
    }
    // A reference to S with no actuals, passed to every operator as the expression its reports are
    // about.
    celltype expression() const { return mkrefterm(ref("S"), mknilterms()); }

    // The reports in the order raised, as "key name" ("key" alone for none).
    strings reports() const {
        strings out;
        // specdefs holds the newest report first, so it is reversed to list the reports in the
        // order they were raised.
        for (listtype l = reverse(checker->specdefs); l != nil; l = conslist_tail(l)) {
            celltype r = conslist_head(l);
            // Scope reports are reportdefs; the others are read as tcdefs, which carry the T_
            // keys.
            bool scope = kindof(doordefval(r)) == con::reportdef;
            std::string what = symtext(scope ? reportdef_what(r) : tcdef_what(r));
            // Drops the 8-character "Warning " prefix so that warnings compare by their key alone.
            if (what.rfind("Warning ", 0) == 0) what.erase(0, 8);
            celltype who = scope ? reportdef_who(r) : tcdef_who(r);
            // A report about no name gives just its key, e.g. "R_FRCNONE".
            out.push_back(who == bottom ? what : what + " " + spellname(who));
        }
        return out;
    }
};

// One operator case: the component texts of each operand, then the expected components in result
// order and the expected reports.
struct binary {
    const char *what;
    strings left, right;
    strings result, reports;
};

// Each case gets a fresh algebra, so reports from one case never reach the next.
void expectbinary(listtype (*op)(celltype, listtype, listtype), const binary &c) {
    SCOPED_TRACE(c.what);
    algebra t;
    EXPECT_EQ(spelt(op(t.expression(), t.comps(c.left), t.comps(c.right))), c.result);
    EXPECT_EQ(t.reports(), c.reports);
}

}  // namespace

// Worked case: in {a, x', b} ; {x, c}, the pair x' and x is removed, the rest of the left comes
// out reversed as b, a, and then the right's c follows.
TEST(SignatureAlgebra, Composition) {
    expectinchild([] {
        binary cases[] = {
            {"primed matched with unprimed", {"a", "x'", "b"}, {"x", "c"}, {"b", "a", "c"}, {}},
            {"nothing matches", {"a"}, {"b"}, {"a", "b"}, {"R_FRCNONE"}},
            {"twice primed stays", {"x''", "x'"}, {"x"}, {"x''"}, {"R_FRCNEXTNEXT x''"}},
            {"no partner", {"z'"}, {"y"}, {"z'", "y"}, {"R_FRCUNDEC z'", "R_FRCNONE"}},
        };
        // Every component here has type A; the type clash below needs its own lists.
        for (const binary &c : cases) expectbinary(composedecs, c);
        // The partners differ in type: reported, and both still go.
        algebra t;
        listtype left = mkconslist(t.comp("x'"), mkconslist(t.comp("y"), nil));
        // x has type B, so it clashes with the left's x', which has type A.
        listtype right = mkconslist(t.comp("x", t.B), nil);
        // The mismatched pair is still removed; only y survives.
        EXPECT_EQ(spelt(composedecs(t.expression(), left, right)), strings{"y"});
        EXPECT_EQ(t.reports(), strings{"T_FRCDIFF x'"});
    });
}

// Worked case: in {a, y!} >> {y?, b}, y! and y? cancel, leaving a then b. An unmatched input or a
// doubled decoration stays and is reported by name.
TEST(SignatureAlgebra, Piping) {
    expectinchild([] {
        binary cases[] = {
            {"output matched with input", {"a", "y!"}, {"y?", "b"}, {"a", "b"}, {}},
            {"unmatched input stays", {"y!"}, {"y?", "i?"}, {"i?"}, {"R_PIPEINUNDEC i?"}},
            {"twice output stays", {"o!!", "y!"}, {"y?"}, {"o!!"}, {"R_PIPEOUTOUT o!!"}},
            {"twice input stays", {"y!"}, {"y?", "i??"}, {"i??"}, {"R_PIPEININ i??"}},
            {"nothing matches", {"a!"}, {"b"}, {"a!", "b"}, {"R_PIPEOUTUNDEC a!", "R_PIPENONE"}},
        };
        for (const binary &c : cases) expectbinary(pipedecs, c);
        algebra t;
        // y? has type B against y! of type A.
        listtype left = mkconslist(t.comp("y!"), nil), right = mkconslist(t.comp("y?", t.B), nil);
        EXPECT_EQ(spelt(pipedecs(t.expression(), left, right)), strings{});
        EXPECT_EQ(t.reports(), strings{"T_PIPEDIFF y!"});
    });
}

// The result is always the right operand's components. R_PROJNONE is raised when nothing is
// shared, R_PROJALL when the left lies wholly inside the right.
TEST(SignatureAlgebra, Projection) {
    expectinchild([] {
        binary cases[] = {
            {"shares nothing", {"a"}, {"b", "c"}, {"b", "c"}, {"R_PROJNONE"}},
            {"left inside right", {"a"}, {"a", "b"}, {"a", "b"}, {"R_PROJALL"}},
            {"partly shared", {"a", "z"}, {"a", "b"}, {"a", "b"}, {}},
        };
        for (const binary &c : cases) expectbinary(projdecs, c);
        algebra t;
        listtype left = mkconslist(t.comp("a"), nil), right = mkconslist(t.comp("a", t.B), nil);
        EXPECT_EQ(spelt(projdecs(t.expression(), left, right)), strings{"a"});
        // a still counts as shared despite its type clash, so the type report comes first and
        // R_PROJALL follows it.
        EXPECT_EQ(t.reports(), (strings{"T_PROJDIFF a", "R_PROJALL"}));
    });
}

// Both select by the first decoration: s?' stays and t'? goes.
TEST(SignatureAlgebra, PreAndPostcondition) {
    expectinchild([] {
        struct Case {
            bool pre;
            strings decs, result, reports;
        } cases[] = {
            {true, {"x", "x'", "y!", "z?", "w1", "s?'", "t'?"}, {"s?'", "w1", "z?", "x"}, {}},
            {true, {"x", "y?"}, {"y?", "x"}, {"R_PRENONE"}},
            {true, {"x'", "y!"}, {}, {"R_PREALL"}},
            {false, {"x", "x'", "y!", "z?", "w1", "s?'", "t'?"}, {"s?'", "w1", "z?", "x"}, {}},
            {false, {"x", "y?"}, {"y?", "x"}, {"R_POSTNONE"}},
            {false, {"x'", "y!"}, {}, {"R_POSTALL"}},
        };
        // Worked case: from the seven components, x', y! and t'? go, and the rest come out
        // reversed: s?', w1, z?, x.
        for (const Case &c : cases) {
            algebra t;
            listtype decs = t.comps(c.decs);
            // c.pre picks predecsrep or postdecs; the table expects the same result from both and
            // differs only in the report keys.
            EXPECT_EQ(spelt(c.pre ? predecsrep(t.expression(), decs) : postdecs(t.expression(), decs)), c.result);
            EXPECT_EQ(t.reports(), c.reports);
        }
    });
}

TEST(SignatureAlgebra, Quantification) {
    expectinchild([] {
        algebra t;
        celltype x = t.comp("x"), y = t.comp("y"), bx = t.comp("x", t.B);
        celltype q = t.comp("q");
        // The left is {x, q}, the right {bx, y}, where bx is x of type B.
        pairtype r = quantifydecs(mkconslist(x, mkconslist(q, nil)), mkconslist(bx, mkconslist(y, nil)), t.expression());
        // Only the right's y is not in the left. q, which is only on the left, raises no report.
        EXPECT_EQ(spelt(pair_left(r)), strings{"y"});
        ASSERT_EQ(length(pair_right(r)), 1u);
        // Each clash pair holds the right's declaration first and the left's second.
        EXPECT_EQ(pair_left(conslist_head(pair_right(r))), bx);
        EXPECT_EQ(pair_right(conslist_head(pair_right(r))), x);
        // The type clash is reported once, about no name.
        EXPECT_EQ(t.reports(), strings{"T_QUANTDIFF"});
    });
}

TEST(SignatureAlgebra, Hiding) {
    expectinchild([] {
        struct Case {
            const char *what;
            strings hidden, result, reports;
        } cases[] = {
            {"twice", {"x", "x"}, {"y"}, {"R_HIDEMULTI x"}},
            {"everything", {"y", "x"}, {}, {"R_HIDEALL"}},
            {"unknown names newest first", {"p", "x", "q"}, {"y"}, {"R_HIDEUNDEC q", "R_HIDEUNDEC p"}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            algebra t;
            std::vector<celltype> hidden;
            // Each hidden name is a reference with site 0.
            for (const std::string &h : c.hidden) hidden.push_back(algebra::ref(h));
            // The environment is an empty schema signature, so there are no jokers to resolve.
            listtype left = hidedecsrep(t.expression(), t.comps({"x", "y"}), algebra::hiding(hidden), mkschemasig(nil));
            EXPECT_EQ(spelt(left), c.result);
            EXPECT_EQ(t.reports(), c.reports);
        }
    });
}

// The repetition's zed points at the repeated name and at the earlier one,
// or at nothing for an earlier one without a site.
TEST(SignatureAlgebra, HidingTwiceNamesBothPlaces) {
    expectinchild([] {
        // Checks one earlier site of 0 (none) and one of 4.
        for (nattype earliersite : {0u, 4u}) {
            algebra t;
            celltype first = algebra::ref("x", earliersite), again = algebra::ref("x", 7);
            hidedecsrep(t.expression(), t.comps({"x", "y"}), algebra::hiding({first, again}), mkschemasig(nil));
            // The head of specdefs is the newest report, here the one for the repetition.
            celltype zed = reportdef_zed(conslist_head(checker->specdefs));
            ASSERT_EQ(kindof(zed), con::multized);
            EXPECT_EQ(namezed_name(multized_zed1(zed)), again);
            if (earliersite == 0) EXPECT_EQ(multized_zed2(zed), bottom);
            else EXPECT_EQ(namezed_name(multized_zed2(zed)), first);
        }
    });
}

// Jokers among the hidden names are resolved in the environment; one the
// environment does not declare ends the run.
TEST(SignatureAlgebra, HidingResolvesJokers) {
    expectinchild([] {
        algebra t;
        // J is declared in the environment so that every joker form below can resolve to it.
        celltype jdec = t.comp("J");
        celltype env = mkschemasig(mkconslist(jdec, nil));
        // jok stands alone, wrapped sits inside an as-name hiding x, and tail is a joknames chain
        // end; all three should take jdec.
        celltype jok = mkjokname(algebra::name("J")), wrapped = mkjokname(algebra::name("J"));
        celltype as = mkasname(wrapped, algebra::ref("x"));
        celltype tail = mkjoknames(algebra::name("J"));
        celltype chain = mkconsnames(jok, mkconsnames(as, tail));
        // Hiding through the as-name removes x, so only y is left.
        EXPECT_EQ(spelt(hidedecsrep(t.expression(), t.comps({"x", "y"}), chain, env)), strings{"y"});
        EXPECT_EQ(jokname_dec(jok), jdec);
        EXPECT_EQ(jokname_dec(wrapped), jdec);
        EXPECT_EQ(joknames_dec(tail), jdec);
        EXPECT_EQ(t.reports(), strings{});
    });
    // Run in a child because a joker the empty environment does not declare ends the run fatally.
    testsupport::Outcome o = testsupport::ejectinchild([] {
        algebra t;
        celltype chain = mkconsnames(mkjokname(algebra::name("J")), mknilnames());
        hidedecsrep(t.expression(), t.comps({"x"}), chain, mkschemasig(nil));
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("Undeclared joker in hidedecs"));
}

TEST(SignatureAlgebra, Renaming) {
    expectinchild([] {
        struct Case {
            const char *what;
            // The new name comes first, the renamed one second.
            std::vector<std::pair<std::string, std::string>> renamings;   // (new, old)
            strings result, reports;
        } cases[] = {
            {"renamed", {{"z", "x"}}, {"y", "z"}, {}},
            {"unknown name", {{"z", "w"}}, {"y", "x"}, {"R_RENMUNDEC w"}},
            {"renamed twice", {{"a", "x"}, {"b", "x"}}, {"y", "b", "a"}, {"R_RENMMULTI x"}},
            {"onto a component of the same type", {{"y", "x"}}, {"y"}, {}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            algebra t;
            celltype renms = mknilrenms();
            // Walks from the back so that the renaming list keeps the table's order.
            for (size_t i = c.renamings.size(); i-- > 0;) {
                // The new name's declaration carries a tyte of bottom.
                celltype fresh = mkvardec(algebra::name(c.renamings[i].first), FALSEBOOLE, mktyte(bottom));
                renms = mkconsrenms(mkrenm(fresh, algebra::ref(c.renamings[i].second)), renms);
            }
            // pair_left holds the resulting components. In "renamed twice", x becomes both b and a
            // after y, and x is reported once.
            pairtype r = renamedecsrep(t.expression(), renms, t.comps({"x", "y"}));
            EXPECT_EQ(spelt(pair_left(r)), c.result);
            EXPECT_EQ(t.reports(), c.reports);
        }
    });
}

TEST(SignatureAlgebra, MergeClashesReportedLastFirst) {
    expectinchild([] {
        algebra t;
        listtype clashes =
            mkconslist(mktrip(algebra::name("m"), t.A, t.B), mkconslist(mktrip(algebra::name("n"), t.B, t.A), nil));
        // The clashes are reported against the current definition. The expected order, n before m,
        // is the reverse of the list.
        mergemoans(clashes, mkdefzed(checker->def));
        EXPECT_EQ(t.reports(), (strings{"T_INCOMPAT n", "T_INCOMPAT m"}));
    });
}
