// The character layer of the lexer: lines read through the Unicode layer
// into a buffer that grows as it must, up to three characters pushed back,
// and the two modes: informal text, gathered into an informal-text paragraph
// until formal text begins, and formal text, handed on a character at a time
// until its paragraph or directive line ends.
#include <algorithm>

#include "eject.h"
#include "lexinternal.h"

namespace tarno {

namespace {

// Reads the next line, up to and including its U+2028; false when the
// stream has ended with nothing more.
bool refill(lexstate *s) {
    if (s->ateof) return false;
    s->line.clear();
    s->linepos = 0;
    for (;;) {
        zchartype c = nextzchar(&s->ufp);
        if (c == ZEOF) {
            s->ateof = true;
            break;
        }
        s->line.push_back(c);
        if (c == zc::LINESEP) break;
    }
    if (s->line.empty()) return false;
    s->lineno++;
    return true;
}

zchartype takefromline(lexstate *s) {
    if (s->linepos == s->line.size() && !refill(s)) return ZEOF;
    return s->line[s->linepos++];
}

// What begins formal text when it is met in informal text.
bool opensformal(zchartype c) { return c == ZEOF || isopener(c) || iszdirective(c); }

bool directiveended = false;

// The gathered text as informal-text paragraphs: one, or for a text longer
// than a heap string holds, consecutive ones that hold it all in order.
void informal(std::vector<zchartype> &text) {
    for (size_t at = 0; at < text.size(); at += MAXZSTRING) {
        std::vector<zchartype> part(text.begin() + at, text.begin() + std::min(text.size(), at + MAXZSTRING));
        part.push_back(0);
        celltype def = mkinformaldef();
        setinformaldeftext(def, mkwsym(part.data()));
        parsedefs = mkconslist(def, parsedefs);
    }
    text.clear();
}

void pend(lexstate *s, zchartype c) {
    s->pending[0] = c;
    s->npending = 1;
}

}  // namespace

zchartype nibble() {
    lexstate *s = lexer;
    if (s->npending > 0) return s->pending[0];
    // The token that ended formal text has been taken.
    if (startinformal) {
        s->yytext.clear();
        startinformal = FALSE;
    }
    if (formal) {
        zchartype c = takefromline(s);
        if (c == zc::PARASEP) {
            formal = FALSE;
            startinformal = TRUE;
            if (s->linepos < s->line.size() && s->line[s->linepos] == zc::LINESEP) s->linepos++;
        } else if (c == zc::LINESEP && indirective) {
            // The directive line ends here, whatever is lexed ahead of it.
            formal = FALSE;
            startinformal = TRUE;
            indirective = FALSE;
            directiveended = true;
        }
        pend(s, c);
        return c;
    }
    zchartype c;
    while (!opensformal(c = takefromline(s))) s->yytext.push_back(c);
    if (iszdirective(c)) indirective = TRUE;
    if (!s->yytext.empty()) informal(s->yytext);
    formal = TRUE;
    s->paraline = s->lineno;
    lex_hooks.formalbegins();
    pend(s, c);
    return c;
}

bool takedirectiveend() {
    bool ended = directiveended;
    directiveended = false;
    return ended;
}

void gobble() {
    lexstate *s = lexer;
    if (s->npending == 0) nibble();
    for (int i = 1; i < s->npending; i++) s->pending[i - 1] = s->pending[i];
    s->npending--;
}

void swallow() {
    lexer->yytext.push_back(nibble());
    gobble();
}

void spewup(zchartype c) {
    lexstate *s = lexer;
    if (s->npending == MAXPENDING) eject("spewup: more than three characters pending");
    for (int i = s->npending; i > 0; i--) s->pending[i] = s->pending[i - 1];
    s->pending[0] = c;
    s->npending++;
}

}  // namespace tarno
