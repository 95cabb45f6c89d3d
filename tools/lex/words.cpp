// Words and strokes: runs of letters and digits or of symbols joined by '_'
// or the script arrows (in the program language a run of symbols is cut
// after the keyword it begins with), the strokes after them, the numbered
// stroke that a word written x↘2↖ ends with, and the balance of the script
// arrows in a word or in the words of an operator template.  Words are
// interned in the symbol table; texts too long for a heap string are cut to
// its limit with a report.
#include "eject.h"
#include "list.h"
#include "lexinternal.h"

namespace tarno {

const zchartype *fitzstring(std::vector<zchartype> &text) {
    if (text.size() > MAXZSTRING) {
        lexerror("S_TOOLONG");
        text.resize(MAXZSTRING);
    }
    text.push_back(0);
    return text.data();
}

namespace {

void lexalphastr() {
    lexstate *s = lexer;
    bool upper = s->language == FWLEX;
    for (zchartype c = nibble(); lexalnum(c); c = nibble()) {
        if (upper && c >= 'a' && c <= 'z') c -= 'a' - 'A';
        s->yytext.push_back(c);
        gobble();
    }
}

void lexsymbolstr() {
    while (lexsymbol(nibble())) swallow();
}

// Whether the text is a keyword of the program language.
bool programkeyword(std::vector<zchartype> text) {
    text.push_back(0);
    nattype t = wordtok(findword(text.data()), FWLEX);
    return t != 0 && t != tok::NAME;
}

// In the program language symbols are delimiters, as in Ada: a run of them
// that begins with a keyword gives the longest keyword it begins with (the
// symbol keywords have one or two characters), so that "<>," is "<>" and
// ",", and ":=-" is ":=" and "-".  False, with the run's first symbol
// taken, when the run begins with no keyword: it is one word, as in the
// other languages.
bool lexdelimiter() {
    lexstate *s = lexer;
    swallow();
    if (lexsymbol(nibble())) {
        swallow();
        if (programkeyword(s->yytext)) return true;
        spewup(s->yytext.back());
        s->yytext.pop_back();
    }
    return programkeyword(s->yytext);
}

// The word of the text, interned, with the decorations.
tqnode word(std::vector<zchartype> &text, celltype decors) {
    celltype name = mklitname(yylookup(fitzstring(text)), decors);
    text.pop_back();
    return {tok::WORD, name};
}

// The value of a decimal digit.
nattype digitvalue(zchartype c) { return static_cast<nattype>(zdigitvalue(c)[0] - '0'); }

bool takesstroke(zchartype c) {
    if (c == '?' || c == zc::SUBOPEN) return true;
    // In the program language '!' and the quote are tokens of their own.
    return lexer->language != FWLEX && (c == '!' || c == '\'');
}

// One stroke, or 0 when U+2198 does not begin a numbered stroke (the
// characters read are pushed back).
celltype lexstroke() {
    zchartype c = nibble();
    gobble();
    switch (c) {
    case '?': return mkindecor();
    case '!': return mkoutdecor();
    case '\'': return mknextdecor();
    case zc::SUBOPEN: {
        zchartype d = nibble();
        if (!lexdecimal(d)) {
            spewup(zc::SUBOPEN);
            return 0;
        }
        gobble();
        if (nibble() != zc::SUBCLOSE) {
            spewup(d);
            spewup(zc::SUBOPEN);
            return 0;
        }
        gobble();
        return mknatdecor(digitvalue(d));
    }
    default:
        eject("Unexpected character in lexstroke");
    }
}

}  // namespace

tqnode lexdecorword() {
    lexstate *s = lexer;
    std::vector<zchartype> &text = s->yytext;
    bool joined = true;   // a part may follow
    // A script closed before a separator ends the word, as the word before
    // a separator ends without one: x↘1↖, y is the name x↘1↖, a comma and y.
    bool closed = false;
    auto separator = [](zchartype c) { return c == ',' || c == ';' || c == ':'; };
    for (;;) {
        zchartype c = nibble();
        if (c == '_' || isscriptarrow(c)) {
            swallow();
            joined = true;
            closed = c == zc::SUBCLOSE || c == zc::SUPCLOSE;
        } else if (joined && lexalnum(c)) {
            lexalphastr();
            joined = closed = false;
        } else if (joined && lexsymbol(c) && !(closed && separator(c))) {
            if (s->language == FWLEX && text.empty() && lexdelimiter()) return word(text, nil);
            lexsymbolstr();
            joined = closed = false;
        } else {
            break;
        }
    }
    if (text.empty()) return {0, 0};
    // The strokes in the order written, as every reader of a name's
    // decorations takes them (the first one first, the last one last).
    listbuilder written;
    bool strokes = false;
    while (takesstroke(nibble())) {
        celltype d = lexstroke();
        if (d == 0) break;
        written.add(d);
        strokes = true;
    }
    celltype decors = written.finish(nil);
    size_t n = text.size();
    if (!strokes && n > 2 && text[n - 3] == zc::SUBOPEN && lexdecimal(text[n - 2]) &&
        text[n - 1] == zc::SUBCLOSE) {
        decors = mkconslist(mknatdecor(digitvalue(text[n - 2])), nil);
        text.resize(n - 3);
        if (text.empty()) return {tok::STROKE, conslist_head(decors)};
    }
    return word(text, decors);
}

// ---------------------------------------------------------------- script balance
namespace {

struct balance {
    std::vector<zchartype> stack;
    void take(zchartype c) {
        if (c == zc::SUPOPEN || c == zc::SUBOPEN) {
            stack.push_back(c);
        } else if (c == zc::SUPCLOSE) {
            close(zc::SUPOPEN, "S_UNSWARROW", "S_MISSWARROW");
        } else if (c == zc::SUBCLOSE) {
            close(zc::SUBOPEN, "S_UNNWARROW", "S_MISNWARROW");
        }
    }
    void close(zchartype open, const char *unopened, const char *mismatched) {
        if (stack.empty()) {
            lexerror(unopened);
            return;
        }
        if (stack.back() != open) lexerror(mismatched);
        stack.pop_back();
    }
    void takeword(celltype word) {
        for (const zchartype *z = wsymtext(word_wsym(word)); *z != 0; z++) take(*z);
    }
    void end() {
        if (!stack.empty()) lexerror("S_MISSCRIPTS");
    }
};

}  // namespace

void checkbalancedname(celltype name) {
    balance b;
    b.takeword(litname_word(name));
    b.end();
}

void checkbalancedop(celltype fix) {
    balance b;
    for (celltype l = fix_temp(fix); l != nil; l = conslist_tail(l)) {
        celltype word = pair_right(conslist_head(l));
        if (word != bottom) b.takeword(word);
    }
    b.end();
}

}  // namespace tarno
