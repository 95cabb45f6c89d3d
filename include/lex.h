// The lexer of Unicode Z text: a stack of input states, each reading Z
// characters a line at a time, setting informal text apart from formal
// paragraphs and directive lines, and lexing one token at a time of the
// language in force (Z, the program language, the tactic language) into the
// state's queue of looked-ahead tokens, which the parser's side of the lexer
// (parse.h) rewrites by their context and hands to the grammar.  Beside it,
// the keyword tables of the three languages and what the lexer asks of the
// parser above it, through hooks the parser installs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lextokens.h"
#include "ucs.h"
#include "zlib.h"

namespace tarno {

// ---------------------------------------------------------------- the token queue
// A token lexed ahead: its number, its value (a cell, or 0 when it has
// none), and what the lexer learnt of it while lexing.
struct tqnode {
    nattype tok;
    celltype val;
    unsigned lang = ZEDLEX;   // the language it was lexed in
    bool direnl = false;      // the newline that ends a directive line
    bool rewritten = false;   // the context rewriting has been applied at the head
    nattype verdict = 0;      // a comma already settled by a scan: DECLCOMMA or ','
};

// ---------------------------------------------------------------- lexer states
// Characters pending in front of the line: at most three, the first the
// next to be consumed.
constexpr int MAXPENDING = 3;

struct lexstate {
    std::string pathname;          // the input's name, for report locations
    UFILE ufp;                     // the stream and its encoding
    nattype sectpos = 0;           // position carried by file directives
    std::vector<zchartype> line;   // the current input line, its U+2028 included
    size_t linepos = 0;            // read position within line
    bool ateof = false;            // the stream has ended
    nattype lineno = 0;            // lines read so far
    nattype paraline = 1;          // the line the paragraph read last began on
    unsigned language = ZEDLEX;    // the lexicon in force
    // The token lexed last was a name or ')': in the program language a
    // quote after it is the attribute mark, not a character literal.
    bool afterprimary = false;
    zchartype pending[MAXPENDING];
    int npending = 0;
    std::vector<zchartype> yytext;  // the token being read, or gathered informal text
    std::deque<tqnode> queue;      // tokens lexed ahead, the head first
    Boolean syntaxerrs = FALSE;    // a syntax error was reported in this paragraph
    Boolean quiet = FALSE;         // reports are marked quiet
    celltype slottable = 0;        // an st cell of slot lists
    lexstate *next = nullptr;      // the state underneath
    // The mode of the state underneath, given back when this one is popped.
    struct {
        Boolean indirective, formal, startinformal;
        nattype prevtok;
    } under = {};
};

extern lexstate *lexer;            // the top of the stack; null when empty
extern celltype yylval;            // the value of the token yylex returned
extern unsigned yylanguage;        // the language that token was lexed in
// The session's input encoding: every state pushed reads its stream in it.
extern encodingtype encoding;
// Module-wide mode: a directive line is being read, inside a formal
// paragraph, the text buffer must be emptied before informal text is
// gathered, and the token returned last.
extern Boolean indirective, formal, startinformal;
extern nattype prevtok;
extern nattype badslotnum;         // the number of the next slot made for a malformed one
extern Boolean dlopt;              // -dl: yylex writes every token it returns

// A document (start token DOCSTART) begins in informal text; a phrase or a
// file of any other start token is formal from its first character.  The
// mode of the state underneath is kept and given back by poplexstate.
void pushlexstate(const char *pathname, FILE *stream, nattype starttoken);
void poplexstate();
// Registers every stacked state's queued token values and slot table as
// roots of a collection.
void gclexstate();

// ---------------------------------------------------------------- tokens
// Lexes one token of the language in force from the top state; a word is
// its name (WORD), not yet replaced by the word's token in the lexicon.
tqnode lextok();

// ---------------------------------------------------------------- slots and balance
// The slot of the number in the number box (made and entered if new).
celltype findslot(celltype numbox);
void checkbalancedname(celltype name);
void checkbalancedop(celltype fix);

// ---------------------------------------------------------------- keyword tables
// Enters the keywords of the three languages, each table with the top
// state's language set to its lexicon, and leaves the language at Z.
void initst();
// The keyword's (no decorations, token) pair in the word's zkeys, replacing
// a pair of the same decorations.
void enterzkey(const zchartype *text, nattype token);
void enterzkeydecor(const zchartype *text, celltype decors, nattype token);
// The word's token in the lexicon of the language in force.
void enterword(const zchartype *text, nattype token);

struct keyword {
    const char32_t *text;
    nattype token;
    unsigned decor;   // 0, or the decoration a Z keyword is entered with
};
constexpr unsigned KEYNUMSTROKE1 = 1;   // the numbered stroke 1
constexpr unsigned KEYINSTROKE = 2;     // the stroke ?
extern const keyword troffsyms[];
extern const keyword sparksyms[];
extern const keyword tacticsyms[];
extern const size_t ntroffsyms, nsparksyms, ntacticsyms;

// ---------------------------------------------------------------- the parser above
// parsedefs is the list of paragraphs made so far, newest first: the
// lexer's informal text and the parser's paragraphs and reports.  Every
// syntax report made is recorded in yyreports (the key, the first argument
// and the line), which programs and tests that show reports read.
struct reportmade {
    std::string key;
    std::string arg;
    nattype lineno;
};
extern std::vector<reportmade> yyreports;
extern celltype parsedefs;

// The lexer sits below the parser and reaches it only through these hooks.
// The parser installs its own as the program starts (the token queue, which
// every token lexed passes through, is the parser's, so they are in place
// before any is lexed); the defaults serve a lexer without a parser: a
// report is only recorded, and formal text clears the paragraph's error.
struct lexhooks {
    // A syntax report of the key, with no argument (the parser's yyerror).
    void (*report)(const char *key);
    // Formal text begins after informal text: the top state's syntaxerrs is
    // cleared unless the parser is recovering from an error (the parser's
    // syntaxerrrecovery).
    void (*formalbegins)();
};
extern lexhooks lex_hooks;

}  // namespace tarno
