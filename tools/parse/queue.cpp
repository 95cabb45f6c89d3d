// The token queue and the rewriting of tokens by their context, the
// parser's side of the lexer: each token is queued as soon as it is lexed, a
// word replaced by its token in the lexicon of its language; at the head of
// the queue commas that begin a declaration, brackets that open a schema
// text, the newlines of Z text and of directive lines and the slot numerals
// of expand and refine paragraphs are rewritten by looking at the tokens
// after them.  The scans look only as far as the paragraph or directive line
// they are in, and a comma settled by a scan passes its verdict on to the
// commas of the same list, so that a list of n names costs time linear in n.
//
// Every token the lexer makes passes through here, so the lexer's hooks are
// installed here, as the program starts: its reports are the parser's
// reports, and its start of formal text ends the paragraph's error unless
// the parser is recovering.
#include <cstdarg>

#include "parse.h"
#include "univ.h"

namespace tarno {

namespace {

void lexerreport(const char *key) { yyerror(key); }

[[maybe_unused]] const bool hooked = (lex_hooks = {lexerreport, syntaxerrrecovery}, true);

// The token i places behind the head (0: the head), lexed as needed.
tqnode &at(size_t i) {
    std::deque<tqnode> &q = lexer->queue;
    while (q.size() <= i) {
        tqnode t = lextok();
        t.lang = lexer->language;
        if (t.tok == tok::WORD) t.tok = nametok(t.val, t.lang);
        lexer->afterprimary = t.tok == tok::NAME || t.tok == tok::TYPEMARK || t.tok == tok::PROCNAME ||
                              t.tok == tok::FUNCNAME || t.tok == ')';
        q.push_back(t);
    }
    return q[i];
}

bool isopclass(nattype t) { return t >= tok::I && t <= tok::SREP; }

// The end of the paragraph or directive line, or of the input.
bool endsscan(const tqnode &t) { return t.tok == tok::ENDINPUT || t.tok == tok::END || t.direnl; }

bool isnewline(const tqnode &t) { return t.tok == tok::NL && !t.direnl; }

size_t skipnewlines(size_t k) {
    while (isnewline(at(k))) k++;
    return k;
}

// A name of a declaration list: a plain name or a name joker.
bool isdeclname(nattype t) { return t == tok::NAME || t == tok::JOKNAME; }

// The tokens that stand for whole declarations; no expression list holds
// one, so a comma before one separates bindings.
bool isdeclaration(nattype t) {
    return t == tok::JOKDECL || t == tok::JOKDECLS || t == tok::WILDDECL || t == tok::WILDDECLS;
}

// Whether the comma at the head begins a list of declared names: after
// each name of the list, ':' or DEFEQ makes it DECLCOMMA, anything else a
// plain comma.  A later comma of the list met where a name could begin
// afresh has the same verdict, and gets it.  A comma before a declaration
// joker or wildcard is DECLCOMMA.
nattype commaverdict() {
    if (nattype v = at(0).verdict) return v;
    if (isdeclaration(at(skipnewlines(1)).tok)) return tok::DECLCOMMA;
    std::vector<size_t> sharing;
    nattype prev = ',';
    nattype verdict = ',';
    for (size_t k = 1;;) {
        k = skipnewlines(k);
        for (bool first = true;; first = false, k++) {
            nattype t = at(k).tok;
            bool fits = ((isopclass(t) || isdeclname(t)) && (prev == ',' || prev == '_' || isdeclname(prev))) ||
                        ((t == '_' || isdeclname(t)) && isopclass(prev)) || (t == '_' && first);
            if (!fits) break;
            prev = t;
        }
        k = skipnewlines(k);
        tqnode &t = at(k);
        if (t.tok == ':' || t.tok == tok::DEFEQ) {
            verdict = tok::DECLCOMMA;
            break;
        }
        if (t.tok != ',') break;
        if (!isopclass(prev)) {
            if (t.verdict != 0) {
                verdict = t.verdict;
                break;
            }
            sharing.push_back(k);
        }
        k++;
    }
    for (size_t k : sharing) at(k).verdict = verdict;
    return verdict;
}

// Whether the bracket at the head opens a schema text: a declaration or
// schema-text marker at its own nesting depth, outside braces, before the
// matching ']'.
nattype bracketverdict() {
    size_t depth = 0, braces = 0;
    for (size_t k = 1;; k++) {
        const tqnode &t = at(k);
        if (endsscan(t)) return '[';
        switch (t.tok) {
        case '[': depth++; break;
        case ']':
            if (depth == 0) return '[';
            depth--;
            break;
        case '{': braces++; break;
        case '}':
            if (braces > 0) braces--;
            break;
        case ';': case ':': case tok::DEFEQ: case '|': case tok::JOKSTXT: case tok::JOKDECLS:
        case tok::WILDSTXT: case tok::WILDDECL: case tok::WILDDECLS:
            if (depth == 0 && braces == 0) return tok::STXTBRA;
            break;
        default: break;
        }
    }
}

// The tokens after which, and before which, a newline of Z text is dropped.
struct newlinelists {
    bool after[tok::LASTNAMED + 1] = {};
    bool before[tok::LASTNAMED + 1] = {};
    newlinelists() {
        using namespace tok;
        for (nattype t : {nattype('&'), nattype('('), nattype(','), nattype('.'), nattype('/'), nattype(':'),
                          nattype(';'), nattype('['), nattype('_'), nattype('{'), nattype('|'), I, PRE, L, EL,
                          ERE, SRE, tok::IP, PREP, LP, ELP, EREP, SREP, AX, GENAX, SCH, THEOREM, TACTIC, RELATION,
                          FUNCTION, GENERIC, LEFTASSOC, RIGHTASSOC, COMMACOMMA, SECTION, PARENTS, DEFEQ,
                          FREEEQ, TURNSTILE, DAGGER, FORALL, EXISTS, LDATA, LBINDBRA, LAMBDA, MU, LET, THETA,
                          IF, THEN, MEM, BARBAR, AND, NOT, OR, XOR, SPOT, IFF, IMPLIES, ELSE, ZOV, SCHCOMP,
                          SCHPIPE, SCHHIDE, SCHPROJ, ZPRE, ZPOST})
            after[t] = true;
        // A newline at the very end of a phrase or file goes too.
        for (nattype t : {tok::ENDINPUT, nattype('&'), nattype(')'), nattype(','), nattype('.'), nattype('/'), nattype(':'),
                          nattype(';'), nattype(']'), nattype('|'), nattype('}'), I, POST, EL, ES, SS, ER, SR,
                          ERE, SRE, tok::IP, POSTP, ELP, ERP, SRP, EREP, SREP, END, LEFTASSOC, RIGHTASSOC,
                          COMMACOMMA, PARENTS, DEFEQ, FREEEQ, TURNSTILE, DAGGER, LDATA, RDATA, RBINDBRA, THEN,
                          MEM, BARBAR, AND, OR, XOR, SPOT, IFF, IMPLIES, ELSE, ZOV, SCHCOMP, SCHPIPE, SCHHIDE,
                          SCHPROJ})
            before[t] = true;
    }
    bool dropsafter(nattype t) const { return t <= tok::LASTNAMED && after[t]; }
    bool dropsbefore(nattype t) const { return t <= tok::LASTNAMED && before[t]; }
};
const newlinelists newlines;

// A slot numeral after EXPAND or REFINE: the slot's token in its place
// once the grammar has recorded one.
void rewriteslot(tqnode &head) {
    tqnode &num = at(1);
    if (num.tok != tok::ANUMERAL) return;
    celltype v = num.val;
    if (kindof(v) != con::dnumaexp || dnumaexp_frac(v) != bottom || dnumaexp_expo(v) != bottom) {
        yyerror("S_BADSLOTFMT");
        findslot(mknatbox(badslotnum--));
        return;
    }
    celltype slot = findslot(mknatbox(dnumaexp_nat(v)));
    if (slot_tok(slot) == bottom) return;
    head.val = bottom;
    num.tok = natbox_val(slot_tok(slot));
    num.val = slot;
}

}  // namespace

nattype nibbletok() {
    for (;;) {
        tqnode &h = at(0);
        if (h.rewritten) return h.tok;
        h.rewritten = true;
        bool z = h.lang == ZEDLEX;
        switch (h.tok) {
        case tok::NAME:
            if (prevtok != tok::OPERATOR) checkbalancedname(h.val);
            break;
        case tok::ZED:
            if (at(1).tok == tok::SECTION) yyclearfixs();
            break;
        case tok::EXPAND: case tok::REFINE: rewriteslot(h); break;
        case ',':
            if (z) {
                nattype v = commaverdict();
                at(0).tok = v;
                prevtok = ',';
                return v;
            }
            break;
        case '[':
            if (z) {
                nattype v = bracketverdict();
                at(0).tok = v;
                prevtok = '[';
                return v;
            }
            break;
        case tok::NL:
            if (h.direnl) {
                indirective = FALSE;
                h.tok = tok::DIREND;
                break;
            }
            if (!z || newlines.dropsafter(prevtok) || newlines.dropsbefore(at(1).tok)) {
                lexer->queue.pop_front();
                continue;
            }
            break;
        default: break;
        }
        nattype t = at(0).tok;
        prevtok = t;
        return t;
    }
}

nattype lexahead(size_t n) {
    TARNO_ASSERT(n >= 1);
    tqnode &t = at(n - 1);
    yylval = t.val;
    return t.tok;
}

nattype yylex() {
    nattype t = nibbletok();
    tqnode h = lexer->queue.front();
    lexer->queue.pop_front();
    yylval = h.val;
    yylanguage = h.lang;
    if (dlopt) tracetoken(fpdebug, t, h.val, h.lang);
    return t;
}

void skiptonl() {
    for (;;) {
        tqnode &h = at(0);
        if (h.tok == tok::ENDINPUT) return;
        bool newline = h.tok == tok::NL || h.tok == tok::DIREND;
        if (h.direnl) indirective = FALSE;
        lexer->queue.pop_front();
        if (newline) return;
    }
}

void tracetoken(void (*out)(const char *format, ...), nattype t, celltype val, unsigned language) {
    switch (t) {
    case tok::NAME: {
        char *text = sprintzchars(wsymtext(word_wsym(litname_word(val))));
        const char *lang = language == FWLEX ? "fw" : language == TACLEX ? "tac" : "zed";
        out("In yylex(), NAME %s lang=%s\n", text, lang);
        myfree(text);
        return;
    }
    case tok::UNIVERSAL:
        // The exact value: an integer as "%ld" writes it, of any length.
        out("In yylex(), UNIVERSAL %s\n", val == bottom ? "0" : symtext(univtostr(val)));
        return;
    case tok::STRING: {
        char *text = sprintzchars(wsymtext(val));
        out("In yylex(), STRING \"%s\"\n", text);
        myfree(text);
        return;
    }
    default: out("In yylex(), tok = %d\n", static_cast<int>(t));
    }
}

}  // namespace tarno
