// The paragraphs of a document and the directive lines: one paragraph per
// call of the parser with no token read ahead, the boxes, the items of a
// zed box, free types, abbreviations, conjectures, section headers and
// operator templates, the quiet marking, and each directive with its error
// keys, a malformed line never touching the next paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "actions.h"
#include "phrases.h"

using namespace tarno;
using namespace parsetest;

namespace {

// The characters of Unicode Z text the documents are written in.
#define NLC "\u2028"
#define ENDC "\u2029"
#define AXC "\u2577"
#define SCHC "\u250c"
#define GENC "\u2550"
#define ZEDC "\u2500"
#define THMC "\ue01d"
#define NTHMC "\ue01f"

std::string dumpdef(celltype def) { return zsupport::dump(doordefval(def)); }

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }


const std::string QUIETD = "\ue008", RECKD = "\ue009", OPERD = "\ue007", FILED = "\ue002", LINED = "\ue006",
                  ROOTD = "\ue00a", JUMPD = "\ue004", KNOBD = "\ue005", INDEXD = "\ue003", ABBREVD = "\ue001",
                  TAMED = "\ue00b";
const std::string BOX = AXC " y : B" ENDC NLC;   // the paragraph after a directive

TEST(Paragraphs, OneCallPerParagraphNoTokenAhead) {
    inparseheap([] {
        document d = readdocument(AXC " x : A" ENDC NLC AXC " y : B" ENDC NLC);
        EXPECT_EQ(kinds(d), "axidef axidef");
        ASSERT_EQ(d.calls.size(), 3u);
        const std::vector<nattype> first = {tok::DOCSTART, tok::AX, tok::NAME, ':', tok::NAME, tok::END};
        const std::vector<nattype> second = {tok::AX, tok::NAME, ':', tok::NAME, tok::END};
        EXPECT_EQ(d.calls[0], first);
        EXPECT_EQ(d.calls[1], second);
        EXPECT_EQ(d.calls[2], std::vector<nattype>{tok::ENDINPUT});
        EXPECT_TRUE(has(dumpdef(d.defs[1]), "word=\"y\""));
        // A quiet directive pushes nothing; the next call reads the box,
        // which is marked.
        d = readdocument(QUIETD + " 1" NLC + BOX);
        EXPECT_EQ(kinds(d), "axidef");
        EXPECT_EQ(d.calls[0].back(), tok::DIREND);
        EXPECT_EQ(d.calls[1].front(), tok::AX);
        EXPECT_EQ(axidef_quiet(d.defs[0]), TRUEBOOLE);
        EXPECT_EQ(d.keys, "");
    });
}

// The rules whose actions end a call: every state that reduces one does so
// by default.  Rules are named by their left side as the state report
// writes it.
const std::vector<std::string> completingrules = {"paragraph", "directive", "programpara", "tacticpara"};

// Each reduction of a rule of the list in the state report: the state,
// the line, and the lookahead it reduces on ("$default" when it reads none).
struct reduction {
    std::string state, line, on;
};

std::vector<reduction> reductionsof(const std::vector<std::string> &rules) {
    std::ifstream in(GRAMMAR_REPORT);
    EXPECT_TRUE(in.good()) << GRAMMAR_REPORT;
    std::vector<reduction> out;
    std::string line, state;
    while (std::getline(in, line)) {
        if (line.rfind("State ", 0) == 0) state = line;
        size_t r = line.find(" reduce using rule ");
        if (r == std::string::npos) continue;
        size_t open = line.rfind('('), close = line.rfind(')');
        std::string lhs = line.substr(open + 1, close - open - 1);
        if (std::find(rules.begin(), rules.end(), lhs) == rules.end()) continue;
        std::string on = line.substr(0, r);
        on.erase(0, on.find_first_not_of(" "));
        on.erase(on.find_last_not_of(" ") + 1);
        out.push_back({state, line, on});
    }
    return out;
}

TEST(Paragraphs, ParagraphEndsReduceWithoutLookahead) {
    std::vector<reduction> seen = reductionsof(completingrules);
    for (const reduction &r : seen) EXPECT_EQ(r.on, "$default") << r.state << ": " << r.line;
    EXPECT_GT(seen.size(), 30u);
}

// The rules whose actions change the lexicon (declare or take back tokens,
// switch the language): each reduces before the token after it is lexed,
// or on a lookahead that is the same token in every language (or on the
// error token of a recovery, which is lexed from nothing).
const std::vector<std::string> scopingrules = {
    "tozed", "toprogram", "totactic", "optidlist", "stmtslot", "privslot", "visslot", "declslot",
    "fulltypedecl", "subtypedecl", "subprogbody", "properbody", "pkgspec", "librarybody", "subunit",
    "tactichead", "phrasejokers", "rechead", "patgoalhead", "antehead", "conshead", "lethead", "armhead",
};

TEST(Paragraphs, LexiconChangesReduceBeforeTheNextTokenIsLexed) {
    std::vector<reduction> seen = reductionsof(scopingrules);
    for (const reduction &r : seen)
        EXPECT_TRUE(r.on == "$default" || r.on == "'|'" || r.on == "'}'" || r.on == "SPOT" || r.on == "error")
            << r.state << ": " << r.line;
    for (const std::string &rule : scopingrules)
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [&](const reduction &r) { return r.line.find("(" + rule + ")") != std::string::npos; }))
            << rule;
}

TEST(Paragraphs, EdgeCases) {
    const std::vector<docrow> rows = {
        {ZEDC " [A, B]" NLC "T ::= a | b ⟪N⟫ | x ↦ y" NLC "c == 1" ENDC NLC, "givdef datdef axidef", "",
         {"(gendec name=(litname word=\"A\")", "(bra dec=(vardec name=#1=(litname word=\"a\") syn=63 tyte=(tyte)",
          "word=\"b\") syn=63 tyte=(tyte term=(refterm name=(litname word=\"N\")",
          "(litname word=\" _ ↦ _ \") syn=63 tyte=(tyte term=(prodterm terms=(consterms fore=(refterm name=(litname word=\"x\")",
          "fix=(fix cat=72", "(litname word=\"c\") syn=64"}},
        {ZEDC " relation ( _ R _ )" ENDC NLC, "fixdef", "", {"(fix cat=71 assoc=64", "nat=281", "word=\" _ R _ \""}},
        {ZEDC " function 30 leftassoc ( _ H _ )" ENDC NLC, "fixdef", "", {"(fix cat=72 prec=30 assoc=64", "nat=270"}},
        {ZEDC " function ( F _ )" ENDC NLC, "fixdef", "", {"(fix cat=72 prec=4294967096 assoc=63"}},
        {ZEDC " generic ( _ G )" NLC "function ( ⌊ _ ⁏ _ ⌋ )" ENDC NLC, "fixdef", "",
         {"(fix cat=73 prec=4294967097 assoc=64", "(fix cat=72 prec=4294967098 assoc=64",
          "word=\"⌊ _ ⁏ _ ⌋\""}},
        {ZEDC " X ⊗ Y == E" ENDC NLC, "axidef", "",
         {"(litname word=\" _ ⊗ _ \") syn=64", "gens=[(gendec name=(litname word=\"X\")", "(gendec name=(litname word=\"Y\")"}},
        {ZEDC " ⟦ X ⦂ Y ⟧ == E" ENDC NLC, "axidef", "",
         {"(litname word=\"⟦ _ ⦂ _ ⟧\") syn=64", "(litname word=\"X\")", "(litname word=\"Y\")"}},
        {ZEDC " f [X] == E" ENDC NLC, "axidef", "", {"(litname word=\"f\") syn=64", "gens=[(gendec name=(litname word=\"X\")"}},
        {ZEDC " section s parents a, b" ENDC NLC ZEDC " section t parents" ENDC NLC, "sectdef sectdef", "",
         {"(sectdef word=\"s\" parents=[(parent word=\"a\") (parent word=\"b\")]", "(sectdef word=\"t\" quiet=63)"}},
        {NTHMC " t [X]" NLC "x : X ⊢? x ∈ X" ENDC NLC, "thmdef", "",
         {"(thmdef word=\"t\" gens=[(gendec name=(litname word=\"X\")", "hyp=(hyp schs=[(textsch", "preds=[(relpred"}},
        {THMC " ⊢? p, q" ENDC NLC, "thmdef", "", {"(thmdef hyp=(hyp)", "preds=[(termpred", "(termpred term=(refterm name=(litname word=\"q\")"}},
        {SCHC GENC " S [X] x : X" ENDC NLC, "axidef", "", {"(axidef box=68 gens=[(gendec", "(litname word=\"S\") syn=64 tyte=(tyte term=(schterm"}},
        // Decorated names that must carry none: reported, not pushed.
        {NTHMC " t' ⊢? p" ENDC NLC + BOX, "axidef", "S_CONJNODECOR", {}},
        {ZEDC " section s'" ENDC NLC + BOX, "axidef", "S_SECTIONNODECOR", {}},
        {ZEDC " section s parents p'" ENDC NLC + BOX, "axidef", "S_PARENTNODECOR", {}},
        {ZEDC " T ::= f g" ENDC NLC + BOX, "axidef", "S_BRANCH", {}},
        // Directives.
        {QUIETD + " 2" NLC + BOX, "axidef", "S_QUIET01", {"quiet=63"}},
        {RECKD + " 1" NLC, "reckdef", "", {"(reckdef boole=64)"}},
        {RECKD + " 3" NLC + BOX, "axidef", "S_RECK01", {}},
        {OPERD + " op SREP" NLC, "operdef", "", {"(token word=\"op\" nat=289)"}},
        {OPERD + " oq srep" NLC + BOX, "axidef", "S_OPERBADTOK", {}},
        {FILED + " \"f.z\" 4" NLC, "filedef", "", {"(filedef sym='f.z' pos=4)"}},
        {LINED + " 7" NLC, "linedef", "", {"(linedef nat=7)"}},
        {JUMPD + " s.c" NLC, "jumpdef", "", {"(selterm term=(refterm name=(litname word=\"s\")", "(refname word=\"c\")"}},
        {KNOBD + " k" NLC, "linkdef", "", {"(linkdef dec=(vardec name=#1=(litname word=\"k\") syn=64"}},
        {INDEXD + NLC, "indexdef", "", {"(indexdef"}},
        {ABBREVD + " a" NLC + TAMED + " b" NLC, "abbrdef tamedef", "", {"(abbrdef name=(litname word=\"a\"", "(tamedef name=(litname word=\"b\""}},
        // The lines optable writes when no root path and no file was named.
        {ROOTD + NLC + FILED + NLC + BOX, "axidef", "", {}},
    };
    inparseheap([&] {
        infix(U"_ ↦ _", 10);
        infix(U"_ ⊗ _", 10, TRUEBOOLE, GENCAT);
        infix(U"⟦ _ ⦂ _ ⟧", 0, TRUEBOOLE, GENCAT);
        yynewtokens(lst(mktoken(yylookup(reinterpret_cast<const zchartype *>(U"R")), tok::IP),
                        mktoken(yylookup(reinterpret_cast<const zchartype *>(U"F")), tok::PRE),
                        mktoken(yylookup(reinterpret_cast<const zchartype *>(U"G")), tok::POST),
                        mktoken(yylookup(reinterpret_cast<const zchartype *>(U"H")), tok::I),
                        mktoken(yylookup(reinterpret_cast<const zchartype *>(U"⌊")), tok::L),
                        mktoken(yylookup(reinterpret_cast<const zchartype *>(U"⁏")), tok::ES),
                        mktoken(yylookup(reinterpret_cast<const zchartype *>(U"⌋")), tok::ER)));
        for (const docrow &r : rows) expectdocrow(r);
    });
}

// Each malformed directive line: its key, and the box after it read whole.
TEST(Paragraphs, MalformedDirectivesAndTheNextParagraph) {
    const std::vector<std::pair<std::string, const char *>> rows = {
        {FILED + " \"f\" 1 x", "S_FILENL"}, {FILED + " \"f\" x", "S_FILENAT"}, {FILED + " 3", "S_FILEFILE"},
        {LINED + " 1 2", "S_LINENL"},       {LINED + " x", "S_LINENAT"},       {LINED, "S_LINENAT"},
        {OPERD + " a I x", "S_OPERNL"},     {OPERD + " a", "S_OPERTOK"},       {OPERD + " 3 I", "S_OPERWORD"},
        {ROOTD + " \"r\" x", "S_ROOTNL"},   {ROOTD + " x", "S_ROOTFILE"},      {JUMPD + " 1", "S_JUMPNAME"},
        {KNOBD + " 1 2", "S_KNOBNAME"},     {INDEXD + " x", "S_INDEXNL"},      {QUIETD + " x", "S_QUIET01"},
        {RECKD + " x", "S_RECK01"},         {ABBREVD + " 1", "S_ABBREVNAME"},  {TAMED + " a b", "S_TAMENAME"},
        {LINED + " 4294967296", "S_NUMNAT"},
    };
    inparseheap([&] {
        for (const auto &[line, key] : rows) {
            document d = readdocument(line + NLC + BOX);
            EXPECT_EQ(d.keys, key) << line;
            EXPECT_EQ(kinds(d), "axidef") << line;
            for (int result : d.results) EXPECT_EQ(result, 0) << line;
        }
    });
}

// A flawed paragraph is dropped and the next one is read whole; the error
// keys of the paragraph grammar's own alternatives.
TEST(Paragraphs, FlawedParagraphs) {
    const std::vector<std::pair<std::string, const char *>> rows = {
        {AXC GENC " ]", "S_BADGENAX"},       {SCHC " ]", "S_BADSCH"},
        {SCHC GENC " ]", "S_BADGENSCH"},     {ZEDC " T ::= a | )", "S_FREEBRANCH"},
        {ZEDC " T ::= )", "S_FREEBRANCHES"}, {ZEDC " T ::= b ⟪ N )", "S_CLANG"},
        {ZEDC " T ::= b ⟪ )", "S_FREEEXPR"}, {THMC " ⊢? )", "S_CONJCONCS"},
        {THMC " )", "S_CONJHYP"},            {THMC " ⊢? p, )", "S_PREDSPRED"},
        {ZEDC " relation )", "S_RELATIONTEMP"}, {ZEDC " function )", "S_FUNCTIONTEMP"},
        {ZEDC " generic )", "S_GENERICTEMP"},   {ZEDC " function 4294967296 leftassoc ( _ ↦ _ )", "S_NUMNAT"},
    };
    inparseheap([&] {
        infix(U"_ ↦ _", 10);
        for (const auto &[para, key] : rows) {
            document d = readdocument(para + ENDC NLC + BOX);
            // The first report of a paragraph is the one the user sees.
            EXPECT_EQ(d.keys.substr(0, std::string(key).size()), key) << para;
            EXPECT_EQ(kinds(d), "axidef") << para;
        }
    });
}

TEST(Paragraphs, SpecificationStatementsWithASchemaTextBracket) {
    inparseheap([] {
        for (const char *p : {"Δ x [∀ y : T ⦁ p]", "Δ x [p ; q]"}) {
            parsed r = parse(tok::PREDSTART, p);
            EXPECT_EQ(r.keys, "") << p;
            EXPECT_NE(r.def, bottom) << p;
        }
    });
}

}  // namespace
