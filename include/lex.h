// The lexer of Unicode Z text: a stack of input states, each reading Z
// characters a line at a time, setting informal text apart from formal
// paragraphs and directive lines, and handing the parser one token at a time
// of the language in force (Z, the program language, the tactic language),
// after a queue of looked-ahead tokens has rewritten a few of them by their
// context.  Beside it, the keyword tables of the three languages and the
// services of the parser that the lexer calls.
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

// ---------------------------------------------------------------- tokens for the parser
nattype yylex();
// Lexes until the queue holds n tokens (n at least 1), sets yylval to the
// n-th token's value and returns its number.
nattype lexahead(size_t n);
// The head token after the context rewriting.
nattype nibbletok();
// Takes tokens up to and including the next newline, or to the end of input.
void skiptonl();
// The line the trace option writes for a token: one of the four forms of
// "In yylex(), ...", through out.
void tracetoken(void (*out)(const char *format, ...), nattype tok, celltype val, unsigned language);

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

// ---------------------------------------------------------------- parser services
// The parse driver's, which the lexer calls: yyerror makes a syntax report
// of the key with its one argument, or none (parse.h), and keeps a record
// of it in yyreports (the key, the first argument and the line), which
// programs and tests that show reports read.  syntaxerrrecovery, the
// parser's, clears the top state's syntaxerrs unless the parser is
// recovering from an error.  parsedefs is the list of parsed paragraphs,
// newest first.  yyclearfixs, which withdraws the operator templates in
// force, is the parser's own (parse.h).
struct reportmade {
    std::string key;
    std::string arg;
    nattype lineno;
};
extern std::vector<reportmade> yyreports;
extern celltype parsedefs;
void yyerror(const char *key, const char *arg = nullptr);
void syntaxerrrecovery();
void parsedefroots(rootops op);
// The roots a lexer needs when no session registers them: the empty list,
// the natural 0, the documents, the symbol table, the parsed paragraphs, the
// templates in force and, for a collection, the lexer states.
void lexroots(rootops op);

}  // namespace tarno
