/*
 * Runs the parser over text held in memory. parsein pushes a lexer state with a start token, calls
 * yyparse once, picks the phrase's paragraph off the queue and gathers the report keys before
 * popping the state. parse and parsetactic choose the language, and phrase dumps the cell that
 * phrasecell selects for each start token. readdocument calls yyparse repeatedly through a lexer
 * that records each call's tokens, collects the new paragraphs oldest first, and puts operator and
 * template tokens in force between calls. kinds, dumpdefs, expectparts and expectdocrow check what
 * it read.
 */
#include "phrases.h"

#include <cstdio>
#include <deque>

#include <gtest/gtest.h>

#include "actions.h"

namespace parsetest {

namespace {

// A lexer that forgets the reports of the paragraph after every token.
nattype forgetfullex() {
    nattype t = yylex();
    // Clearing syntaxerrs after every token keeps a report from flawing the paragraph, which lets
    // keepflawed tests inspect it.
    lexer->syntaxerrs = FALSE;
    return t;
}

parsed parsein(nattype start, const std::string &text, unsigned language, bool keepflawed) {
    // A deque's push_back leaves earlier elements in place, so the buffers that open streams read
    // from stay valid.
    static std::deque<std::string> kept;   // the streams read from them live as long as the child
    kept.push_back(text);
    std::string &bytes = kept.back();
    // Empty text is read from /dev/null instead of from a zero-size memory stream.
    FILE *fp = bytes.empty() ? fopen("/dev/null", "r") : fmemopen(bytes.data(), bytes.size(), "r");
    yyreports.clear();
    parsedefs = nil;
    pushlexstate("test", fp, start);
    initst();
    lexer->language = language;
    if (keepflawed) grammarlexer = forgetfullex;
    parsed out;
    out.result = yyparse();
    // Restored right after the parse so later parses do not inherit the forgetful lexer.
    grammarlexer = yylex;
    // The phrase's own paragraph; reports come with paragraphs of their own.
    out.def = bottom;
    // Takes the first cell on the queue list that is neither a yydef nor an errordef.
    for (celltype l = parsedefs; l != nil && out.def == bottom; l = conslist_tail(l)) {
        unsigned k = kindof(doordefval(conslist_head(l)));
        if (k != con::yydef && k != con::errordef) out.def = conslist_head(l);
    }
    for (const auto &r : yyreports) out.keys += (out.keys.empty() ? "" : " ") + r.key;
    poplexstate();
    return out;
}

}  // namespace

parsed parse(nattype start, const std::string &text) { return parsein(start, text, ZEDLEX, false); }

parsed parsetactic(const std::string &text, bool keepflawed) {
    return parsein(tok::TACSTART, text, TACLEX, keepflawed);
}

celltype phrasecell(celltype def, nattype start) {
    switch (start) {
    case tok::PREDSTART: return textsch_pred(axidef_sch(def));
    case tok::STXTSTART: return axidef_sch(def);
    case tok::DECSTART: case tok::DECLSSTART: {
        celltype sch = axidef_sch(def);
        // Declarations come from a textsch's decls. Any other schema is returned as it is.
        return kindof(sch) == con::textsch ? textsch_decls(sch) : sch;
    }
    case tok::TERMSTART: case tok::TERMSSTART: return termdef_term(def);
    default: return jumpdef_term(def);
    }
}

std::string phrase(nattype start, const std::string &text) {
    parsed p = parse(start, text);
    if (p.def == bottom) return "";
    return zsupport::dump(phrasecell(p.def, start));
}

namespace {

std::vector<nattype> *watched = nullptr;

// Records every token into whichever call vector readdocument last pointed watched at.
nattype watchedlex() {
    nattype t = yylex();
    watched->push_back(t);
    return t;
}

// What the checker does with a paragraph's tokens, done here before the
// next paragraph is lexed.
void inforcefrom(celltype def) {
    switch (kindof(doordefval(def))) {
    case con::operdef: yynewtoken(operdef_token(def)); break;
    case con::fixdef:
        yynewfixs(fixdef_fixs(def));
        for (celltype l = fixdef_fixs(def); l != nil; l = conslist_tail(l)) yynewtokens(fix_toks(conslist_head(l)));
        break;
    default: break;
    }
}

}  // namespace

document readdocument(const std::string &text, const std::function<void()> &inside) {
    static std::deque<std::string> kept;
    kept.push_back(text);
    std::string &bytes = kept.back();
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    yyreports.clear();
    parsedefs = nil;
    pushlexstate("test", fp, tok::DOCSTART);
    initst();
    document d;
    grammarlexer = watchedlex;
    for (;;) {
        celltype before = parsedefs;
        d.calls.emplace_back();
        // Set after emplace_back, because growing calls may move the earlier vectors and leave an
        // older pointer dangling.
        watched = &d.calls.back();
        d.results.push_back(yyparse());
        std::vector<celltype> fresh;
        // The queue has its newest cell at the head. Inserting each cell at the front reverses
        // that, so the head-first list c, b, a above before becomes a, b, c.
        for (celltype l = parsedefs; l != before; l = conslist_tail(l)) fresh.insert(fresh.begin(), conslist_head(l));
        for (celltype def : fresh) {
            // Putting the tokens in force before the next yyparse lets later paragraphs lex the
            // new operators.
            inforcefrom(def);
            d.defs.push_back(def);
        }
        const std::vector<nattype> &read = d.calls.back();
        // A call that read no tokens, or whose last token was ENDINPUT, ends the document.
        // Otherwise another call follows.
        if (read.empty() || read.back() == tok::ENDINPUT) break;
    }
    grammarlexer = yylex;
    for (const auto &r : yyreports) d.keys += (d.keys.empty() ? "" : " ") + r.key;
    // Runs while the lexer state is still pushed, so inside can inspect state that poplexstate
    // would drop.
    if (inside) inside();
    poplexstate();
    return d;
}

std::string dumpdefs(const document &d) {
    std::string all;
    for (celltype def : d.defs) all += zsupport::dump(doordefval(def)) + "\n";
    return all;
}

void expectparts(const std::string &all, const std::vector<const char *> &parts, const std::string &context) {
    size_t at = 0;
    for (const char *part : parts) {
        // Each search starts at the previous match, not after it, so two equal parts can match the
        // same place. A part that is not found leaves the position unchanged.
        size_t f = all.find(part, at);
        EXPECT_NE(f, std::string::npos) << context << "\n" << part << "\n" << all;
        if (f != std::string::npos) at = f;
    }
}

void expectdocrow(const docrow &r) {
    document d = readdocument(r.doc);
    EXPECT_EQ(kinds(d), r.kinds) << r.doc;
    EXPECT_EQ(d.keys, r.keys) << r.doc;
    expectparts(dumpdefs(d), r.parts, r.doc);
}

std::string kinds(const document &d) {
    std::string out;
    for (celltype def : d.defs) {
        unsigned k = kindof(doordefval(def));
        // Informal text and report paragraphs are left out of the list.
        if (k == con::informaldef || k == con::yydef || k == con::errordef) continue;
        out += (out.empty() ? "" : " ") + std::string(hp_constext(k));
    }
    return out;
}

}  // namespace parsetest
