// The typesetting tests over syntax parsed from Z text: the heap of the
// page tests with the parser's roots started and a few operator templates
// in force, and phrases parsed, put in a paragraph and numbered as the
// checker numbers it.  The parser resolves no reference: a case that needs
// a declaration builds it with the fixture builder instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "phrases.h"
#include "sitesched.h"
#include "zpage.h"

namespace zpage {

// The operators the tables use: + and * (functions of precedence 3 and
// 4, left-associative), ⊕ (right-associative, 3), the product × (right-associative, as the parser flattens it), ℙ, = > < ≤ ⊆
// (relations) and the sequence brackets ⟨ ,, ⟩.
inline void operators() {
    parsetest::infix(U"_ + _", 3);
    parsetest::infix(U"_ * _", 4);
    parsetest::infix(U"_ ⊕ _", 3, FALSEBOOLE);
    parsetest::infix(U"_ × _", 8, FALSEBOOLE);
    parsetest::infix(U"ℙ _", 0, TRUEBOOLE, GENCAT);
    parsetest::infix(U"_ = _", 0, TRUEBOOLE, RELCAT);
    parsetest::infix(U"_ > _", 0, TRUEBOOLE, RELCAT);
    parsetest::infix(U"_ < _", 0, TRUEBOOLE, RELCAT);
    parsetest::infix(U"_ ≤ _", 0, TRUEBOOLE, RELCAT);
    parsetest::infix(U"_ ⊆ _", 0, TRUEBOOLE, RELCAT);
    parsetest::infix(U"⟨ ,, ⟩", 0, TRUEBOOLE, FUNCAT);
}

// Renderings of the symbols the tables print, in the three maps: the
// troff map, the troff mark-up map and a LaTeX mark-up map of its own.
inline void symbolmaps() {
    struct row {
        zchartype c;
        const char *troff, *markup, *latex;
    } rows[] = {
        {0x2227, "\\(AN", "and", "\\land"}, {0x2228, "\\(OR", "or", "\\lor"},
        {0x21D2, "\\(rA", "=>", "\\implies"}, {0x00AC, "\\(no", "not", "\\lnot"},
        {0x2200, "\\(fa", "forall", "\\forall"}, {0x2203, "\\(te", "exists", "\\exists"},
        {0x00D7, "\\(mu", "cross", "\\cross"}, {0x2119, "\\(PS", "power", "\\power"},
        {0x27EA, "\\(lL", "<<", "\\ldata"}, {0x27EB, "\\(rR", ">>", "\\rdata"},
        {0xE028, "\\h'4n'", "  ", "\\t1"}, {0xE03B, "\\(ML", "---", "\\where"},
        {0xE049, "\\*[Cs]", "", ""}, {0xE048, "\\*[Ce]", "", ""}, {0x2264, "\\(<=", "<=", "\\leq"},
        {0x2295, "\\(ci+", "oplus", "\\oplus"}, {0x3BB, "\\(*l", "lambda", "\\lambda"},
        {0x3BC, "\\(*m", "mu", "\\mu"}, {0x3B8, "\\(*h", "theta", "\\theta"},
        {0x27E8, "\\(la", "<", "\\langle"}, {0x27E9, "\\(ra", ">", "\\rangle"},
        {0x2286, "\\(ib", "subseteq", "\\subseteq"},
    };
    larararorupmapping = testmap({{0xE022, " "}, {0xE023, " "}, {0xE024, " "}, {0xE025, ""}, {0xE027, ""},
                                  {0xE026, ""}, {0xE029, ""}, {0xE02A, ""}, {0x2198, "_{"}, {0x2196, "}"},
                                  {0x2208, "\\in"}, {0x2115, "\\nat"}, {0x2981, "@"}, {0x2212, "-"},
                                  {0x2028, "\\\\"}});
    for (const row &r : rows) {
        mkmap(troffmapping, r.c, r.troff);
        mkmap(troffmarkupmapping, r.c, r.markup);
        mkmap(larararorupmapping, r.c, r.latex);
    }
}

// Runs fn as inpage does, with the parser's roots, the symbols' renderings
// and, unless a document brings its own, the operators.
inline void startparsedheap(zsupport::builder &b, bool withoperators = true) {
    startpageheap(b);
    parsedefroots(INIT);
    tokscopesroots(INIT);
    if (withoperators) operators();
    symbolmaps();
}

inline void inparsed(const std::function<void(zsupport::builder &)> &fn, bool withoperators = true) {
    testsupport::expectinchild([&] {
        zsupport::builder b;
        startparsedheap(b, withoperators);
        fn(b);
    });
}

// The three renderings of the golden tables: the plain style in troff and
// in LaTeX mark-up, and the troff style with its marks shown.
struct renderings {
    std::string troff, latex, set;
};

// What a sput function gives for x in the three.
template <typename Sput>
renderings rendered(Sput sputfn, celltype x) {
    renderings r;
    r.troff = taken(sputfn(x, con::asciistyle));
    // The format table keeps the rendering a text had when first met: it
    // starts anew when the mark-up changes, as a new run would.
    initfmtroots();
    markup = "latex";
    r.latex = taken(sputfn(x, con::asciistyle));
    initfmtroots();
    markup = "groff";
    r.set = taken(sputfn(x, con::setstyle));
    return r;
}

// A row of a golden table: the text parsed, the three renderings ("=" for
// the LaTeX one: as the troff mark-up one).
struct golden {
    const char *text;
    const char *troff, *latex, *set;
};

// The text as a C string literal, for a failure's message.
inline std::string quoted(const std::string &s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

inline void expectgolden(const golden &g, const renderings &r) {
    SCOPED_TRACE(quoted(r.troff) + ", " + quoted(r.latex) + ", " + quoted(r.set));
    EXPECT_EQ(r.troff, g.troff) << g.text;
    EXPECT_EQ(r.latex, std::string(g.latex) == "=" ? g.troff : g.latex) << g.text;
    EXPECT_EQ(r.set, g.set) << g.text;
}

// The phrase of the start token parsed from the UTF-8 text, in its own
// paragraph numbered in the builder's section; edit, when given, changes
// the phrase before it is numbered (for forms no phrase is written in).
inline celltype parsed(nattype start, const std::string &text, zsupport::builder &b,
                       const std::function<void(celltype)> &edit = {}) {
    parsetest::parsed p = parsetest::parse(start, text);
    EXPECT_EQ(p.keys, "") << text;
    if (p.def == bottom) {
        ADD_FAILURE() << "no paragraph from " << text;
        return bottom;
    }
    celltype cell = parsetest::phrasecell(p.def, start);
    if (edit) edit(cell);
    ptdef(p.def, b.doc);
    return cell;
}

inline celltype predof(const std::string &text, zsupport::builder &b, const std::function<void(celltype)> &edit = {}) {
    return parsed(tok::PREDSTART, text, b, edit);
}
// A term, parsed as the element of a membership: a paragraph of a term
// alone is not numbered.
inline celltype termof(const std::string &text, zsupport::builder &b, const std::function<void(celltype)> &edit = {}) {
    celltype pred = predof("(" + text + ") ∈ X", b, [&](celltype p) {
        if (edit) edit(relpred_term(p));
    });
    return pred == bottom ? bottom : relpred_term(pred);
}
inline celltype schof(const std::string &text, zsupport::builder &b) { return parsed(tok::STXTSTART, text, b); }

// ---------------------------------------------------------------- marks and sites
// The walk of the numbering from a node: its sites in order, and the nodes
// of the families it holds (terms, predicates and schema texts unless
// told), each walked as itself.
struct collector {
    std::vector<unsigned> families{fam::term, fam::pred, fam::sch};
    std::vector<nattype> sites;
    std::vector<celltype> items;
    void entering(const step &) {}
    int visit(std::vector<step> &steps, size_t, size_t j) {
        const step &s = steps[j];
        if (s.kind == SK_SITE || s.kind == SK_ALIAS) sites.push_back(sitevalue(s));
        if (s.kind == SK_PART && s.role == PM_NODE && s.node != 0 && s.node != bottom) {
            unsigned f = familyof[kindof(contentcell(s.node))];
            if (std::find(families.begin(), families.end(), f) != families.end()) items.push_back(s.node);
        }
        return WALK_ON;
    }
};

inline collector walked(celltype node, std::vector<unsigned> families = {fam::term, fam::pred, fam::sch}) {
    collector c;
    c.families = std::move(families);
    std::unordered_set<celltype> chained;
    schedctx ctx{"pt", &chained};
    traverse(node, PM_NODE, c, ctx);
    return c;
}

// The start marks of the shape, or -1 when its marks do not nest.
inline long startmarks(celltype shape) {
    long starts = 0, depth = 0;
    for (listtype l = emptysels(shape); l != nil; l = conslist_tail(l)) {
        if (conslist_head(l) == startmark()) {
            starts++;
            depth++;
        } else if (--depth < 0) {
            return -1;
        }
    }
    return depth == 0 ? starts : -1;
}

}  // namespace zpage
