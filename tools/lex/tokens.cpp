// Token recognition: the character that begins a token decides what it is
// (an opener, a directive, a bracket, a stroke, a string, a numeral, a
// character literal or a word), and the reader of strings.
// Every token consumes at least one character, so lexing always advances;
// a character that begins no token is consumed with the report S_BADCHAR.
#include "lexinternal.h"

namespace tarno {

namespace {

tqnode simple(nattype tok) {
    gobble();
    return {tok, 0};
}

tqnode stroke(celltype decor) {
    gobble();
    return {tok::STROKE, decor};
}

nattype directivetoken(zchartype c) {
    switch (c) {
    case zc::ABBREV: return tok::ABBREV;
    case zc::FILEDIR: return tok::FILE;
    case zc::INDEXDIR: return tok::INDEX;
    case zc::JUMP: return tok::JUMP;
    case zc::KNOB: return tok::KNOB;
    case zc::LINEDIR: return tok::LINE;
    case zc::OPERATOR: return tok::OPERATOR;
    case zc::QUIET: return tok::QUIET;
    case zc::RECKLESS: return tok::RECKLESS;
    case zc::ROOTPATH: return tok::ROOTPATH;
    case zc::TAME: return tok::TAME;
    default: return 0;
    }
}

// An axiomatic or schema box, generic when U+2550 follows.
tqnode box(nattype plain, nattype generic) {
    gobble();
    if (nibble() != zc::GENMARK) return {plain, 0};
    gobble();
    return {generic, 0};
}

tqnode opener(nattype tok, unsigned language) {
    lexer->language = language;
    return simple(tok);
}

// A quote of program text.  After a name or a closing bracket it is the
// attribute mark (A'FIRST, T'(1, 2)); elsewhere a quote, a graphic
// character and a quote are a character literal, which the grammar reads
// where a numeral may stand: ANUMERAL with the character's code.  A quote
// that begins no literal is the mark.
tqnode quote() {
    gobble();
    if (lexer->afterprimary) return {'\'', 0};
    zchartype c = nibble();
    if (c < 0x20 || c > 0x7E) return {'\'', 0};
    gobble();
    if (nibble() != '\'') {
        spewup(c);
        return {'\'', 0};
    }
    gobble();
    return {tok::ANUMERAL, mkcharaexp(c)};
}

}  // namespace

tqnode lextok() {
    lexstate *s = lexer;
    for (;;) {
        s->yytext.clear();
        while (nibble() == ' ') gobble();
        zchartype c = nibble();
        if (c == ZEOF) return {tok::ENDINPUT, 0};
        if (lexdecimal(c)) return s->language == FWLEX ? alexnum() : lexuniv();
        if (lexalnum(c)) return lexdecorword();
        if (nattype d = directivetoken(c)) return simple(d);
        switch (c) {
        case zc::LINESEP: {
            gobble();
            tqnode t = {tok::NL, 0};
            t.direnl = takedirectiveend();
            return t;
        }
        case zc::PARASEP: s->language = ZEDLEX; return simple(tok::END);
        case zc::AXBOX: return box(tok::AX, tok::GENAX);
        case zc::SCHBOX: return box(tok::SCH, tok::GENSCH);
        case zc::ZEDBOX: return simple(tok::ZED);
        case zc::THM: return simple(tok::THEOREM);
        case zc::NAMEDTHM: return simple(tok::NAMEDTHEOREM);
        case zc::EXPAND: return opener(tok::EXPAND, FWLEX);
        case zc::REFINE: return opener(tok::REFINE, FWLEX);
        case zc::UNIT: return opener(tok::UNIT, FWLEX);
        case zc::TACTIC: return opener(tok::TACTIC, TACLEX);
        case zc::WEB: return simple(tok::WEBSTMT);
        case zc::LDATA: return simple(tok::LDATA);
        case zc::RDATA: return simple(tok::RDATA);
        case zc::LBIND: return simple(tok::LBINDBRA);
        case zc::RBIND: return simple(tok::RBINDBRA);
        case '(': case ')': case '[': case ']': case '{': case '}': return simple(c);
        case '"': return lexstr();
        // In the program language a quote is a character literal or the
        // attribute mark, and '!' a character of its own, never strokes.
        case '\'': return s->language == FWLEX ? quote() : stroke(mknextdecor());
        case '?': return stroke(mkindecor());
        case '!': return s->language == ZEDLEX ? stroke(mkoutdecor()) : simple('!');
        default: break;
        }
        tqnode w = lexdecorword();
        if (w.tok != 0) return w;
        // Nothing was taken: a character that begins no token.
        lexerror("S_BADCHAR");
        gobble();
    }
}

// ---------------------------------------------------------------- strings
tqnode lexstr() {
    lexstate *s = lexer;
    gobble();
    for (;;) {
        zchartype c = nibble();
        // An unclosed string ends with its paragraph or directive line.
        if (c == ZEOF || (!formal && (c == zc::PARASEP || c == zc::LINESEP))) break;
        gobble();
        if (c == '"') break;
        if (c == '\\') {
            c = nibble();
            if (c == ZEOF) break;
            gobble();
        }
        s->yytext.push_back(c);
    }
    return {tok::STRING, mkwsym(fitzstring(s->yytext))};
}

}  // namespace tarno
