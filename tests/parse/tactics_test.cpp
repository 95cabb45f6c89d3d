// The tactic language: the grouping of sequences, alternatives, '!' and
// application, the binding forms, the kinds of match with their patterns
// read in Z, let bindings and their functions, type patterns, and the
// recovery from a malformed tactic paragraph, after which the jokers are
// names again and the next paragraph is read in Z.
#include <gtest/gtest.h>

#include "actions.h"
#include "phrases.h"

using namespace tarno;
using namespace parsetest;

namespace {

// ENDC closes each paragraph of the documents below, TACTICC starts a tactic paragraph and AXC an
// axiomatic one, which reads as "axidef".
#define ENDC "\u2029"
#define TACTICC "\ue01c"
#define AXC "\u2577"

struct tacrow {
    std::string text;   // a tactic phrase
    // The report keys expected, run together; an empty string means the phrase reads with no
    // report.
    const char *keys;
    std::vector<const char *> parts;   // in the dump of its tactic, in this order
};

// The first rows show that ';' groups tighter than '∨', and that '!' applies to the juxtaposed
// application "skip fail" before ';' is applied; rows with keys still read with result 0, and an
// entry with an empty parts list checks only its keys, while 1.5 read as a number gives S_NUMNAT
// and a failtac in its place.
TEST(Tactics, PhrasesGroupAndBuild) {
    const std::vector<tacrow> rows = {
        {"expr e | skip ; fail \u2228 map", "", {"(alttac tac1=(seqtac tac1=(skiptac) tac2=(failtac)) tac2=(umaptac))"}},
        {"expr e | skip \u2228 fail ; map", "", {"(alttac tac1=(skiptac) tac2=(seqtac tac1=(failtac) tac2=(umaptac)))"}},
        {"expr e | ! skip fail ; map", "", {"(seqtac tac1=(curtailtac tac=(apptac tac1=(skiptac) tac2=(failtac)))"}},
        {"expr e | rec r \u2981 skip ; r", "",
         {"(rectac dec=(gendec name=(litname word=\"r\")", "tac=(seqtac tac1=(skiptac) tac2=(reftac name=(litname word=\"r\")"}},
        {"expr e | (skip || fail || 2)", "", {"(partac tacs=[(skiptac) (failtac) (nattac nat=2)])"}},
        {"expr e | (\"s\" ++ e)", "",
         {"(strapptac terms=[(strterm str=(wsymstr wsym='s')) (jokterm name=(litname word=\"e\")"}},
        {"expr e | patante expr f, g | 1 \u2981 f", "S_PATANTE1JOK",
         {"(antetac jok=(termjok dec=(gendec name=(litname word=\"f\")", "nat=1 tac=(joktac name=(litname word=\"f\")"}},
        {"expr e | patcons pred q | 2 \u2981 q", "", {"(constac jok=(predjok", "nat=2"}},
        {"expr e | patgoal expr x | \u22a2? x \u2981 skip", "",
         {"(pattac joks=[(termjok dec=(gendec name=(litname word=\"x\")", "hyp=(hyp)", "preds=[(termpred term=(jokterm"}},
        {"expr e | let expr f == parseexpr \"x\", pred q == consequent - 1 \u2981 f", "",
         {"(lettac tabs=[(tab jok=(termjok", "taf=(parseexprtaf wsym='x')", "(consequenttaf num=-1)",
          "tac=(joktac name=(litname word=\"f\")"}},
        {"expr e | let expr f, g == typeof e \u2981 skip", "S_EQEQ1JOK", {"(typeoftaf tac=(joktac name=(litname word=\"e\")"}},
        {"expr e | let expr f == antecedent 1.5 \u2981 skip", "S_NUMINT", {}},
        {"expr e | let expr f == antecedent 3000000000 \u2981 skip", "S_NUMINT", {}},
        {"expr e | 1.5", "S_NUMNAT", {"(failtac)"}},
        // A match of two arms, the first with two patterns.
        {"expr e | match e :: expr x | x \u2981 | f x \u2981 skip :: | y \u2981 fail :: .", "",
         {"(matchtac tac=(joktac name=(litname word=\"e\")) pats=[(termpat joks=[(termjok dec=(gendec name=(litname word=\"x\")",
          "tac=(skiptac) terms=[(jokterm", "(appterm", "(termpat tac=(failtac) terms=[(refterm name=(litname word=\"y\")"}},
        {"decl d | match d :: | x : T \u2981 skip :: .", "", {"(decpat tac=(skiptac) decs=[(vardec name=#1=(litname word=\"x\")"}},
        {"decl d | match d :: | x, y : T \u2981 skip :: .", "S_MULTIDECLS", {"(decpat tac=(skiptac)"}},
        {"exprs s | match s :: | 1, 2 \u2981 skip :: .", "", {"(termspat tac=(skiptac) termss=[(consterms"}},
        {"names n | match n :: | a, b \u2981 skip :: .", "", {"(namespat tac=(skiptac) namess=[(consnames"}},
        {"pred p | match p :: | a \u2227 b \u2981 skip :: .", "", {"(predpat tac=(skiptac) preds=[(logpred"}},
        {"stxt s | match s :: | x : T | p \u2981 skip :: .", "", {"(schpat tac=(skiptac) schs=[(textsch"}},
        {"renms r | match r :: | a / b \u2981 skip :: .", "", {"(renmspat tac=(skiptac) renmss=[(consrenms"}},
        // A declaration-list joker ends a binding display after a comma.
        {"expr e; decls D | match e :: | \u2989x == 1, D\u298a \u2981 skip :: .", "", {"(termpat", "(jokdecls name=(litname word=\"D\")"}},
    };
    inparseheap([&] {
        for (const tacrow &r : rows) {
            // A phrase that raises reports is still expected to give a definition and result 0.
            parsed p = parsetactic(r.text, true);
            EXPECT_EQ(p.keys, r.keys) << r.text;
            EXPECT_EQ(p.result, 0) << r.text;
            // Without a definition there is nothing to dump, so the row is recorded as a failure
            // and skipped.
            if (p.def == bottom) {
                ADD_FAILURE() << r.text;
                continue;
            }
            // Each expected fragment must occur in the dump, and in the listed order.
            expectparts(zsupport::dump(tacdef_tac(p.def)), r.parts, r.text);
        }
    });
}

// A malformed phrase takes its jokers back too.
TEST(Tactics, AMalformedPhraseLeavesNoJoker) {
    inparseheap([] {
        // The phrase has an unclosed parenthesis, so its result is 1.
        EXPECT_EQ(parsetactic("expr e; pred p | match e :: | e \u2981 ( skip").result, 1);
        // Both joker words declared by the failed phrase must read as plain names again in both
        // the Z and the tactic lexers.
        for (const char32_t *word : {U"e", U"p"}) {
            celltype w = yylookup(reinterpret_cast<const zchartype *>(word));
            EXPECT_EQ(wordtok(w, ZEDLEX), NAME);
            EXPECT_EQ(wordtok(w, TACLEX), NAME);
        }
    });
}

// Declaring ℙ, × and ⊕ as generic templates lets type patterns use them; in the dump ℙ becomes
// pstype, × prodtype, a schema text schematype and _type wildtype.
TEST(Tactics, TypePatterns) {
    inparseheap([] {
        infix(U"\u2119 _", 0, TRUEBOOLE, GENCAT);
        infix(U"_ \u00d7 _", 8, TRUEBOOLE, GENCAT);
        infix(U"_ \u2295 _", 8, TRUEBOOLE, GENCAT);
        parsed p = parsetactic("type t | match t :: | \u2119 (t \u00d7 A) \u2981 skip :: | [x : t; y : B] \u2981 skip :: | _type \u2981 skip :: .");
        EXPECT_EQ(p.keys, "");
        ASSERT_NE(p.def, bottom);
        expectparts(zsupport::dump(tacdef_tac(p.def)),
                    {"(typepat tac=(skiptac) types=[(pstype", "(prodtype", "(schematype sig=(schemasig", "(wildtype)"}, "types");
        // Though ⊕ is declared generic just as × is, it gives no type form in a pattern, and
        // S_TYPE is reported.
        EXPECT_EQ(parsetactic("type t | match t :: | A \u2295 B \u2981 skip :: .").keys, "S_TYPE");
    });
}

TEST(Tactics, ParagraphsAndTheirHeads) {
    // The first paragraph defines tactic t with two jokers; the second has the decorated name t',
    // which is reported as S_TACTICNODECOR and gives no definition.
    const std::vector<docrow> rows = {
        {TACTICC " t expr e; pred p | skip" ENDC, "tacdef", "",
         {"(tacdef word=\"t\" joks=[(termjok dec=(gendec name=(litname word=\"e\")", "(predjok", "tac=(skiptac)"}},
        {TACTICC " t' expr e | skip" ENDC, "", "S_TACTICNODECOR", {}},
    };
    inparseheap([&] {
        for (const docrow &r : rows) expectdocrow(r);
    });
}

// After each malformed tactic paragraph the next paragraph is Z, with the
// paragraph's joker words as plain names.
TEST(Tactics, TheNextParagraphAfterAMalformedTactic) {
    // Each row pairs a malformed tactic body with the report key expected to come first.
    const std::vector<std::pair<std::string, const char *>> rows = {
        {"expr e; pred p | skip ; ", "S_TACSEMITAC"},
        {"expr e; pred p | skip \u2228 )", "S_ALTTAC"},
        {"expr e; pred p | ! )", "S_CURTAILTAC"},
        {"expr e; pred p | rec )", "S_REC"},
        {"expr e; pred p | patgoal expr x | \u22a2? ( \u2981 skip", "S_TACTIC"},
        {"expr e; pred p | patgoal )", "S_PATGOAL"},
        {"expr e; pred p | match e :: expr x | x \u2981 ) :: .", "S_MATCHJOK"},
        {"expr e; pred p | match e :: expr x | ( \u2981 skip :: .", "S_PATCASEEXPR"},
        {"expr e; pred p | match e :: expr x | x \u2981 skip", "S_MATCHJOK"},
        {"expr e; pred p | match p :: pred x | x \u2981 skip :: expr ) ", "S_EXPRNAME"},
        {"expr e; pred p | match ) ", "S_MATCHJOK"},
        {"expr e; pred p | patante expr x | 1 \u2981 ( skip", "S_TACCLPAR"},
        {"expr e; pred p | patante ) ", "S_PATANTE"},
        {"expr e; pred p | patcons ) ", "S_PATCONS"},
        {"expr e; pred p | let expr x == consequent 1 \u2981 ( skip || ", "S_PARTAC"},
        {"expr e; pred p | let expr x == ) ", "S_TACTIC"},
        {"expr e; pred p | (\"s\" ++ ) ", "S_STRAPP"},
        {"expr e; pred ) | skip", "S_PREDNAME"},
        {"expr e; ) | skip", "S_JOKSJOK"},
        {"expr e; pred p skip", "S_PREDNAME"},
        {") ", "S_TACTIC"},
    };
    inparseheap([&] {
        for (const auto &[body, key] : rows) {
            // The paragraph after the tactic declares e and x : p; because e and p were jokers of
            // the tactic, they parse as names only if the recovery took them back.
            document d = readdocument(TACTICC " t " + body + ENDC AXC " e, x : p" ENDC);
            // Only a prefix of the keys is compared, since further reports may follow the first.
            EXPECT_EQ(d.keys.substr(0, std::string(key).size()), key) << body << "\n" << d.keys;
            // The malformed tactic gives no definition, so the axiomatic paragraph must be the
            // only one.
            ASSERT_EQ(kinds(d), "axidef") << body << "\n" << d.keys;
            expectparts(dumpdefs(d), {"(litname word=\"e\")", "(refterm name=(litname word=\"p\")", "(litname word=\"x\")"},
                        body);
            // Every paragraph must end with result 0, the malformed tactic's included, so the
            // recovery counts as a success.
            for (int result : d.results) EXPECT_EQ(result, 0) << body;
        }
    });
}

}  // namespace
