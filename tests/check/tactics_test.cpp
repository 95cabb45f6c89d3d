// Tactic and pattern checks on tactics read from files: recursive
// references, reports not recorded, the jokers visible to a pattern
// nested in the tactic of another, the space counters' trace, and
// repeated tactic paragraphs of a document.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "check.h"
#include "checktest.h"
#include "fatal.h"
#include "files.h"
#include "phrasefixture.h"
#include "types.h"
#include "zlib.h"

using namespace tarno;
using namespace phrasetest;

namespace {

// The tactic paragraph of the tactic text, read through the mark-up command.
celltype readtactic(const session &s, const std::string &text) {
    std::string path = writephrase(s, "tactic", text);
    // cknexttac reads the next tactic paragraph of the file written to path into the session's
    // document.
    celltype def = cknexttac(path.c_str(), s.doc);
    EXPECT_EQ(outcome(def), "tacdef") << text;
    return def;
}

TEST(Tactics, ARecursiveReferenceIsBoundToTheOutermostBinding) {
    inspec([](session &s) {
        // rec r ⦁ rec r ⦁ r, which the grammar does not read (r is the
        // outer parameter where the inner would declare it).
        auto r = [] { return mklitname(findword(reinterpret_cast<const zchartype *>(U"r")), nil); };
        // The tactic is built by hand because the grammar will not read it.
        celltype def = mktacdef(bottom, nil, mkrectac(mkgendec(r()), mkrectac(mkgendec(r()), mkreftac(r()))));
        // cktaconly checks a copy of the tactic, records the checked definition and document in
        // checker, and returns the checked definition.
        celltype checked = cktaconly(tacdef_tac(def), s.env, s.doc, mkdefzed(def));
        ASSERT_EQ(outcome(checked), "tacdef");
        EXPECT_EQ(checker->def, checked);
        EXPECT_EQ(checker->doc, s.doc);
        celltype outer = tacdef_tac(checked);
        ASSERT_NE(outer, tacdef_tac(def));   // a copy
        celltype inner = rectac_tac(outer);
        ASSERT_EQ(kindof(inner), con::rectac);
        celltype ref = rectac_tac(inner);
        ASSERT_EQ(kindof(ref), con::reftac);
        // The reference is expected to point at the inner rec tactic, the nearer binding.
        EXPECT_EQ(reftac_tac(ref), inner);
    });
}

TEST(Tactics, AnIllTypedPatternIsNotReported) {
    inspec([](session &s) {
        celltype def = readtactic(s, "expr e | match e :: | x s \u2981 skip :: .");
        // The check runs both with and without the document already flawed, and must leave that
        // flag as it found it.
        for (ordtype before : {FALSEBOOLE, TRUEBOOLE}) {
            setdocflawed(s.doc, before);
            celltype checked = cktaconly(tacdef_tac(def), s.env, s.doc, mkdefzed(def));
            ASSERT_EQ(outcome(checked), "tacdef");
            celltype patsof = ckpatsonly(tacdef_tac(checked), s.env, s.doc, mkdefzed(checked));
            ASSERT_EQ(outcome(patsof), "tacdef");
            EXPECT_EQ(tacdef_tac(patsof), tacdef_tac(checked));
            // Nothing is recorded: no errors on the definition, no spec reports, and intactic back
            // at 0.
            EXPECT_EQ(deferrs(patsof), nil);
            EXPECT_EQ(checker->specdefs, nil);
            EXPECT_EQ(checker->intactic, 0);
            EXPECT_EQ(doc_flawed(s.doc), before);
        }
    });
}

TEST(Tactics, APatternSeesTheJokersOfThePatternsAroundIt) {
    inspec([](session &s) {
        celltype def = readtactic(s, "expr e; pred q | match e :: expr y | y \u2981 (match q :: | y \u2208 \u2205 \u2981 skip :: .) :: .");
        // The tactic runs: its copy is checked, then the patterns of the match.
        celltype run = cktaconly(tacdef_tac(def), s.env, s.doc, mkdefzed(def));
        celltype match = tacdef_tac(run);
        // Checks the outer match's patterns so that the outer pattern's jokers get their
        // declarations.
        ckpatsonly(match, s.env, s.doc, mkdefzed(run));
        celltype outer = conslist_head(matchtac_pats(match));
        ASSERT_EQ(kindof(pat_zed(outer)), con::taczed);
        // Its first arm matched: the arm's tactic runs at the pattern.
        celltype position = mkpatzed(run, outer);
        celltype arm = cktaconly(pat_tac(outer), s.env, s.doc, position);
        celltype inner = seqtac_tac1(tacdef_tac(arm));
        ASSERT_EQ(kindof(inner), con::matchtac);
        // The copied inner match carries the position it was checked at.
        EXPECT_EQ(matchtac_zed(inner), position);
        ckpatsonly(inner, s.env, s.doc, position);
        celltype pred = conslist_head(predpat_preds(conslist_head(matchtac_pats(inner))));
        ASSERT_EQ(kindof(pred), con::relpred);
        // y is the outer pattern's joker; ∅ the global, with no actuals
        // written in a pattern.
        EXPECT_EQ(jokterm_dec(relpred_term(pred)), jok_dec(conslist_head(pat_joks(outer))));
        celltype empty = relpred_rel(pred);
        EXPECT_EQ(refterm_dec(empty), global(U"\u2205"));
        EXPECT_EQ(kindof(refterm_terms(empty)), con::nilterms);
        EXPECT_EQ(checker->specdefs, nil);
    });
}

TEST(Tactics, EachKindOfPatternIsCheckedInItsJokers) {
    inspec([](session &s) {
        struct patrow {
            const char *tactic;
            std::function<std::string(celltype pat)> what;   // of the checked pattern
            const char *expected;
        };
        // Picks the second declaration of a declaration chain, e.g. z : A in y : ℕ; z : A.
        auto second = [](celltype decls) { return consdecls_fore(consdecls_rear(decls)); };
        const std::vector<patrow> rows = {
            {"decl d | match d :: | y : \u2115 \u2981 skip :: .",
             [](celltype p) { return typetext(decstype(conslist_head(decpat_decs(p)))); }, "\U0001d538"},
            {"decls d | match d :: | y : \u2115; z : A \u2981 skip :: .",
             [&](celltype p) { return typetext(decstype(second(conslist_head(declspat_declss(p))))); }, "A"},
            {"exprs t | match t :: | s, 3 \u2981 skip :: .",
             [](celltype p) { return typetext(term_type(consterms_fore(conslist_head(termspat_termss(p))))); },
             "\u2119 A"},
            {"stxt t | match t :: | y : \u2115 | y = x \u2981 skip :: .",
             [](celltype p) { return declarationtext(conslist_head(sigdecs(sch_sig(conslist_head(schpat_schs(p)))))); },
             "y : \U0001d538"},
            {"type t | match t :: | \u2119 A \u2981 skip :: .",
             [](celltype p) { return std::string(hp_constext(kindof(pstype_type(conslist_head(typepat_types(p)))))); },
             "giventype"},
            // A joker of the tactic's beside a global.
            {"expr e | match e :: | (e, s) \u2981 skip :: .",
             [](celltype p) { return typetext(term_type(conslist_head(termpat_terms(p)))); },
             "? \u00d7 (\u2119 A)"},
        };
        for (const patrow &r : rows) {
            celltype def = readtactic(s, r.tactic);
            // Each row's tactic is read fresh and only its patterns are checked before the first
            // pattern is inspected.
            ckpatsonly(tacdef_tac(def), s.env, s.doc, mkdefzed(def));
            EXPECT_EQ(r.what(conslist_head(matchtac_pats(tacdef_tac(def)))), r.expected) << r.tactic;
        }
    });
}

TEST(Tactics, TheSpaceCountersAreTraced) {
    inspec([](session &s) {
        celltype def = readtactic(s, "expr e | match e :: expr y | y \u2981 skip :: .");
        ckpatsonly(tacdef_tac(def), s.env, s.doc, mkdefzed(def));
        EXPECT_GT(ckspaceused, 0u);
        EXPECT_GT(swspaceused, 0u);
        std::string path = s.dir + "/trace";
        // Flushed first so that earlier buffered output does not land in the trace file.
        fflush(stderr);
        // Standard error is saved so it can be restored after traceck has written into the file.
        int saved = dup(2), fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        traceck();
        fflush(stderr);
        // Restored before the file is read so that later output goes back to the real standard
        // error.
        dup2(saved, 2);
        close(fd);
        close(saved);
        // The trace must report the same byte count ckspaceused holds after ckpatsonly.
        std::string expected = "allocated " + std::to_string(ckspaceused) + " bytes in ckpatsonly2\n";
        std::string trace = testsupport::readfile(path);
        EXPECT_NE(trace.find(expected), std::string::npos) << trace;
        EXPECT_NE(trace.find("allocated " + std::to_string(swspaceused) + " bytes in staticwalk\n"), std::string::npos)
            << trace;
    });
}

TEST(Tactics, MalformedTacticsEndTheRun) {
    inspec([](session &s) {
        // A joker name that no environment here declares.
        celltype undeclared = mklitname(findword(reinterpret_cast<const zchartype *>(U"nojoker")), nil);
        celltype zed = mkdefzed(mktacdef(bottom, nil, mkskiptac()));
        struct fatalrow {
            std::function<void()> run;
            std::string reason;
        };
        const std::vector<fatalrow> rows = {
            {[&] { cktaconly2(mkjoktac(undeclared), s.env, zed); }, "Undeclared joker in cktaconly2"},
            {[&] { cktaconly2(mkbusttac(), s.env, zed); }, "bad abstract syntax (busttac) in cktaconly2"},
            {[&] { ckreftacs(mkbusttac(), nil); }, "bad abstract syntax (busttac) in ckreftacs"},
            // A binding form whose body was not deferred by a copy.
            {[&] { ckreftacs(mkantetac(mktermjok(mkgendec(undeclared)), 1, mkskiptac()), nil); },
             "bad abstract syntax (skiptac) in ckreftacs"},
            {[&] { staticwalk(mktermzed(bottom, mkrefterm(undeclared, mknilterms())), s.env); },
             "bad abstract syntax (termzed) in staticwalk"},
        };
        for (const fatalrow &r : rows) {
            // Each row runs in a child, because every one ends the run; the first line of its
            // error must be the expected ejection reason.
            testsupport::Outcome o = testsupport::ejectinchild(r.run);
            EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected(r.reason));
        }
    });
}

TEST(Tactics, EachLaterTacticParagraphOfANameIsReportedOnce) {
    using namespace checktest;
    // Builds one tactic paragraph of the given name, taking an expression e and doing skip.
    auto tactic = [](const char *name) { return std::string("\ue01c ") + name + " expr e | skip\u2029"; };
    checked c = zcheck(prelude() + file("/s/spec.z") + zed({"section spec"}) + tactic("t") + tactic("u") +
                       tactic("t") + tactic("t"));
    // Of the three paragraphs named t, only the two later ones are reported; u, given once, is
    // not.
    EXPECT_EQ(reports(c), (std::vector<std::string>{"spec R_MULTITAC t", "spec R_MULTITAC t"})) << c.err;
}

}  // namespace
