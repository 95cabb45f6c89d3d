// Phrase checks against a document: what each kind of phrase settles to,
// the document's flawed flag and templates after each, a warning-only
// result and the wrapper delivered after it, expressions against an
// expected type, files through the mark-up command, and the tokens the
// program grammar gets at a slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "check.h"
#include "checkfixture.h"
#include "phrasefixture.h"
#include "types.h"
#include "zlib.h"

using namespace tarno;
using namespace phrasetest;

namespace {

struct phraserow {
    const char *what;
    std::function<celltype(const session &)> check;
    std::string expected;
};

TEST(Phrases, EachSettlesToItsWrapperOrItsOldestError) {
    inspec([](session &s) {
        auto dec = [](const char *t) { return [t](const session &x) { return cknextdec(t, x.env, x.doc); }; };
        auto pred = [](const char *t) { return [t](const session &x) { return cknextpred(t, x.env, x.doc); }; };
        const std::vector<phraserow> rows = {
            {"one declaration", dec("y : \u2115"), "axidef"},
            // Both are well typed, but only one is asked for.
            {"two declarations", dec("y, z : \u2115"), "R_ONENAMEDEC"},
            {"declarations", [](const session &x) { return cknextdecls("y : \u2115; z : \u2119 A", x.env, x.doc); },
             "axidef"},
            {"an ill-typed declaration", dec("y : x"), "T_REFTYPE"},
            {"a predicate", pred("x \u2208 \u2115 \u2227 s \u2286 s"), "axidef"},
            {"an undeclared name", pred("y = y"), "R_UNDEFREF"},
            // The oldest of two reports.
            {"two errors", pred("y = y \u2227 x \u2208 s"), "R_UNDEFREF"},
            {"an ill-typed predicate", pred("x \u2208 s"), "T_RELSETTYPE"},
            {"a syntax error", pred("x \u2208"), "syntax An expression is expected after the membership sign."},
            {"a schema text", [](const session &x) { return cknextsch("y : \u2115 | y = x", x.env, x.doc); }, "axidef"},
            {"a name", [](const session &x) { return cknextname("y", x.doc); }, "jumpdef"},
            {"a decoration", [](const session &x) { return cknextdecor("!", x.doc); }, "jumpdef"},
        };
        for (ordtype before : {FALSEBOOLE, TRUEBOOLE})
            for (const phraserow &r : rows) {
                setdocflawed(s.doc, before);
                EXPECT_EQ(outcome(r.check(s)), r.expected) << r.what;
                EXPECT_EQ(doc_flawed(s.doc), before) << r.what;
                EXPECT_EQ(checker->specdefs, nil) << r.what;
            }
    });
}

TEST(Phrases, AWarningOnlyResultLeavesTheWrapperForTheNextDelivery) {
    inspec(
        [](session &s) {
            celltype warning = cknextpred("y = y", s.env, s.doc);
            ASSERT_EQ(outcome(warning), "Warning R_UNDEFREF");
            // Delivered from the queue, without reading the document on.
            celltype wrapper = cknextdef();
            ASSERT_EQ(outcome(wrapper), "axidef");
            // Both references are reported; the result is the newer.
            ASSERT_EQ(length(deferrs(wrapper)), 2u);
            EXPECT_EQ(conslist_head(deferrs(wrapper)), warning);
            // With an error beside it, the error is the result.
            EXPECT_EQ(outcome(cknextpred("y = y \u2227 x \u2208 s", s.env, s.doc)), "T_RELSETTYPE");
            EXPECT_EQ(checker->specdefs, nil);
        },
        "R_UNDEFREF\tWarning R_UNDEFREF\n");
}

TEST(Phrases, AnExpressionAgainstTheExpectedType) {
    inspec([](session &s) {
        celltype name = mklitname(findword(reinterpret_cast<const zchartype *>(U"v")), nil);
        celltype number = globaltype(U"x"), set = globaltype(U"s");
        // Not the type expected: a quiet report naming the name.
        celltype r = cknextterm("x", set, s.env, s.doc, name);
        ASSERT_EQ(outcome(r), "T_SUBST quiet");
        EXPECT_STREQ(symtext(tcdef_wanted(r)), "Declaration's type:");
        EXPECT_STREQ(symtext(tcdef_got(r)), "Expression's type:");
        EXPECT_EQ(tcdef_who(r), name);
        EXPECT_EQ(kindof(tcdef_zed(r)), con::termzed);
        // The expected type binds the generic's instance.
        celltype def = cknextterm("\u2205", set, s.env, s.doc, name);
        ASSERT_EQ(outcome(def), "termdef");
        EXPECT_EQ(typetext(term_type(termdef_term(def))), "\u2119 A");
        // A list of expressions of two types is a tuple.
        celltype pair = mkprodtype(mkconslist(number, mkconslist(number, nil)));
        def = cknextterms("x, 3", pair, s.env, s.doc);
        ASSERT_EQ(outcome(def), "termdef");
        EXPECT_EQ(kindof(termdef_term(def)), con::tupleterm);
        celltype mixed = mkprodtype(mkconslist(number, mkconslist(mkpstype(number), nil)));
        r = cknextterms("x, 3", mixed, s.env, s.doc);
        ASSERT_EQ(outcome(r), "T_EXPRS");
        EXPECT_STREQ(symtext(tcdef_wanted(r)), "Expected's type:");
        EXPECT_STREQ(symtext(tcdef_got(r)), "Inferred's type:");
        EXPECT_EQ(tcdef_who(r), bottom);
        EXPECT_EQ(kindof(tcdef_zed(r)), con::termszed);
    });
}

TEST(Phrases, FilesReachTheCommandAsTheyAreNamed) {
    inspec([](session &s) {
        // A blank, quotes and a semicolon reach the command as one argument.
        std::string odd = writephrase(s, "a b'c\";touch ranashell", "x");
        EXPECT_EQ(outcome(ckthatterm(odd.c_str(), s.env, s.doc)), "termdef");
        EXPECT_FALSE(std::filesystem::exists("ranashell"));
        EXPECT_FALSE(std::filesystem::exists(s.dir + "/ranashell"));
        // A file the command gives nothing for is bottom; one it gives
        // nothing of is the parser's report.
        EXPECT_EQ(outcome(ckthatterm((s.dir + "/missing").c_str(), s.env, s.doc)), "bottom");
        EXPECT_EQ(outcome(ckthatterm(s.dir.c_str(), s.env, s.doc)), "bottom");
        std::string empty = writephrase(s, "empty", "");
        EXPECT_EQ(outcome(ckthatterm(empty.c_str(), s.env, s.doc)), "syntax This is not an expression.");
        std::string wrong = writephrase(s, "wrong", "x \u2208 s");
        EXPECT_EQ(outcome(ckthatterm(wrong.c_str(), s.env, s.doc)),
                  "syntax An expression was expected, but this is a relational predicate.");
        std::string tactic = writephrase(s, "tactic", "expr e | skip");
        EXPECT_EQ(outcome(cknexttac(tactic.c_str(), s.doc)), "tacdef");
    });
}

TEST(Phrases, AParagraphBuiltElsewhereIsCheckedAsAWhole) {
    inspec([](session &s) {
        celltype good = yyparsesch("y : \u2115 | y = x", s.doc), bad = yyparsesch("y : \u2115 | y \u2208 s", s.doc);
        ASSERT_EQ(outcome(good), "axidef");
        EXPECT_EQ(outcome(ckthisdef(good, s.env, s.doc)), "axidef");
        EXPECT_EQ(outcome(ckthisdef(bad, s.env, s.doc)), "T_RELSETTYPE");
        EXPECT_EQ(doc_flawed(s.doc), TRUEBOOLE);
    });
}

// ---------------------------------------------------------------- tokens at a slot

TEST(SlotTokens, TheOutermostUnitsTokensComeFirst) {
    checktest::inparagraph([](zsupport::builder &, celltype def) {
        installslottokens();
        celltype pkgtok = mknatbox(1), proctok = mknatbox(2);
        celltype pkg = mkpkgadec(bottom, nil, nil, mkconslist(pkgtok, nil));
        celltype proc = mkbodyadec(bottom, mkconslist(proctok, nil));
        setbodyadecmum(proc, pkg);
        celltype stmt = mkspecastm(bottom, nil, bottom, bottom);
        setspecastmmum(stmt, proc);
        celltype slot = mkslot(mknatbox(7));
        setslotastm(slot, stmt);
        EXPECT_EQ(checktest::reportlist(def), "");
        listtype toks = ck2toks(slot);
        ASSERT_EQ(length(toks), 2u);
        EXPECT_EQ(conslist_head(toks), pkgtok);
        EXPECT_EQ(conslist_head(conslist_tail(toks)), proctok);
        // A web declaration's unit is its own mum.
        celltype web = mkwebadec(bottom, mksym("w"));
        setwebadecmum(web, proc);
        celltype webslot = mkslot(mknatbox(8));
        setslotadec(webslot, web);
        EXPECT_EQ(length(ck2toks(webslot)), 2u);
        // A slot of neither.
        EXPECT_EQ(ck2toks(mkslot(mknatbox(9))), nil);
        EXPECT_EQ(checktest::reportlist(def), "R_SLOTUNDEC");
    });
}

}  // namespace
