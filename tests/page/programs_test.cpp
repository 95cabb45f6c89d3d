// Program text parsed from Unicode Z text and typeset: expressions,
// numerals and aggregates, statements, declarations, bodies and units in
// the plain style under both mark-ups and in the troff style with its
// marks shown; the marks of every statement and declaration in step with
// its sites, and those of the examples' unit, refinement and expansion
// paragraphs.
#include "files.h"
#include "zparsed.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

#define ENDC "\u2029"
#define UNITC "\ue01b"
#define REFINEC "\ue01a"
#define EXPANDC "\ue019"
#define WEBC "\ue017"

// The renderings of the characters of program text: bold keywords, Δ, ⊑,
// braces in LaTeX.  Bold is empty in the mark-up, as in the installation.
void programmaps() {
    struct row {
        zchartype c;
        const char *troff, *markup, *latex;
    } rows[] = {
        {0xE04C, "\\fB", "", ""}, {0xE04D, "\\fP", "", ""}, {0x0394, "\\(*D", "\\(*D", "\\Delta "},
        {0x2291, "\\(sq", "[=", "\\sqsubseteq "}, {'{', "{", "{", "\\{ "}, {'}', "}", "}", "\\} "},
    };
    for (const row &r : rows) {
        mkmap(troffmapping, r.c, r.troff);
        mkmap(troffmarkupmapping, r.c, r.markup);
        mkmap(larararorupmapping, r.c, r.latex);
    }
}

void inprograms(const std::function<void(builder &)> &fn) {
    inparsed([&](builder &b) {
        programmaps();
        fn(b);
    });
}

// The declarations the statements and expressions below use: an array
// type for aggregates, a procedure to call.
const std::string DECLS = "TYPE T IS ARRAY (INTEGER RANGE <>) OF INTEGER; "
                          "PROCEDURE Q (A, B : INTEGER) IS BEGIN NULL; END Q; ";

std::string proc(const std::string &decls, const std::string &stmts) {
    return UNITC " PROCEDURE P IS " + decls + " BEGIN " + stmts + " END P;" ENDC;
}

// The unit paragraph read from the text, numbered.
celltype unitof(const std::string &text, builder &b) {
    parsetest::document doc = parsetest::readdocument(text);
    EXPECT_EQ(doc.keys, "") << text;
    if (doc.defs.empty()) return bottom;
    ptdef(doc.defs[0], b.doc);
    return doc.defs[0];
}

bool programdef(celltype def) {
    unsigned k = kindof(doordefval(def));
    return k == con::unitdef || k == con::rfinedef || k == con::xpandef;
}

celltype unitadec(celltype def) { return unit_adec(unitdef_unit(def)); }
celltype bodyof(celltype def) { return bodyadec_body(unitadec(def)); }

// What a row typesets: an expression (assigned by the first statement),
// a statement, a declaration of the procedure, a whole unit, or the
// specification statement of the unit's procedure.
enum rowkind { EXP, STM, DEC, UNIT, SPEC };

celltype picked(rowkind kind, const char *text, builder &b) {
    switch (kind) {
    case EXP: {
        std::string assignment = std::string("X := ") + text + ";";
        return assastm_rval(conslist_head(body_astms(bodyof(unitof(proc(DECLS, assignment), b)))));
    }
    case STM: return conslist_head(body_astms(bodyof(unitof(proc(DECLS, text), b))));
    case DEC: return conslist_head(body_adecs(bodyof(unitof(proc(text, "NULL;"), b))));
    case UNIT: return unitadec(unitof(std::string(UNITC " ") + text + ENDC, b));
    case SPEC: return prcbody_spec(bodyadec_body(picked(UNIT, text, b)));
    }
    return bottom;
}

celltype programshape(celltype x) {
    switch (familyof[kindof(x)]) {
    case fam::aexp: return ppaexp(x);
    case fam::astm: return ppastm(x);
    default: return ppadec(x);
    }
}

void putprogram(troffconnection *troff, celltype x, ordtype style) { putitem(troff, x, style, programshape, TRUE); }
char *sputprogram(celltype x, ordtype style) { return sput(putprogram, x, style); }

struct programrow {
    rowkind kind;
    golden g;
};

TEST(Programs, GoldenTable) {
    const programrow rows[] = {
        // Names and selectors; brackets by precedence; logical operands
        // bracketed whatever their precedences; operator words plain.
        {EXP, {"X.Y(1, 2)",
         "X.Y(1, 2)",
         "X . Y(1, 2)",
         "X\\,.\\,Y(1,\\|2)"}},
        {EXP, {"A - B - C",
         "(A - B) - C",
         "=",
         "(A\\h'1u'-\\h'1u'B)\\h'1u'-\\h'1u'C"}},
        {EXP, {"A - (B - C)",
         "A - (B - C)",
         "=",
         "A\\h'1u'-\\h'1u'(B\\h'1u'-\\h'1u'C)"}},
        // MOD and REM bind as * does: an operand of * keeps its brackets.
        {EXP, {"A * (B MOD C) - (A REM B) * C",
         "A * (B MOD C) - (A REM B) * C",
         "=",
         "A\\h'1u'*\\h'1u'(B\\h'1u'MOD\\h'1u'C)\\h'1u'-\\h'1u'(A\\h'1u'REM\\h'1u'B)\\h'1u'*\\h'1u'C"}},
        {EXP, {"A * (-B)",
         "A * (- B)",
         "=",
         "A\\h'1u'*\\h'1u'(-\\h'1u'B)"}},
        {EXP, {"(A AND B) OR C",
         "(A and B) or C",
         "=",
         "(A\\h'1u'and\\h'1u'B)\\h'1u'or\\h'1u'C"}},
        {EXP, {"A = B AND C = D",
         "A = B and C = D",
         "=",
         "A\\h'1u'=\\h'1u'B\\h'1u'and\\h'1u'C\\h'1u'=\\h'1u'D"}},
        {EXP, {"NOT X",
         "NOT X",
         "=",
         "NOT\\h'1u'X"}},
        {EXP, {"X NOT IN 1 .. 10",
         "X not in  1 .. 10",
         "=",
         "X\\fBnot\\fP\\|\\fBin\\fP\\|\\|1\\|..\\|10"}},
        // Numerals: digits above 9 in capitals, the fraction's digits as
        // written, naturals of 2^31 and above unsigned.
        {EXP, {"16#ff#E2 + 2#101#E-3",
         "16#FF#E2 + 2#101#E-3",
         "=",
         "16#FF#E2\\h'1u'+\\h'1u'2#101#E-3"}},
        {EXP, {"16#FF# + 8#0#",
         "16#FF# + 8#0#",
         "=",
         "16#FF#\\h'1u'+\\h'1u'8#0#"}},
        {EXP, {"3.05 + 3.5 + 1E-3",
         "(3.05 + 3.5) + 1E-3",
         "=",
         "(3.05\\h'1u'+\\h'1u'3.5)\\h'1u'+\\h'1u'1E-3"}},
        {EXP, {"4294967295 + 16#FFFFFFFF#",
         "4294967295 + 16#FFFFFFFF#",
         "=",
         "4294967295\\h'1u'+\\h'1u'16#FFFFFFFF#"}},
        // Attributes; literals are byte texts, made safe for troff.
        {EXP, {"A'FIRST + X'SUCC(1)",
         "A'FIRST + X'SUCC(1)",
         "=",
         "A'FIRST\\h'1u'+\\h'1u'X'SUCC(1)"}},
        {EXP, {"\".a\\b\" & \"'x\"",
         "\".ab\" & \"'x\"",
         "=",
         "\"\\&.ab\"\\h'1u'&\\h'1u'\"\\&'x\""}},
        // Character literals; a double quote inside a string is doubled in
        // plain text, which is read again.
        {EXP, {"'A' & \"say \\\"hi\\\"\"",
         "'A' & \"say \"\"hi\"\"\"",
         "=",
         "'A'\\h'1u'&\\h'1u'\"say \"hi\"\""}},
        // Aggregates.
        {EXP, {"T'(OTHERS => 0)",
         "T'(others => 0)",
         "=",
         "T'(\\fBothers\\fP\\|=>\\|0)"}},
        {EXP, {"T'(1, 2, OTHERS => 0)",
         "T'(1, 2, others => 0)",
         "=",
         "T'(1,\\|2,\\|\\fBothers\\fP\\|=>\\|0)"}},
        {EXP, {"T'(1 | 3 => X)",
         "T'( 1 |  3 => X)",
         "=",
         "T'(\\|1\\||\\|\\|3\\|=>\\|X)"}},
        {STM, {"Q(A => 1, B => 2);",
         "Q(A => 1, B => 2);",
         "=",
         "{Q(A\\|=>\\|1,\\|B\\|=>\\|2);}"}},
        // Statements.
        {STM, {"IF A THEN X := 1; ELSIF B THEN X := 2; ELSIF C THEN NULL; ELSE X := 3; Y := 4; END IF;",
         "if A then\n    X := 1;\nelsif B then\n    X := 2;\n"
         "elsif C then\n    null;\nelse\n    X := 3;\n"
         "    Y := 4;\nend if;",
         "if A then\n    X := 1;\\\\\nelsif B then\\\\\n"
         "    X := 2;\\\\\nelsif C then\\\\\n    null;\\\\\n"
         "else\\\\\n    X := 3;\\\\\n    Y := 4;\\\\\n"
         "end if;",
         "{\\fBif\\fP\\|A\\|\\fBthen\\fP\n\\h'4u'{X\\|:=\\|1;}\n"
         "\\fBelsif\\fP\\|B\\|\\fBthen\\fP\n\\h'4u'{X\\|:=\\|2;}\n"
         "\\fBelsif\\fP\\|C\\|\\fBthen\\fP\n\\h'4u'{\\fBnull\\fP;}\n"
         "\\fBelse\\fP\n\\h'4u'{X\\|:=\\|3;}\n\\h'4u'{Y\\|:=\\|4;}\n"
         "\\fBend\\fP\\|\\fBif\\fP;}"}},
        {STM, {"CASE X IS WHEN 1 | 2 => NULL; WHEN 3 .. 4 => X := 1; WHEN OTHERS => NULL; END CASE;",
         "case X is \nwhen  1 |  2=> \n    null;\nwhen  3 .. 4=> \n    X := 1;\nwhen others =>\n    null;\nend case;",
         "case X is \nwhen  1 |  2=> \\\\\n    null;\\\\\n"
         "when  3 .. 4=> \\\\\n    X := 1;\\\\\nwhen others =>\\\\\n"
         "    null;\\\\\nend case;",
         "{\\fBcase\\fP\\|X\\|\\fBis\\fP\\|\n\\fBwhen\\fP\\|\\|1\\||\\|\\|2=>\\|\n"
         "\\h'4u'{\\fBnull\\fP;}\n\\fBwhen\\fP\\|\\|3\\|..\\|4=>\\|\n"
         "\\h'4u'{X\\|:=\\|1;}\n\\fBwhen\\fP\\|\\fBothers\\fP\\|=>\n"
         "\\h'4u'{\\fBnull\\fP;}\n\\fBend\\fP\\|\\fBcase\\fP;}"}},
        {STM, {"LOOP EXIT; END LOOP;",
         "loop\n    exit ;\nend loop;",
         "loop\n    exit ;\\\\\nend loop;",
         "{\\fBloop\\fP\n\\h'4u'{\\fBexit\\fP\\|;}\n\\fBend\\fP\\|\\fBloop\\fP;}"}},
        {STM, {"WHILE C UNTIL {p} LOOP NULL; END LOOP;",
         "while C loop\n    null;\nend loop;",
         "while C loop\n    null;\\\\\nend loop;",
         "{\\fBwhile\\fP\\|C\\|\n\\fBuntil\\fP\\|{{p{}}}\n"
         "\\fBloop\\fP\n\\h'4u'{\\fBnull\\fP;}\n\\fBend\\fP\\|\\fBloop\\fP;}"}},
        {STM, {"L : FOR I IN INTEGER RANGE 1 .. 2 LOOP NULL; END LOOP L;",
         "L: \nfor I in INTEGER range 1 .. 2 loop\n    null;\nend loop L;",
         "L: \nfor I in INTEGER range 1 .. 2 loop\\\\\n    null;\\\\\nend loop L;",
         "{L: \n\\fBfor\\fP\\|I\\^\\fBin\\fP\\|INTEGER\\|\\fBrange\\fP\\|1\\|..\\|2\\^\\fBloop\\fP\n"
         "\\h'4u'{\\fBnull\\fP;}\n\\fBend\\fP\\|\\fBloop\\fP\\|L;}"}},
        {STM, {"\u0394{3}{}{p}{q}",
         "\\(*D {3}{}{p}{q}",
         "\\Delta  \\{ 3\\} \\{ \\} \\{ p\\} \\{ q\\} ",
         "{[{{p{}}},\\|{{q{}}}]\n.sp -1\n\t(3)}"}},
        {STM, {"\u0394{7}{x, y}{p}{q}",
         "\\(*D {7}{X, Y}{p}{q}",
         "\\Delta  \\{ 7\\} \\{ X, Y\\} \\{ p\\} \\{ q\\} ",
         "{\\(*D\\|X,\\|Y[{{p{}}},\\|{{q{}}}]\n.sp -1\n\t(7)}"}},
        // Declarations, bodies and units.
        // A specification statement with an empty frame and no number: no
        // tab line in troff, empty braces in plain text.
        {SPEC, {"PROCEDURE P2 \u0394{}{}{}{p} IS BEGIN NULL; END P2;", 
         "\\(*D {}{}{true}{p}",
         "\\Delta  \\{ \\} \\{ \\} \\{ true\\} \\{ p\\} ",
         "{[{true},\\|{{p{}}}]}"}},
        {UNIT, {"PROCEDURE P (A : IN OUT INTEGER; B : INTEGER) IS X : INTEGER; BEGIN X := A; A := B; END P;",
         "procedure P(A : in out INTEGER; B :  INTEGER) is \n"
         "    X : INTEGER;\nbegin\n    X := A;\n    A := B;\n"
         "end P; ",
         "procedure P(A : in out INTEGER; B :  INTEGER) is \\\\\n"
         "    X : INTEGER;\\\\\nbegin\\\\\n    X := A;\\\\\n"
         "    A := B;\\\\\nend P; ",
         "{\\fBprocedure\\fP\\|P({A\\|:\\|\\fBin\\fP\\fBout\\fP\\|INTEGER};\\|\n"
         "\\h'20u'{B\\|:\\|\\|INTEGER})\\|\\fBis\\fP\\|\n"
         "\\h'5u'{X\\|:\\|INTEGER;}\n\\h'1u'\\fBbegin\\fP\n"
         "\\h'5u'{X\\|:=\\|A;}\n\\h'5u'{A\\|:=\\|B;}\n"
         "\\h'1u'\\fBend\\fP\\|P;\\|}"}},
        {UNIT, {"FUNCTION F RETURN INTEGER \u0394{}{x}{}{p} IS BEGIN RETURN 1; END F;",
         "function F return INTEGER is \nbegin\n    return (1);\nend F; ",
         "function F return INTEGER is \\\\\nbegin\\\\\n    return (1);\\\\\nend F; ",
         "{\\fBfunction\\fP\\|F\\h'1u'\\fBreturn\\fP\\|INTEGER\n"
         "\\h'1u'{\\(*D\\|X[{true},\\|{{p{}}}]}\n\\h'1u'\\|\\fBis\\fP\\|\n"
         "\\h'1u'\\fBbegin\\fP\n\\h'5u'{\\fBreturn\\fP\\|(1);}\n"
         "\\h'1u'\\fBend\\fP\\|F;\\|}"}},
        {UNIT, {"PACKAGE BODY K IS X : INTEGER; PACKAGE BODY L IS SEPARATE; END K;",
         "package body K is \n    X : INTEGER;\n    package body L is separate; \nend K; ",
         "package body K is \n    X : INTEGER;\\\\\n    package body L is separate; \\\\\nend K; ",
         "{\\fBpackage\\fP\\|\\fBbody\\fP\\|K\\|\\fBis\\fP\\|\n"
         "\\h'5u'{X\\|:\\|INTEGER;}\n\\h'5u'{\\fBpackage\\fP\\|\\fBbody\\fP\\|L\\|\\fBis\\fP\\|\\fBseparate\\fP;\\|}\n"
         "\\h'1u'\\fBend\\fP\\|K;\\|}"}},
        {DEC, {"TYPE V IS ARRAY (INTEGER RANGE <> , INTEGER RANGE <>) OF INTEGER;",
         "type V is array (INTEGER range <> , INTEGER range <>) of INTEGER;",
         "=",
         "{\\fBtype\\fP\\|V\\|\\fBis\\fP\\|\\fBarray\\fP\\|(INTEGER\\fBrange\\fP\\|<>\\|,\\|\n"
         "\\h'40u'INTEGER\\fBrange\\fP\\|<>)\\|\\fBof\\fP\\|INTEGER;}"}},
        {DEC, {"TYPE R IS RECORD A, B : INTEGER; C : INTEGER; END RECORD;",
         "type R is \nrecord\nA, B : INTEGER;\nC : INTEGER;\nend record;",
         "type R is \nrecord\\\\\nA, B : INTEGER;\\\\\nC : INTEGER;\\\\\nend record;",
         "{\\fBtype\\fP\\|R\\|\\fBis\\fP\\|\n\\fBrecord\\fP\n"
         "A,\\|B\\|:\\|INTEGER;\nC\\|:\\|INTEGER;\n"
         "\\fBend\\fP\\|\\fBrecord\\fP;}"}},
        {UNIT, {"PACKAGE K IS X : INTEGER; PRIVATE TYPE T IS PRIVATE; END K;",
         "package K is \nX : INTEGER;\nprivate\ntype T is private;\nend K;",
         "package K is \nX : INTEGER;\\\\\nprivate\\\\\ntype T is private;\\\\\nend K;",
         "{\\fBpackage\\fP\\|K\\|\\fBis\\fP\\|\n{X\\|:\\|INTEGER;}\n"
         "\\fBprivate\\fP\n{\\fBtype\\fP\\|T\\|\\fBis\\fP\\|\\fBprivate\\fP;}\n"
         "\\fBend\\fP\\|K;}"}},
        {UNIT, {"PACKAGE K IS \ue017 2 \"the state\" END K;",
         "package K is \n\\web{2}{the state}\nend K;",
         "package K is \n\\web{2}{the state}\\\\\nend K;",
         "{\\fBpackage\\fP\\|K\\|\\fBis\\fP\\|\n{\\(lathe state\\(ra\n.sp -1\n\t(2)}\n\\fBend\\fP\\|K;}"}},
        // Subprogram declarations and a renaming: their headers alone; the
        // keyword after a type mark or an accuracy kept apart in plain text.
        {UNIT, {"PACKAGE K IS PROCEDURE M (Z : OUT INTEGER); FUNCTION G RETURN INTEGER \u0394{}{x}{}{p}; "
                "SUBTYPE S IS INTEGER RANGE 1 .. 2; TYPE F IS DIGITS 6 RANGE 0.0 .. 1.0; END K;",
         "package K is \nprocedure M(Z : out INTEGER); \n"
         "function G return INTEGER; \nsubtype S is INTEGER range  1 .. 2;\n"
         "type F is digits 6 range  0.0 .. 1.0;\nend K;",
         "package K is \n\\\\\nprocedure M(Z : out INTEGER); \\\\\n"
         "\\\\\nfunction G return INTEGER; \\\\\nsubtype S is INTEGER range  1 .. 2;\\\\\n"
         "type F is digits 6 range  0.0 .. 1.0;\\\\\n"
         "end K;",
         "{\\fBpackage\\fP\\|K\\|\\fBis\\fP\\|\n{\\fBprocedure\\fP\\|M({Z\\|:\\|\\fBout\\fP\\|INTEGER});\\|}\n"
         "{\\fBfunction\\fP\\|G\\h'1u'\\fBreturn\\fP\\|INTEGER\n"
         "\\h'1u'{\\(*D\\|X[{true},\\|{{p{}}}]}\n\\h'1u';\\|}\n"
         "{\\fBsubtype\\fP\\|S\\|\\fBis\\fP\\|INTEGER\\fBrange\\fP\\|\\|1\\|..\\|2;}\n"
         "{\\fBtype\\fP\\|F\\|\\fBis\\fP\\|\\fBdigits\\fP\\|6\\fBrange\\fP\\|\\|0.0\\|..\\|1.0;}\n"
         "\\fBend\\fP\\|K;}"}},
        {DEC, {"FUNCTION M2 (Y : INTEGER) RETURN INTEGER RENAMES K.M3;",
         "function M2(Y :  INTEGER) return INTEGER renames K.M3;",
         "function M2(Y :  INTEGER) return INTEGER renames K . M3;",
         "{\\fBfunction\\fP\\|M2({Y\\|:\\|\\|INTEGER})\n"
         "\\h'1u'\\fBreturn\\fP\\|INTEGER\\fBrenames\\fP\\|K\\,.\\,M3;}"}},
        {UNIT, {"PACKAGE K IS \ue017 3 \".x\\y\" END K;",
         "package K is \n\\web{3}{.xy}\nend K;",
         "package K is \n\\web{3}{.xy}\\\\\nend K;",
         "{\\fBpackage\\fP\\|K\\|\\fBis\\fP\\|\n{\\(la\\&.xy\\(ra\n.sp -1\n\t(3)}\n\\fBend\\fP\\|K;}"}},
        // Stubs; the clauses of a type by its type mark; renamings of
        // operators as string literals.
        {UNIT, {"PACKAGE BODY K IS PROCEDURE P (A : INTEGER) IS SEPARATE; FUNCTION F RETURN INTEGER IS SEPARATE; "
                "END K;",
         "package body K is \n    \n    procedure P(A :  INTEGER) is separate; \n    \n"
         "    function F return INTEGER is separate; \nend K; ",
         "package body K is \n    \\\\\n    procedure P(A :  INTEGER) is separate; \\\\\n    \\\\\n"
         "    function F return INTEGER is separate; \\\\\nend K; ",
         "{\\fBpackage\\fP\\|\\fBbody\\fP\\|K\\|\\fBis\\fP\\|\n"
         "\\h'5u'{\\fBprocedure\\fP\\|P({A\\|:\\|\\|INTEGER})\\|\\fBis\\fP\\|\\fBseparate\\fP;\\|}\n"
         "\\h'5u'{\\fBfunction\\fP\\|F\\h'1u'\\fBreturn\\fP\\|INTEGER\\|\\fBis\\fP\\|\\fBseparate\\fP;\\|}\n"
         "\\h'1u'\\fBend\\fP\\|K;\\|}"}},
        {UNIT, {"PACKAGE K IS TYPE T IS (A, B); FOR T USE (A => 1, B => 2); FOR T'SIZE USE 8; "
                "FUNCTION \"+\" (A, B : INTEGER) RETURN INTEGER RENAMES K.\"-\"; END K;",
         "package K is \ntype T is (A, B);\nfor T use ( A => 1,  B => 2);\nfor T'SIZE use 8;\n"
         "function \"+\"(A, B :  INTEGER) return INTEGER renames K.\"-\";\nend K;",
         "package K is \ntype T is (A, B);\\\\\nfor T use ( A => 1,  B => 2);\\\\\nfor T'SIZE use 8;\\\\\n"
         "function \"+\"(A, B :  INTEGER) return INTEGER renames K . \"-\";\\\\\nend K;",
         "{\\fBpackage\\fP\\|K\\|\\fBis\\fP\\|\n{\\fBtype\\fP\\|T\\|\\fBis\\fP\\|(A,\\|B);}\n"
         "{\\fBfor\\fP\\|T\\|\\fBuse\\fP\\|(\\|A\\|=>\\|1,\\|\\|B\\|=>\\|2);}\n{\\fBfor\\fP\\|T'SIZE\\|\\fBuse\\fP\\|8;}\n"
         "{\\fBfunction\\fP\\|\"+\"({A,\\|\n\\h'22u'B\\|:\\|\\|INTEGER})\\fBreturn\\fP\\|INTEGER\\fBrenames\\fP\\|"
         "K\\,.\\,\"-\";}\n\\fBend\\fP\\|K;}"}},
        {DEC, {"FOR R USE RECORD AT MOD 4; X AT 0 RANGE 0 .. 7; END RECORD;",
         "",
         "=",
         "{}"}},
    };
    inprograms([&](builder &b) {
        for (const programrow &r : rows) {
            celltype x = picked(r.kind, r.g.text, b);
            ASSERT_NE(x, bottom) << r.g.text;
            expectgolden(r.g, rendered(sputprogram, x));
        }
    });
}

char *sputdef(celltype def, ordtype style) { return sput(putdef, def, style); }

// The paragraphs of program text: a unit with its context clause, a
// refinement step and an expansion step, each framed in every style, the
// step's slot number on its opening line; plain text through troff pairs
// the marks as troff does.
TEST(Programs, Paragraphs) {
    const std::string text = UNITC " WITH A, B; PACKAGE K IS " WEBC " 4 \"w\" END K;" ENDC
        UNITC " PROCEDURE P IS BEGIN \u0394{5}{}{}{p} END P;" ENDC REFINEC " 5 NULL; NULL;" ENDC
        EXPANDC " 4 X : INTEGER;" ENDC;
    const golden rows[] = {
        {"unit",
         "\nwith A, \nB;package K is \n  \\web{4}{w}\n  end K;\n",
         "\nwith A, \nB;package K is \\\\\n  \\web{4}{w}\\\\\n  end K;\n",
         "\n<E042>\n{\\fBwith\\fP\\|A,\\|\n\\h'1u'B;{\\fBpackage\\fP\\|K\\|\\fBis\\fP\\|\n"
         "\\h'3u'{\\(law\\(ra\n.sp -1\n\\h'3u'\t(4)}\n\\h'3u'\\fBend\\fP\\|K;}}\n<E043>\n"},
        {"refinement",
         "\n<E040>5\nnull;\nnull;\n<E041>\n",
         "\n<E040>5\nnull;\\\\\nnull;\\\\\n<E041>\n",
         "\n<E040>\n{(5)\\|\\(sq{\\fBnull\\fP;}\n\\h'10u'{\\fBnull\\fP;}}\n<E041>\n"},
        {"expansion",
         "\n<E044>4\nX : INTEGER;\n<E045>\n",
         "\n<E044>4\nX : INTEGER;\\\\\n<E045>\n",
         "\n<E044>\n{(4)=={X\\|:\\|INTEGER;}}\n<E045>\n"},
    };
    inprograms([&](builder &b) {
        parsetest::document doc = parsetest::readdocument(text);
        EXPECT_EQ(doc.keys, "");
        std::vector<celltype> defs;
        for (celltype def : doc.defs)
            if (programdef(def) && def != doc.defs[1]) defs.push_back(def);
        ASSERT_EQ(defs.size(), 3u);
        for (size_t i = 0; i < 3; i++) {
            ptdef(defs[i], b.doc);
            expectgolden(rows[i], rendered(sputdef, defs[i]));
            celltype shape = 0;
            built([&] { return shape = ppdef(defs[i]); }, con::setasciistyle);
            outputstyle = con::setasciistyle;
            EXPECT_EQ(startmarks(shape), static_cast<long>(def_max(defs[i]))) << rows[i].text;
            outputstyle = con::asciistyle;
        }
    });
}

// The plain text of program paragraphs, converted back by the mark-up's
// converter, reads as the same syntax: delimiters written together,
// character literals, string literals and web texts with quotes and
// backslashes inside, renamings of operators and among a package's visible
// items, the clauses of a type, stubs.
TEST(Programs, PlainTextReadsBack) {
    const std::string text =
        UNITC " PACKAGE K IS TYPE T IS (A, B); FOR T USE (A => 1, B => 2); FOR T'SIZE USE 8; "
        "TYPE V IS ARRAY (INTEGER RANGE <>, INTEGER RANGE <>) OF INTEGER; "
        "PROCEDURE P RENAMES L.Q; FUNCTION \"+\" (X, Y : INTEGER) RETURN INTEGER RENAMES L.\"-\"; "
        WEBC " 3 \"a \\\"q\\\" \\\\ b\" END K;" ENDC
        UNITC " PACKAGE BODY K IS PROCEDURE P (A : INTEGER) IS SEPARATE; FUNCTION F RETURN INTEGER IS SEPARATE; "
        "PACKAGE BODY L IS SEPARATE; "
        "PROCEDURE R IS BEGIN X := 'A'; Y := \"say \\\"hi\\\" \\\\\" & 'b'; Z := INTEGER'FIRST; END R; END K;" ENDC;
    // Each unit's declaration in a unit paragraph of the mark-up (plain
    // text writes no frame around a unit).
    struct { const char *name, *converter, *map, *open, *close; } markups[] = {
        {"groff", "roffmark", "orv/lib/uniroffmarkup", ".ZU\n", "\n.ZE\n"},
        {"latex", "rararor", "orv/lib/ucs2larararorup", "\\begin{unit}\n", "\n\\end{unit}\n"}};
    for (auto &m : markups) {
        inprograms([&](builder &b) {
            markup = m.name;
            u2smappingtype *map = cachemap(m.map, " ", "\n", unknownmarkup);
            if (latexmarkup()) larararorupmapping = map;
            else troffmarkupmapping = map;
            parsetest::document first = parsetest::readdocument(text);
            ASSERT_EQ(first.keys, "");
            std::string units, plain;
            for (celltype def : first.defs) {
                if (!programdef(def)) continue;
                units += zsupport::dump(unitdef_unit(def)) + "\n";
                ptdef(def, b.doc);
                plain += m.open + taken(sputprogram(unitadec(def), con::asciistyle)) + m.close;
            }
            testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/" + m.converter}, plain);
            // The LaTeX converter knows the line break "\\" in Z only and
            // reports it in program text, where newlines do not count.
            const std::string linebreak = "No Spark mark-up directive for command: \\\\\n";
            for (size_t at; (at = o.err.find(linebreak)) != std::string::npos;) o.err.erase(at, linebreak.size());
            EXPECT_EQ(o.err, "") << plain;
            parsetest::document again = parsetest::readdocument(o.out);
            EXPECT_EQ(again.keys, "") << plain;
            std::string back;
            for (celltype def : again.defs)
                if (programdef(def)) back += zsupport::dump(unitdef_unit(def)) + "\n";
            EXPECT_EQ(back, units) << m.converter << ":\n" << plain;
        });
    }
}

// A sum of 10,000 operands nests to the left: typeset in the sanitizer
// build with no C++ frame per operand.
TEST(Programs, DeepSum) {
    inprograms([](builder &b) {
        std::string sum = "A";
        for (int i = 0; i < 10000; i++) sum += " + A";
        celltype x = picked(EXP, sum.c_str(), b);
        ASSERT_NE(x, bottom);
        std::string plain = taken(sputprogram(x, con::asciistyle));
        EXPECT_EQ(plain.substr(0, 16), "((((((((((((((((");
        EXPECT_EQ(plain.substr(plain.size() - 15), ") + A) + A) + A");
    });
}

// Cells the parser does not make: a character literal, an operator
// renaming, a null statement with a text, a numeral made without its
// fraction's digit count; a loop's until predicate in braces in plain text
// through troff; and a parameter of an unknown mode ends the run.
TEST(Programs, MadeCells) {
    inprograms([](builder &b) {
        celltype renaming = picked(DEC, "FUNCTION M2 (A, B : INTEGER) RETURN INTEGER RENAMES K.M3;", b);
        celltype body = sprnadec_body(renaming);
        celltype op = mkoprnadec(mksym("+"), funbody_pars(body), funbody_tnam(body), sprnadec_unit(renaming),
                                 mksym("\\-"));
        celltype null = picked(STM, "NULL;", b);
        setnullastmsym(null, mksym(".x"));
        const std::pair<celltype, golden> rows[] = {
            {mkcharaexp('.'), {"'.'", "'.'", "=", "'\\&.'"}},
            {mkdnumaexp(3, mknatbox(5), mkintbox(-2)), {"3.5E-2, no digit count", "3.5E-2", "=", "3.5E-2"}},
            // The operator symbols are byte texts as the parser keeps them,
            // written as string literals.
            {op,
             {"+",
              "function \"+\"(A, B :  INTEGER) return INTEGER renames K.\"\\-\";",
              "function \"+\"(A, B :  INTEGER) return INTEGER renames K . \"\\-\";",
              "{\\fBfunction\\fP\\|\"+\"({A,\\|\n\\h'22u'B\\|:\\|\\|INTEGER})\\fBreturn\\fP\\|INTEGER\\fBrenames\\fP\\|"
              "K\\,.\\,\"\\e-\";}"}},
            // Plain text puts a null statement's text on a line above it.
            {null, {".x", ".x\nnull;", "=", "{\\fBnull\\fP;}"}},
        };
        for (const auto &[x, g] : rows) expectgolden(g, rendered(sputprogram, x));
        celltype loop = picked(STM, "WHILE C UNTIL {p} LOOP NULL; END LOOP;", b);
        EXPECT_EQ(taken(sputprogram(loop, con::setasciistyle)), "while C \nuntil {p}\nloop\n\\h'4u'null;\nend loop;");
        celltype par = conslist_head(funbody_pars(body));
        setparadecnat(par, 4);
        testsupport::Outcome o = testsupport::inchild([&] { ppadec(par); });
        EXPECT_NE(o.err.find("Bad mode number in pppadec(), case paradec"), std::string::npos) << o.err;
        EXPECT_NE(o.exitstatus, 0);
    });
}

}  // namespace

namespace {

// The start marks of a paragraph's shape in setstyle number its sites, and
// within it every statement and declaration gives as many as its own
// sites, in nested pairs; the statements and declarations checked.
size_t checkprogrammarks(celltype def) {
    celltype whole = 0;
    std::string shown = built([&] { return whole = ppdef(def); }, con::setstyle);
    outputstyle = con::setstyle;
    EXPECT_EQ(startmarks(whole), static_cast<long>(def_max(def))) << shown;
    size_t checked = 0;
    for (celltype node : walked(def, {fam::astm, fam::adec}).items) {
        celltype shape = programshape(node);
        EXPECT_EQ(startmarks(shape), static_cast<long>(walked(node).sites.size()))
            << hp_constext(kindof(node)) << " in " << shown;
        checked++;
    }
    outputstyle = con::asciistyle;
    return checked;
}

// Statements of every kind, nested, and declarations of every kind.
TEST(Programs, MarksOfEveryStatementAndDeclaration) {
    const std::string text =
        UNITC " PACKAGE BODY K IS TYPE E IS (R, G); TYPE I IS RANGE 1 .. 9; TYPE F IS DIGITS 6 RANGE 0.0 .. 1.0; "
        "SUBTYPE S IS INTEGER RANGE 1 .. 2; TYPE AR IS ARRAY (I) OF INTEGER; TYPE V IS ARRAY (INTEGER RANGE <>) OF I; "
        "TYPE R IS RECORD X, Y : INTEGER; END RECORD; C : CONSTANT INTEGER := 1; D : CONSTANT INTEGER; Z : R; "
        "FOR Z USE RECORD AT MOD 4; X AT 0 RANGE 0 .. 7; END RECORD; FOR Z USE (1, 2); FOR Z USE AT 16#10#; "
        "FOR Z'SIZE USE 8; "
        "PACKAGE L IS " WEBC " 4 \"w\" PROCEDURE M (Z : OUT INTEGER); PRIVATE TYPE T IS LIMITED PRIVATE; END L; "
        "FUNCTION F2 (U : INTEGER) RETURN INTEGER \u0394{}{x}{p}{q} IS W : INTEGER; BEGIN "
        "IF U = 1 THEN RETURN (1); ELSIF U = 2 THEN W := 2; ELSE NULL; END IF; "
        "CASE U IS WHEN 1 => NULL; WHEN OTHERS => \u0394{5}{w}{p}{q} END CASE; "
        "N : WHILE U > 0 UNTIL {u > 0} LOOP EXIT WHEN U = 3; FOR J IN REVERSE I UNTIL {p} LOOP NULL; END LOOP; "
        "END LOOP N; RETURN (W); END F2; "
        "PROCEDURE M2 (Y : OUT INTEGER) RENAMES K.M3; PROCEDURE Q (A : INTEGER) IS BEGIN NULL; END Q; "
        "PROCEDURE S2 (B : INTEGER) IS SEPARATE; "
        "BEGIN Q(A => 1); END K;" ENDC
        UNITC " SEPARATE (K) PROCEDURE P IS BEGIN NULL; END P;" ENDC
        REFINEC " 5 W := 1; \u0394{6}{w}{}{q}" ENDC EXPANDC " 4 X : INTEGER; PROCEDURE Q;" ENDC;
    inprograms([&](builder &b) {
        parsetest::document doc = parsetest::readdocument(text);
        EXPECT_EQ(doc.keys, "");
        size_t paragraphs = 0, checked = 0;
        for (celltype def : doc.defs) {
            if (!programdef(def)) continue;
            ptdef(def, b.doc);
            paragraphs++;
            checked += checkprogrammarks(def);
        }
        EXPECT_EQ(paragraphs, 4u);
        EXPECT_GT(checked, 40u);
    });
}

// The examples in both mark-ups, converted to Unicode Z text: every unit,
// refinement and expansion paragraph numbers its sites with its start marks.
TEST(Programs, MarksOfTheExamples) {
    struct { const char *suffix, *converter; } markups[] = {{".z", "roffmark"}, {".tex", "rararor"}};
    for (auto &m : markups) {
        std::string source = testsupport::toolkitsource(m.suffix) +
                             testsupport::readfile(testsupport::sourcedir() + "/examples/birthdaybook" + m.suffix);
        testsupport::Outcome o = testsupport::runprogram({testsupport::bindir() + "/" + m.converter}, source);
        ASSERT_EQ(o.exitstatus, 0) << o.err;
        inprograms([&](builder &b) {
            parsetest::document doc = parsetest::readdocument(o.out);
            size_t paragraphs = 0;
            for (celltype def : doc.defs) {
                if (!programdef(def)) continue;
                ptdef(def, b.doc);
                paragraphs++;
                checkprogrammarks(def);
            }
            EXPECT_EQ(paragraphs, 3u) << m.converter;
        });
    }
}

}  // namespace
