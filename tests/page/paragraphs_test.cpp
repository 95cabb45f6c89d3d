// Whole paragraphs parsed from Z text and typeset: boxes, free types, given
// sets, section headers, conjectures and operator templates in the plain
// style under both mark-ups and in the troff style with its marks shown
// (frame characters show by their codes); and the marks of every paragraph
// in step with its sites.
#include "zparsed.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

#define NL "\u2028"
#define END "\u2029" NL
#define AX "\u2577"
#define SCH "\u250c"
#define ZED "\u2500"
#define GEN "\u2550"
#define THM "\ue01d"
#define NTHM "\ue01f"

char *sputdef(celltype def, ordtype style) { return sput(putdef, def, style); }

std::vector<celltype> paragraphs(const std::string &text, builder &b) {
    parsetest::document doc = parsetest::readdocument(text);
    EXPECT_EQ(doc.keys, "");
    for (celltype def : doc.defs) ptdef(def, b.doc);
    return doc.defs;
}

// The words of the operator templates below, as the operator directives of
// a document would give them.
void templatewords() {
    auto token = [](const char32_t *word, nattype cls) {
        return mktoken(yylookup(reinterpret_cast<const zchartype *>(word)), cls);
    };
    yynewtokens(mkconslist(token(U"H", tok::I), mkconslist(token(U"R", tok::IP), mkconslist(token(U"Q", tok::PRE), nil))));
}

TEST(Paragraphs, GoldenTable) {
    const golden rows[] = {
        // The schema box's name and formals on the opening line.
        {SCH GEN " S [X] x : X; y : T" NL "|" NL "x = x" END,
         "\n<E037> S [X]\nx : X\ny : T\n---\nx = x\n<E038>\n",
         "\n<E037>{S}[X]\nx : X\\\\\ny : T\\\\\n\\where\\\\\nx = x\\\\\n<E038>\n",
         "\n<E037> {{S}{} \"[{X}{}]\"\n{{}{x}{}\\|:\\|{X{}}\n{}{y}{}\\|:\\|{T{}}{}\n\\(ML\n{{}{}{x{}}\\|{={}}\\|{}{x{}}{}}}}\n<E038>\n"},
        // An axiomatic box's start mark on its first body line.
        {AX " f : T" NL "|" NL "f = f" END, "\n<E033>\nf : T\n---\nf = f\n<E034>\n",
         "\n<E033>\nf : T\\\\\n\\where\\\\\nf = f\\\\\n<E034>\n",
         "\n<E033>\n{{{}{f}{}\\|:\\|{T{}}{}\n\\h'1u'\\(ML\n\\h'1u'{{}{}{f{}}\\|{={}}\\|{}{f{}}{}}}}\n<E034>\n"},
        // A generic box: the start mark before the formals, " []" in troff.
        {AX GEN " [X] g : X" END, "\n<E035> [X]\ng : X\n<E036>\n", "\n<E035>[X]\ng : X\\\\\n<E036>\n",
         "\n<E035> \"{[{X}{}]\" []\n{{}{g}{}\\|:\\|{X{}}{}{}}}\n<E036>\n"},
        {ZED " [A, B]" END, "\n<E039>\n[A, B]\n<E03A>\n", "\n<E039>\n[A, B]\\\\\n<E03A>\n", "\n<E039>\n{[{A}{},\\|{B}{}]}\n<E03A>\n"},
        // Two free types joined by " &".
        {ZED " F ::= a | b ⟪F⟫ &" NL "G ::= c" END, "\n<E039>\nF ::= a | b &\nG ::= c\n<E03A>\n",
         "\n<E039>\nF ::= a | b &\\\\\nG ::= c\\\\\n<E03A>\n",
         "\n<E039>\n{{F}\\|::={}\\h'1u'{a}{}\\||\\|{b}{} &\n{G}\\|::={}\\h'1u'{c}{}}\n<E03A>\n"},
        {ZED " section s" END, "\n<E031>\nsection s\n<E032>\n", "\n<E031>\nsection s\\\\\n<E032>\n", "\n<E031>\n{section\\|s}\n<E032>\n"},
        // Each parent an item of its own.
        {ZED " section t parents s, u" END, "\n<E031>\nsection t parents s, u\n<E032>\n",
         "\n<E031>\nsection t parents s, u\\\\\n<E032>\n",
         "\n<E031>\n{section\\|t\\h'1u'parents\\|{s},\\|{u}}\n<E032>\n"},
        // A named conjecture: its name after the closing, or on the opening
        // line in LaTeX, whose lines but the first and the last end with
        // the line separator's mark-up.
        {NTHM " c [X]" NL "x : X ⊢? x = x" END, "\n<E03C>\n[X] x : X\n <22A2>?  x = x\n<E03D> c\n",
         "\n<E03C><E050>c<E051>\n[X] x : X\\\\\n <22A2>?  x = x\\\\\n<E03D>\n",
         "\n<E03C>\n{[{X}{}]\\h'1u'{{}{x}{}\\|:\\|{X{}}{}}{}\n\\|<22A2>?\\|\\h'1u'{{{{x{}}\\^{={}}}\\^{x{}}}}}\n<E03D> "
         "<E050>c<E051>\n"},
        // ⊢? alone; an unnamed conjecture in LaTeX has a blank for its name.
        {THM " ⊢? p" END, "\n<E03C>\n <22A2>?  p\n<E03D>\n", "\n<E03C><E050> <E051>\n <22A2>?  p\\\\\n<E03D>\n",
         "\n<E03C>\n{\\|<22A2>?\\|\\h'1u'{{p{}}}}\n<E03D>\n"},
        // One template a line; precedence and association for functions
        // only; no line break after the closing but the one that ends the
        // paragraph's line.
        {ZED " function 30 leftassoc ( _ H _ )" NL "relation ( _ R _ )" NL "generic ( Q _ )" END,
         "\n<E039>\nfunction 30 leftassoc (_ H _)\nrelation (_ R _)\ngeneric (Q _)\n<E03A>\n",
         "\n<E039>\nfunction 30 leftassoc (_ H _)\\\\\nrelation (_ R _)\\\\\ngeneric (Q _)\\\\\n<E03A>\n",
         "\n<E039>\n{function\\|30\\|leftassoc\\|(_\\^H\\^_)\n\\h'1u'relation\\|(_\\|R\\|_)\n\\h'1u'generic\\|(Q\\^_)}\n<E03A>\n"},
    };
    inparsed([&](builder &b) {
        templatewords();
        for (const golden &g : rows) {
            std::vector<celltype> defs = paragraphs(g.text, b);
            ASSERT_EQ(defs.size(), 1u) << g.text;
            expectgolden(g, rendered(sputdef, defs[0]));
        }
    });
}

}  // namespace

namespace {

// The laid-out text without marks and spacing: what an item reads as.
std::string unmarked(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '{' || c == '}' || c == ' ' || c == '\n') continue;
        // A frame character, shown by its code.
        if (text.compare(i, 3, "<E0") == 0 && i + 6 < text.size() + 1 && text[i + 5] == '>') {
            i += 5;
            continue;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '|' || text[i + 1] == '^' || text[i + 1] == ',')) {
            i++;
            continue;
        }
        if (text.compare(i, 3, "\\h'") == 0) {
            i = text.find('\'', i + 3);
            continue;
        }
        out += c;
    }
    return out;
}

// The text between the s-th start mark (from 1) and its end mark.
std::string itemtext(const std::string &text, nattype s) {
    size_t at = 0;
    for (nattype n = 0; n < s; n++) at = text.find('{', n == 0 ? 0 : at + 1);
    int depth = 0;
    for (size_t i = at; i < text.size(); i++) {
        if (text[i] == '{') depth++;
        if (text[i] == '}' && --depth == 0) return text.substr(at, i + 1 - at);
    }
    return text.substr(at);
}

// Items shown in a form their context gives them: a declaration written
// together with others, a predicate in a chain or a vertical layout, a box's
// schema text down the page.
bool contextform(celltype zed) {
    if (kindof(zed) == con::schzed) return kindof(doordefval(zed_def(zed))) == con::axidef;
    if (kindof(zed) == con::predzed) {
        unsigned k = kindof(predzed_pred(zed));
        return k == con::relpred || k == con::logpred;
    }
    return kindof(zed) == con::deczed && kindof(doorval(deczed_dec(zed))) == con::vardec;
}

}  // namespace

// In a fixture of each kind (no braces of sets, which the marks' renderings
// share), the start marks number the paragraph's sites, and the s-th item,
// marks and spacing removed, reads as its zed.
TEST(Paragraphs, MarksReadAsTheirZeds) {
    const char *texts[] = {
        SCH GEN " S [X] x : X; y : T" NL "|" NL "x = x ∧ y = y" END,
        AX " f : T" NL "|" NL "f = f" END,
        AX GEN " [X] g : ℙ X" NL "|" NL "g = g" END,
        ZED " [A, B]" END,
        ZED " F ::= a | b ⟪F⟫ &" NL "G ::= c" END,
        ZED " section t parents s, u" END,
        NTHM " c [X]" NL "x : X; S ⊢? x = x ∧ x = x" END,
        THM " ⊢? p" END,
        ZED " function 30 leftassoc ( _ H _ )" NL "relation ( _ R _ )" END,
    };
    inparsed([&](builder &b) {
        templatewords();
        for (const char *text : texts) {
            for (celltype def : paragraphs(text, b)) {
                celltype shape = 0;
                std::string shown = built([&] { return shape = ppdef(def); }, con::setstyle);
                outputstyle = con::setstyle;
                long marks = startmarks(shape);
                outputstyle = con::asciistyle;
                ASSERT_EQ(marks, static_cast<long>(def_max(def))) << shown;
                for (nattype s = 1; s <= def_max(def); s++) {
                    celltype zed = acdef2(def, s, FALSE);
                    ASSERT_NE(zed, bottom) << shown << " site " << s;
                    std::string item = unmarked(itemtext(shown, s));
                    // Names' sites and list nodes are empty items.
                    if (contextform(zed) || item.empty()) continue;
                    std::string alone = unmarked(taken(sputzed(zed, con::setstyle)));
                    // The whole paragraph's item leaves out what stands on
                    // the opening line and after the closing.
                    if (kindof(zed) == con::defzed) {
                        EXPECT_NE(alone.find(item), std::string::npos) << shown;
                        continue;
                    }
                    // An operator named alone shows its places.
                    if (kindof(zed) == con::termzed && kindof(termzed_term(zed)) == con::refterm &&
                        alone == "_" + item + "_")
                        continue;
                    EXPECT_EQ(item, alone) << shown << " site " << s << " " << hp_constext(kindof(zed));
                }
            }
        }
    });
}
