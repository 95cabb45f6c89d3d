// The program language: declarations that change the lexicon as they are
// read (type marks, subprogram names, the names a body declares), closing
// names, the logical operators, aggregates, attributes and qualified
// expressions, slots numbered by web statements and specification
// statements, the Z inside specification statements and loop heads, and
// refinement and expansion paragraphs.
#include <gtest/gtest.h>

#include <algorithm>

#include "actions.h"
#include "phrases.h"

using namespace tarno;
using namespace parsetest;

namespace {

#define ENDC "\u2029"
#define UNITC "\ue01b"
#define REFINEC "\ue01a"
#define EXPANDC "\ue019"
#define WEBC "\ue017"

// A unit of one procedure with the declarations and statements.
std::string proc(const std::string &decls, const std::string &stmts) {
    return UNITC " PROCEDURE P IS " + decls + " BEGIN " + stmts + " END P;" ENDC;
}

std::string assign(const std::string &exp) { return proc("", "X := " + exp + ";"); }

TEST(Programs, DeclarationsStatementsAndExpressions) {
    const std::vector<docrow> rows = {
        // A type name is a type mark once its declaration ends; in the
        // declarations of one body it cannot be declared again.
        {proc("TYPE T IS RANGE 1 .. 10; X : T;", "NULL;"), "unitdef", "",
         {"(itypadec name=(litname word=\"T\") ran=(ran lwr=(dnumaexp nat=1) upr=(dnumaexp nat=10)))",
          "(varadec names=[(litname word=\"X\")] tnam=(litname word=\"T\"))", "toks=[(token word=\"T\" nat=474)]"}},
        {proc("TYPE T IS RANGE 1 .. 10; TYPE T IS RANGE 1 .. 2;", "NULL;"), "", "S_REDECTYPE", {}},
        {proc("SUBTYPE S IS INTEGER RANGE 1 .. 2; X : S;", "NULL;"), "unitdef", "",
         {"(stypadec name=(litname word=\"S\") tnam=(litname word=\"INTEGER\")", "tnam=(litname word=\"S\")"}},
        // Closing names.
        {UNITC " PROCEDURE P IS BEGIN NULL; END Q;" ENDC, "", "S_PROCEND", {}},
        {UNITC " FUNCTION F RETURN INTEGER IS BEGIN RETURN 1; END G;" ENDC, "", "S_FUNCEND", {}},
        {UNITC " PACKAGE BODY K IS BEGIN NULL; END L;" ENDC, "", "S_UNMATCHEDEND", {}},
        {proc("", "A : LOOP NULL; END LOOP B;"), "", "S_UNMATCHEDLOOP", {}},
        {proc("", "A : WHILE C LOOP EXIT WHEN D; END LOOP A;"), "unitdef", "",
         {"(whileastm name=(litname word=\"A\") aexp=(nameaexp", "(exitastm aexp="}},
        // The logical operators nest to the right; a sign applies to the
        // first term only.
        {assign("A AND B AND C"), "unitdef", "",
         {"(appaexp fun=(litname word=\"and\") lhs=(nameaexp anam=(anam name=(litname word=\"A\"))) "
          "rhs=(appaexp fun=(litname word=\"and\") lhs=(nameaexp anam=(anam name=(litname word=\"B\")))"}},
        {assign("A AND THEN B"), "unitdef", "", {"(appaexp fun=(litname word=\"and then\")"}},
        {assign("A OR ELSE B OR ELSE C"), "unitdef", "",
         {"(appaexp fun=(litname word=\"or else\") lhs=(nameaexp", "rhs=(appaexp fun=(litname word=\"or else\")"}},
        {assign("- A + B * C"), "unitdef", "",
         {"(appaexp fun=(litname word=\"+\") lhs=(appaexp fun=(litname word=\"-\") rhs=(nameaexp",
          "rhs=(appaexp fun=(litname word=\"*\")"}},
        {assign("A NOT IN 1 .. 2"), "unitdef", "", {"(inranaexp lhs=(nameaexp", "isin=63 ran=(ran lwr=(dnumaexp nat=1)"}},
        // Aggregates: the choices of an association newest first.
        {proc("TYPE T IS ARRAY (INTEGER RANGE <>) OF INTEGER;", "X := T'(1 | 3 => X, OTHERS => Y);"), "unitdef", "",
         {"(atypadec name=(litname word=\"T\") con=63 acon=(ixacon tnams=[(litname word=\"INTEGER\")])",
          "(qualaexp tnam=(litname word=\"T\") agg=(nameagg items=[(pair left=[(ran lwr=(dnumaexp nat=3)) (ran lwr=(dnumaexp nat=1))]",
          "others=(nameaexp anam=(anam name=(litname word=\"Y\")))"}},
        {proc("TYPE T IS ARRAY (INTEGER RANGE <>) OF INTEGER;", "X := T'(1 => X, OTHERS => Y, 2 => Z);"), "",
         "S_OTHERSCOMMA", {}},
        // Attributes and qualified expressions.
        {proc("TYPE T IS RANGE 1 .. 2;", "X := A'FIRST + T'(1, 2);"), "unitdef", "",
         {"(attraexp pre=(nameaexp anam=(anam name=(litname word=\"A\"))) attrs=[(pair left=(litname word=\"FIRST\"))]",
          "(qualaexp tnam=(litname word=\"T\") agg=(posagg items=[(dnumaexp nat=1) (dnumaexp nat=2)]"}},
        // A procedure is a procedure name once its body ends; the names
        // declared inside it are names again.
        {UNITC " PACKAGE BODY K IS PROCEDURE P IS TYPE T IS RANGE 1 .. 2; BEGIN NULL; END P; "
               "TYPE T IS RANGE 1 .. 3; BEGIN P; END K;" ENDC UNITC " PROCEDURE Q IS BEGIN T := 1; END Q;" ENDC,
         "unitdef unitdef", "",
         {"(callastm name=(litname word=\"P\")", "(assastm lval=(anam name=(litname word=\"T\"))"}},
        // A library subprogram's name is not entered: a second unit may
        // use it as a plain name.
        {UNITC " PROCEDURE P IS BEGIN NULL; END P;" ENDC UNITC " PROCEDURE Q IS BEGIN P := 1; END Q;" ENDC,
         "unitdef unitdef", "", {"(assastm lval=(anam name=(litname word=\"P\"))"}},
        {UNITC " PACKAGE K IS X : INTEGER; PROCEDURE P (A : IN OUT INTEGER); PRIVATE TYPE T IS PRIVATE; END K;" ENDC,
         "unitdef", "",
         {"(pkgadec name=(litname word=\"K\") vdecs=[(varadec", "(bodyadec body=(prcbody name=(litname word=\"P\") pars=[(paradec names=[(litname word=\"A\")] nat=3",
          "pdecs=[(ptypadec name=(litname word=\"T\") ltd=63)]"}},
        // Character literals stand where numerals do; where a slot number
        // goes one is a malformed number.
        {assign("'A' & X'SUCC('b')"), "unitdef", "",
         {"(appaexp fun=(litname word=\"&\") lhs=(charaexp nat=65) rhs=(attraexp", "(charaexp nat=98)"}},
        {UNITC " PACKAGE K IS " WEBC " 'A' \"x\" END K;" ENDC, "", "S_BADSLOTFMT", {}},
        {proc("", "\u0394{'A'}{x}{}{p}"), "", "S_BADSLOT", {}},
        // The clauses of a type name it by its type mark; a type mark is
        // the prefix of an attribute.
        {UNITC " PACKAGE K IS TYPE T IS (A, B); FOR T USE (A => 1, B => 2); "
               "FOR T USE RECORD X AT 0 RANGE 0 .. 7; END RECORD; FOR T'SIZE USE 8; END K;" ENDC,
         "unitdef", "",
         {"(enrepadec tnam=(litname word=\"T\") agg=(nameagg", "(rcrepadec tnam=(litname word=\"T\")",
          "(lnrepadec attr=(attraexp pre=(nameaexp anam=(anam name=(litname word=\"T\"))) attrs=[(pair left=(litname word=\"SIZE\"))])"}},
        {assign("INTEGER'FIRST"), "unitdef", "",
         {"(attraexp pre=(nameaexp anam=(anam name=(litname word=\"INTEGER\"))) attrs=[(pair left=(litname word=\"FIRST\"))]"}},
        // Renamings, of operators too, among declarations and among a
        // package's visible items.
        {UNITC " PACKAGE K IS PROCEDURE P RENAMES L.Q; FUNCTION \"+\" (A, B : INTEGER) RETURN INTEGER RENAMES L.\"-\"; "
               "END K;" ENDC
         UNITC " PACKAGE BODY K IS FUNCTION \"*\" (A : INTEGER) RETURN INTEGER RENAMES L.\"/\"; END K;" ENDC,
         "unitdef unitdef", "",
         {"vdecs=[(sprnadec body=(prcbody name=(litname word=\"P\")) unit=(litname word=\"L\") old=(litname word=\"Q\"))",
          "(oprnadec op='+' pars=[(paradec", "old='-')", "adecs=[(oprnadec op='*'", "old='/')"}},
        {UNITC " PROCEDURE P IS X : INTEGER; BEGIN NULL" ENDC, "", "S_BEGINSTMT", {}},
        {UNITC " PROCEDURE P IS X : INTEGER; NULL; END P;" ENDC, "", "S_DECLBEGIN", {}},
    };
    inparseheap([&] {
        for (const docrow &r : rows) expectdocrow(r);
    });
}

// The Z of specification statements and loop heads: lower-case letters
// stay as written and a quote is a stroke; the program text after them is
// the program language again.
TEST(Programs, SpecificationStatementsAndLoopHeadsReadZ) {
    const std::vector<docrow> rows = {
        {proc("", "\u0394{7}{x}{p}{y' \u2227 q} x := 1;"), "unitdef", "",
         {"(specastm slot=", "names=[(litname word=\"X\")] pre=(termpred", "word=\"p\"", "decors=[(nextdecor)]",
          "ivars=64", "(assastm lval=(anam name=(litname word=\"X\"))"}},
        {proc("", "WHILE c UNTIL {y'} LOOP x := 1; END LOOP;"), "unitdef", "",
         {"(whileastm aexp=(nameaexp anam=(anam name=(litname word=\"C\"))) until=(termpred", "decors=[(nextdecor)]",
          "(assastm lval=(anam name=(litname word=\"X\"))"}},
        {proc("", "FOR i IN INTEGER RANGE 1 .. 2 UNTIL {p} LOOP NULL; END LOOP;"), "unitdef", "",
         {"(forastm ctl=(varadec names=[(litname word=\"I\")] tnam=#1=(litname word=\"INTEGER\")) rev=63 "
          "ran=(ran tnam=#1# lwr=(dnumaexp nat=1) upr=(dnumaexp nat=2)) until=(termpred"}},
        // A statement must have a slot; one after a subprogram head must not.
        {proc("", "\u0394{}{x}{}{p}"), "", "S_SLOTMISSING", {}},
        {UNITC " PROCEDURE P \u0394{3}{x}{}{p} IS BEGIN NULL; END P;" ENDC, "", "S_PROCSLOT", {}},
        {UNITC " FUNCTION F RETURN INTEGER \u0394{3}{x}{}{p} IS BEGIN RETURN 1; END F;" ENDC, "", "S_FUNCSLOT", {}},
        {proc("", "\u0394{2.5}{x}{}{p}"), "", "S_BADSLOT", {}},
        {proc("", "\u0394 ) NULL;"), "", "S_SPECSTMT", {}},
    };
    inparseheap([&] {
        for (const docrow &r : rows) expectdocrow(r);
    });
}

celltype unitbody(celltype def) { return bodyadec_body(unit_adec(unitdef_unit(def))); }

TEST(Programs, ABodyWithASpecificationRefinesItAtAFreshSlot) {
    inparseheap([] {
        document d = readdocument(UNITC " PROCEDURE P \u0394{}{x}{}{p} IS BEGIN NULL; NULL; END P;" ENDC);
        ASSERT_EQ(kinds(d), "unitdef") << d.keys;
        celltype spec = prcbody_spec(unitbody(d.defs[0]));
        ASSERT_NE(spec, bottom);
        celltype slot = specastm_slot(spec);
        ASSERT_NE(slot, bottom);
        EXPECT_EQ(slot_astm(slot), spec);
        ASSERT_EQ(length(slot_defs(slot)), 1u);
        celltype def = conslist_head(slot_defs(slot));
        EXPECT_EQ(rfinedef_slot(def), slot);
        EXPECT_EQ(length(rfinedef_astms(def)), 2u);
    });
}

// A stub stands as the declaration of its body: a subprogram's body with
// an empty statement list (a declaration's has none), a package's with
// none.
TEST(Programs, StubsAreToldFromDeclarations) {
    inparseheap([] {
        document d = readdocument(UNITC " PACKAGE BODY K IS PROCEDURE P IS SEPARATE; FUNCTION F RETURN INTEGER IS "
                                        "SEPARATE; PACKAGE BODY L IS SEPARATE; END K;" ENDC
                                  UNITC " PACKAGE K IS PROCEDURE P; END K;" ENDC);
        ASSERT_EQ(kinds(d), "unitdef unitdef") << d.keys;
        std::vector<celltype> stubs;
        for (celltype l = body_adecs(unitbody(d.defs[0])); l != nil; l = conslist_tail(l))
            stubs.push_back(bodyadec_body(conslist_head(l)));
        ASSERT_EQ(stubs.size(), 3u);
        EXPECT_EQ(body_astms(stubs[0]), nil);
        EXPECT_EQ(body_astms(stubs[1]), nil);
        EXPECT_EQ(kindof(stubs[2]), con::pkgbody);
        EXPECT_EQ(body_astms(stubs[2]), bottom);
        celltype declared = conslist_head(pkgadec_vdecs(unit_adec(unitdef_unit(d.defs[1]))));
        EXPECT_EQ(body_astms(bodyadec_body(declared)), bottom);
    });
}

TEST(Programs, WebStatementsNumberSlots) {
    inparseheap([] {
        // Malformed numbers take the parser's substitute numbers, counted
        // down; the paragraph reports its first error only.
        document d = readdocument(UNITC " PACKAGE K IS " WEBC " 2.5 \"x\" " WEBC " 16#3# \"y\" END K;" ENDC, [] {
            EXPECT_NE(slot_adec(findslot(mknatbox(8388152))), bottom);
            EXPECT_NE(slot_adec(findslot(mknatbox(8388151))), bottom);
            EXPECT_EQ(slot_adec(findslot(mknatbox(8388150))), bottom);
        });
        EXPECT_EQ(d.keys, "S_BADSLOTFMT");
        d = readdocument(UNITC " PACKAGE K IS " WEBC " 2 \"x\" " WEBC " 2 \"y\" END K;" ENDC);
        EXPECT_EQ(d.keys, "S_SLOTUSED");
        // A slot of visible declarations is expanded by visible items, one
        // of declarations by a declarative part; a slot never declared is
        // reported.
        d = readdocument(UNITC " PACKAGE K IS " WEBC " 3 \"vis\" END K;" ENDC
                         UNITC " PACKAGE BODY L IS " WEBC " 4 \"decls\" BEGIN NULL; END L;" ENDC
                         EXPANDC " 3 PROCEDURE Q;" ENDC EXPANDC " 4 TYPE T IS RANGE 1 .. 2; X : T;" ENDC
                         REFINEC " 5 NULL;" ENDC);
        EXPECT_EQ(kinds(d), "unitdef unitdef xpandef xpandef") << d.keys;
        EXPECT_EQ(d.keys, "S_SLOTUNDEC");
        std::string all = dumpdefs(d);
        EXPECT_NE(all.find("(xpandef slot="), std::string::npos) << all;
        EXPECT_NE(all.find("toks=[(token word=\"T\" nat=474)]"), std::string::npos) << all;
    });
}

// A refinement is read with the tokens in scope at its slot, which are
// names again after it.
TEST(Programs, ARefinementReadsTheTokensOfItsSlot) {
    inparseheap([] {
        static celltype mark;
        mark = mktoken(yylookup(reinterpret_cast<const zchartype *>(U"T")), tok::TYPEMARK);
        ck2toks = [](celltype) { return lst(mark); };
        document d = readdocument(proc("", "\u0394{4}{x}{}{p}") + REFINEC " 4 X := T(1);" ENDC + assign("T(1)"));
        ck2toks = [](celltype) -> listtype { return nil; };
        ASSERT_EQ(kinds(d), "unitdef rfinedef unitdef") << d.keys;
        std::string all = dumpdefs(d);
        size_t conversion = all.find("(rfinedef slot=");
        EXPECT_NE(all.find("(convaexp tnam=(litname word=\"T\")", conversion), std::string::npos) << all;
        EXPECT_NE(all.find("(nameaexp anam=(anam name=(litname word=\"T\") sels=[(elemsel", conversion), std::string::npos)
            << all;
    });
}

// A chain of a few hundred operators nests deeper than the parser's stack:
// the call is abandoned, not the program, the type mark declared before it
// is a name again, and the next paragraph is read whole.
TEST(Programs, AChainDeeperThanTheStackAbandonsTheParagraph) {
    inparseheap([] {
        std::string chain = "A";
        for (int i = 0; i < 300; i++) chain += " AND A";
        document d = readdocument(proc("TYPE T IS RANGE 1 .. 2;", "X := " + chain + ";") + assign("T"));
        EXPECT_NE(std::find_if(d.results.begin(), d.results.end(), [](int r) { return r != 0; }), d.results.end());
        EXPECT_EQ(kinds(d), "unitdef");
        EXPECT_NE(dumpdefs(d).find("(nameaexp anam=(anam name=(litname word=\"T\")"), std::string::npos) << dumpdefs(d);
    });
}

}  // namespace
