// Unit, refine and expand paragraphs read through the checker's driver after
// the toolkit and section spark_toolkit: the reports of frames, exits,
// returns, loops and repeated declarations, the tokens an expansion gives
// its unit, and a refinement's verification conditions, each compared with
// the one written as Z text, checked in the same environment.
#include <gtest/gtest.h>

#include <functional>

#include "checkdocs.h"
#include "checktest.h"
#include "child.h"
#include "files.h"
#include "lex.h"
#include "phrasefixture.h"
#include "types.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;

namespace {

#define UNITC "\ue01b"
#define REFINEC "\ue01a"
#define EXPANDC "\ue019"
#define WEBC "\ue017"
#define ENDC "\u2029"
// An initial value: a subscript 0 (a following ';' would join the word).
#define X0 "X\u21980\u2196"

// The toolkit and section spark_toolkit as the preprocessor gathers them.
const std::string &kit() {
    static const std::string text = [] {
        testsupport::Outcome g = testsupport::runprogram({testsupport::bindir() + "/zgather", "spark_toolkit"}, "",
                                                         {"MARKUP=groff", "TARNOPATH=" + testsupport::libdir()});
        EXPECT_EQ(g.exitstatus, 0) << g.err;
        return g.out;
    }();
    return text;
}

struct reading {
    celltype doc;
    std::vector<std::string> reports;  // "KEY who" in the order raised
};

// The name a report is about, and for a report at a variable declaration
// the type it declares ("@T").
std::string who(celltype def) {
    celltype name = reportdef_who(def), zed = reportdef_zed(def);
    std::string s = name == bottom ? "" : " " + plainname(name);
    if (zed != bottom && kindof(zed) == con::adeczed && kindof(adeczed_adec(zed)) == con::varadec)
        s += " @" + plainname(varadec_tnam(adeczed_adec(zed)));
    return s;
}

// The paragraphs in a section spec after spark_toolkit, read in a child
// up to a paragraph whose undeclared name "nowhere" stops the reading;
// fn runs there, then the rest is read.  Gives what the child wrote on
// standard error.
std::string inspec(const std::string &paragraphs, const std::function<void(reading &)> &fn) {
    std::string dir = testsupport::scratchdir();
    testsupport::writefile(dir + "/spec.z", "");
    std::string root = phrasetest::markuproot(dir);
    std::string text = kit() + checktest::file("/s/spec.z") + checktest::zed({"section spec parents spark_toolkit"}) +
                       paragraphs + checktest::ax({"k : \u2115", "|", "k = nowhere"});
    std::string scope = std::string(TARNO_TEST_MESSAGES) + "/scope";
    testsupport::Outcome o = testsupport::inchild(
        [&] {
            phrasetest::startspec(dir, root, scope);
            reading r{bottom, {}};
            for (;;) {
                celltype def = cknextdef();
                std::string what = phrasetest::outcome(def);
                if (what == "enddef") {
                    ADD_FAILURE() << "no stop";
                    _exit(1);
                }
                if (defkind(def) != con::reportdef) {
                    r.reports.push_back(what);
                    continue;
                }
                if (what == "R_UNDEFREF" && who(def) == " nowhere") break;
                r.reports.push_back(what + who(def));
            }
            r.doc = finddoc(reinterpret_cast<const zchartype *>(U"spec"));
            fn(r);
            EXPECT_EQ(phrasetest::outcome(cknextdef()), "enddef");
            fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        text);
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
    return o.err;
}

using strings = std::vector<std::string>;

celltype refinement(celltype doc, nattype slot) {
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l))
        if (defkind(conslist_head(l)) == con::rfinedef && natbox_val(slot_num(rfinedef_slot(conslist_head(l)))) == slot)
            return conslist_head(l);
    return bottom;
}

// The refinement's conditions in order are the conjectures of the texts,
// checked in the refinement's environment, and they are named vcN.1 ...
void expectvcs(const reading &r, nattype slot, const strings &expected) {
    celltype def = refinement(r.doc, slot);
    ASSERT_NE(def, bottom);
    celltype tac = rfinedef_tac(def);
    ASSERT_NE(tac, bottom);
    listtype goals = succtac_goals(listtac_fore(tac));
    ASSERT_EQ(length(goals), expected.size());
    size_t k = 0;
    for (celltype l = goals; l != nil; l = conslist_tail(l), k++) {
        celltype vc = conslist_head(l);
        EXPECT_EQ(wordtext(thmdef_word(vc)), "vc" + std::to_string(slot) + "." + std::to_string(k + 1));
        std::string text = "\ue01d " + expected[k] + "\u2029";
        celltype parsed = yyparsepopup(text.c_str(), r.doc, tok::DOCSTART);
        ASSERT_EQ(phrasetest::outcome(parsed), "thmdef") << expected[k];
        celltype checked = ckthisdef(parsed, defenv(def), r.doc);
        ASSERT_EQ(phrasetest::outcome(checked), "thmdef") << expected[k];
        EXPECT_TRUE(eqdef(vc, checked, nil)) << "vc " << k + 1 << ": " << expected[k];
    }
}

// A package body K with the variable X : INTEGER, more declarations and the
// statements given.
std::string body(const std::string &decls, const std::string &stmts) {
    return UNITC " PACKAGE BODY K IS X : INTEGER; " + decls + " BEGIN " + stmts + " END K;" ENDC;
}

std::string refine(int slot, const std::string &stmts) { return REFINEC " " + std::to_string(slot) + " " + stmts + ENDC; }

TEST(Refinement, AnAssignmentToTheFrameGivesOneCondition) {
    inspec(body("", "\u0394{3}{X}{X > 0}{X' > X}") + refine(3, "X := X + 1;"), [](reading &r) {
        EXPECT_EQ(r.reports, strings{});
        expectvcs(r, 3, {"| X > 0 \u22a2? \u2203 " X0 " == X \u2981 \u2203 X == X + 1 \u2981 \u2203 X == " X0
                         " ; X' == X \u2981 X' > X"});
    });
}

// The postcondition of the statement at slot 3 and what stands for its
// initial values: S, and F(g) for a goal stated at the start.
#define S "\u2203 X == " X0 " ; X' == X \u2981 X' > X"
std::string F(const std::string &goal) { return "\u2203 " X0 " == X \u2981 " + goal; }
std::string given(const std::string &hyps, const std::string &goal) { return "| " + hyps + " \u22a2? " + goal; }
const std::string P3 = "\u0394{3}{X}{X > 0}{X' > X}";

TEST(Refinement, FramesAndTheirReports) {
    // A name repeated in the frame is reported at its second place, one
    // not declared by a unit around the statement as undeclared.
    inspec(body("", "\u0394{3}{X, Y, X}{}{true}"), [](reading &r) {
        EXPECT_EQ(r.reports, (strings{"R_FRAMEMULTI X", "R_FRAMEUNDEC Y"}));
    });
    // A frame name its unit declares but the expansion's environment lacks
    // (declared after the web) has no w and no w0, and no report.
    inspec(UNITC " PACKAGE BODY K IS " WEBC " 2 \"decls\" Y : INTEGER; BEGIN NULL; END K;" ENDC
           EXPANDC " 2 PROCEDURE P \u0394{}{Y}{}{true} IS BEGIN NULL; END P;" ENDC,
           [](reading &r) {
               EXPECT_EQ(r.reports, strings{});
               celltype expand = bottom;
               for (celltype l = doc_defs(r.doc); l != nil; l = conslist_tail(l))
                   if (defkind(conslist_head(l)) == con::xpandef) expand = conslist_head(l);
               ASSERT_NE(expand, bottom);
               celltype spec = prcbody_spec(bodyadec_body(conslist_head(xpandef_adecs(expand))));
               EXPECT_EQ(specastm_w(spec), nil);
               EXPECT_EQ(specastm_w0(spec), nil);
           });
}

TEST(Refinement, StructuralReports) {
    struct row {
        const char *what;
        std::string paragraphs;
        strings reports;
    };
    const std::vector<row> rows = {
        {"exit in a unit", body("", "EXIT; " + P3), {}},
        {"exit in a refinement", body("", P3) + refine(3, "EXIT;"), {"R_EXITNOUNTIL"}},
        {"variables", body("X : BOOLEAN; PROCEDURE P IS X : INTEGER; BEGIN NULL; END P;", "NULL;"),
         {"R_MULTIVARDECS X @INTEGER"}},
        {"parameters", UNITC " PROCEDURE P (A : INTEGER; A : BOOLEAN) IS BEGIN NULL; END P;" ENDC,
         {"R_MULTIPARAMDECS A"}},
        {"return in a package body", body("", "RETURN 1;"), {"R_RETURNPKGBODY"}},
        {"return in a procedure", UNITC " PROCEDURE P IS BEGIN RETURN 1; END P;" ENDC, {"R_RETURNPROCBODY"}},
        {"loop without its statement", body("C : BOOLEAN;", P3) + refine(3, "WHILE C LOOP NULL; END LOOP;"),
         {"R_LOOPSPECSTMT"}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        inspec(r.paragraphs, [&](reading &got) { EXPECT_EQ(got.reports, r.reports); });
    }
}

TEST(Refinement, AnExpansionsTokensReachItsUnitsLaterParagraphs) {
    // T is a type mark at slot 3 once the expansion has declared it, so
    // T(1) is a conversion (which has no translation).
    inspec(body(WEBC " 2 \"decls\"", P3) + EXPANDC " 2 TYPE T IS RANGE 1 .. 5;" ENDC + refine(3, "X := T(1);"),
           [](reading &r) {
               EXPECT_EQ(r.reports, strings{"R_UNTRANSLATED a type conversion"});
               celltype def = refinement(r.doc, 3);
               ASSERT_NE(def, bottom);
               EXPECT_EQ(kindof(assastm_rval(conslist_head(rfinedef_astms(def)))), con::convaexp);
               expectvcs(r, 3, {given("X > 0", F("false"))});
           });
}

TEST(Refinement, ASlotWithoutAStatementIsPitchedUnchecked) {
    inspec(body("", "NULL;"), [](reading &r) {
        celltype def = mkrfinedef(findslot(mknatbox(9)), nil);
        ckfwdef(def);
        EXPECT_EQ(rfinedef_tac(def), bottom);
        EXPECT_EQ(conslist_head(doc_defs(r.doc)), def);
    });
}

TEST(Refinement, ConditionsOfEachStatementKind) {
    struct row {
        const char *what;
        std::string paragraphs;
        nattype slot;
        strings vcs;
    };
    const std::string decls = "C : BOOLEAN;";
    const std::string S7 = S;
    const std::vector<row> rows = {
        {"if without else", body(decls, P3) + refine(3, "IF C THEN X := 1; END IF;"), 3,
         {given("X > 0, C = TRUE", F("\u2203 X == 1 \u2981 " S)), given("X > 0, C = FALSE", F(S))}},
        {"elsif", body(decls, P3) + refine(3, "IF C THEN X := 1; ELSIF X > 1 THEN NULL; ELSE X := 2; END IF;"), 3,
         {given("X > 0, C = TRUE", F("\u2203 X == 1 \u2981 " S)),
          given("X > 0, C = FALSE, X greater 1 = FALSE", F("\u2203 X == 2 \u2981 " S)),
          given("X > 0, C = FALSE, X greater 1 = TRUE", F(S))}},
        {"case", body(decls, P3) + refine(3, "CASE X IS WHEN 1 | 2 => X := 0; WHEN 3 .. 5 => NULL; "
                                              "WHEN OTHERS => X := 1; END CASE;"), 3,
         {given("X > 0, X \u2208 3 .. 5", F(S)), given("X > 0, X \u2208 {1, 2}", F("\u2203 X == 0 \u2981 " S)),
          given("X > 0, \u00ac X \u2208 {1, 2} \u2227 \u00ac X \u2208 3 .. 5", F("\u2203 X == 1 \u2981 " S))}},
        {"while", body(decls, P3) + refine(3, "WHILE C LOOP \u0394{7}{X}{X > 0}{X' > X} END LOOP;"), 3,
         {given("X > 0, C = TRUE", F("X > 0")), given("X > 0, C = FALSE", F(S)),
          given("\u2203 X == " X0 " \u2981 X > 0, " + S7 + ", C = TRUE", "X > 0"),
          given("\u2203 X == " X0 " \u2981 X > 0, " + S7 + ", C = FALSE", S)}},
        {"for over values",
         body(decls, P3) + refine(3, "FOR I IN INTEGER RANGE 1 .. 10 LOOP \u0394{8}{X}{X > 0}{X' > X} END LOOP;"), 3,
         {given("X > 0, 1 \u2264 10", F("\u2203 I == 1 \u2981 X > 0")), given("X > 0, 1 > 10", F(S)),
          given("\u2203 X == " X0 " \u2981 X > 0, \u2203 I == 10 \u2981 " S, S),
          "I : \U0001d538 " + given("\u2203 X == " X0 " \u2981 X > 0, I \u2208 1 .. 10 \u2227 (I \u2260 10 \u2227 (" S "))",
                                   "\u2203 I == I + 1 \u2981 X > 0")}},
        {"for over expressions",
         body(decls, P3) + refine(3, "FOR I IN INTEGER RANGE 1 .. X + 1 LOOP \u0394{8}{X}{X > 0}{X' > X} END LOOP;"), 3,
         {given("X > 0, 1 \u2264 X + 1", F("\u2203 I == 1 \u2981 X > 0")), given("X > 0, 1 > X + 1", F(S)),
          given("\u2203 X == " X0 " \u2981 X > 0, \u2203 I == (let X == " X0 " \u2981 X + 1) \u2981 " S, S),
          "I : \U0001d538 " + given("\u2203 X == " X0 " \u2981 X > 0, I \u2208 (let X == " X0 " \u2981 1) .. (let X == " X0
                                   " \u2981 X + 1) \u2227 (I \u2260 (let X == " X0 " \u2981 X + 1) \u2227 (" S "))",
                                   "\u2203 I == I + 1 \u2981 X > 0")}},
        {"exit when", body(decls, "WHILE C UNTIL {X > 5} LOOP \u0394{4}{X}{X > 0}{X' > X} END LOOP;") +
                          refine(4, "EXIT WHEN C;"), 4,
         {given("X > 0, C = TRUE", F("X > 5")), given("X > 0, C = FALSE", F(S))}},
        {"exit", body(decls, "WHILE C UNTIL {X > 5} LOOP \u0394{4}{X}{X > 0}{X' > X} END LOOP;") + refine(4, "EXIT;"), 4,
         {given("X > 0, true", F("X > 5")), given("X > 0, false", F(S))}},
        {"return", UNITC " FUNCTION G (A : INTEGER) RETURN INTEGER \u0394{}{}{A > 0}{G A > 0} IS BEGIN "
                   "\u0394{5}{}{A > 0}{G A > 0} END G;" ENDC + refine(5, "RETURN A + 1;"), 5,
         {given("A > 0, G A = A + 1", "G A > 0")}},
        {"call", body("PROCEDURE INC (N : IN OUT INTEGER) \u0394{}{N}{N > 0}{N' > N} IS BEGIN NULL; END INC;", P3) +
                     refine(3, "INC(X);"), 3,
         {given("X > 0", F("\u2203 N == X \u2981 N > 0")),
          given("\u2203 X == " X0 " \u2981 X > 0, \u2203 N == X ; N\u21980\u2196 == " X0
                " \u2981 \u2203 N == N\u21980\u2196 ; N' == N \u2981 N' > N", S)}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        inspec(r.paragraphs, [&](reading &got) {
            EXPECT_EQ(got.reports, strings{});
            expectvcs(got, r.slot, r.vcs);
        });
    }
}

// Each statement whose obligation cannot be stated is reported and leaves
// an obligation that cannot be proved.
TEST(Refinement, StatementsWithoutAnObligationLeaveOneThatCannotBeProved) {
    struct row {
        const char *what;
        std::string paragraphs;
        nattype slot;
        strings reports;
        strings vcs;
        strings err = {};  // lines on standard error
    };
    const std::vector<row> rows = {
        {"record component", body("TYPE R IS RECORD G : INTEGER; END RECORD; V : R;", "\u0394{3}{V}{}{true}") +
                                 refine(3, "V.G := 1;"), 3,
         {"R_RECORDASSIGN"}, {given("true", "\u2203 V\u21980\u2196 == V \u2981 false")},
         {"Records not supported in wp_assign"}},
        {"call without a specification", body("PROCEDURE Q IS BEGIN NULL; END Q;", P3) + refine(3, "Q;"), 3,
         {"R_BADCALL Q"}, {given("X > 0", F("false"))}},
        {"call of a variable", body("PROCEDURE Q (N : IN OUT INTEGER) \u0394{}{N}{}{true} IS BEGIN NULL; END Q;", P3) +
                                   refine(3, "Q(X + 1);"), 3,
         {"R_BADCALL Q"}, {given("X > 0", F("false"))}},
        {"return in a function without a specification",
         UNITC " FUNCTION G RETURN INTEGER IS BEGIN \u0394{6}{}{}{true} END G;" ENDC + refine(6, "RETURN 1;"), 6,
         {"R_BADRETURN"}, {given("true", "false")}, {"Function body not found in wp_return"}},
        {"return in a package body", body("", P3) + refine(3, "RETURN 1;"), 3, {"R_RETURNPKGBODY"},
         {given("X > 0", F("false"))},
         {"Wrong sort of body in wp_return", "Function body not found in wp_return"}},
        {"no translation", body("", P3) + refine(3, "X := 16#F#;"), 3, {"R_UNTRANSLATED a based number"},
         {given("X > 0", F("false"))}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        std::string err = inspec(r.paragraphs, [&](reading &got) {
            EXPECT_EQ(got.reports, r.reports);
            expectvcs(got, r.slot, r.vcs);
        });
        for (const std::string &line : r.err) EXPECT_NE(err.find(line + "\n"), std::string::npos) << err;
    }
}

}  // namespace
