// The parser's side of the lexer (the token queue, which rewrites the
// lexer's tokens into the grammar's), the parser, and what its grammar
// actions and the checker use besides the lexer: operator names, the tokens that operator templates give their
// words and the scopes in which words take such tokens (templates in force, jokers, tactic
// parameters, declared program names); the re-association of operator
// applications by the precedence and associativity of their templates; and
// the conversion of the parser's neutral formula trees into expressions and
// predicates, with the flattening of types written in tactic text.
#pragma once

#include <initializer_list>
#include <string>

#include "lex.h"

namespace tarno {

// ---------------------------------------------------------------- the token queue
// The parser's side of the lexer: the tokens of the top lexer state as the
// grammar reads them, each word replaced by its token in the lexicon of its
// language, and commas, brackets, newlines and slot numerals rewritten by
// the tokens after them.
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

// ---------------------------------------------------------------- the parser
// Parses one paragraph of the document, or the one phrase its start token
// names, from the top lexer state, and leaves what it made on parsedefs:
// 0 when the paragraph or phrase is complete or the input ended, non-zero
// when the parse was abandoned (no error alternative recovered, the stack of
// 500 entries overflowed, or text followed a phrase).
int yyparse();
// The parser's error-recovery status as it stood when it last asked the
// lexer for a token: 0 when no recovery is in progress, else the number of
// tokens still to be shifted before it ends.
extern int yyerrflag;
// Clears the top lexer state's syntaxerrs unless the parser is recovering
// from an error (the lexer calls it, through its hook, where formal text
// begins).
void syntaxerrrecovery();

// Operator names collected as lists of operator words (literal names) and
// the markers normrandname and seqrandname in text order: the word of the
// list's text (" _ " and " ,, " for the markers), the literal name of that
// word with the operator words' decorations ("S_OPNAMESAMEDECORS" when they
// differ), and a reference to that name.
celltype mkopword(listtype names);
celltype mkopname(listtype names);
celltype mkoprefterm(listtype names);
// The template list of an operator name list (pairs of the marker box
// before each word, or bottom, and the word; a trailing marker pairs with
// bottom), and the word of a template list.
listtype names2temp(listtype names);
celltype temp2word(listtype temp);

// ---------------------------------------------------------------- the parse driver
// Starts the lexer on standard input, the preprocessed document named path,
// with the keyword tables entered.
void yyparsedoc(const char *path);
// The document's next paragraph, oldest first: informal text, paragraphs,
// syntax reports (a yydef followed by its errordef), file and line
// paragraphs (which the driver also applies to the lexer), generated Delta
// and Xi schemas, and at the end an enddocdef.  Root-path paragraphs are
// kept in rootpathorig, never returned.  Each paragraph taken is stamped
// with the lexer's file and line.
celltype yyparsedef();
// The root path the document was prepared under (its rootpath directive),
// or null.
extern const char *rootpathorig;

// Phrases typed by the user, parsed through the mark-up command in the
// document's mark-up: the phrase's own paragraph, or the report it made,
// or bottom when the command could not run or failed.  Delta and Xi
// schemas generated while the phrase is read go to phrasedefs instead.
celltype yyparsename(const char *text, celltype doc);
celltype yyparsepred(const char *text, celltype doc);
celltype yyparsesch(const char *text, celltype doc);
celltype yyparseterm(const char *text, celltype doc);
celltype yyparseterms(const char *text, celltype doc);
celltype yyparsedec(const char *text, celltype doc);
celltype yyparsedecls(const char *text, celltype doc);
celltype yyparsedecor(const char *text, celltype doc);
celltype yyparsepopup(const char *text, celltype doc, nattype starttoken);
// A tactic file (in the tactic language) and a term file (in Z).
celltype yyparsetac(const char *path, celltype doc);
celltype yythatterm(const char *path, celltype doc);
celltype yyparsefile(const char *path, celltype doc, nattype starttoken, unsigned language);
// The Delta and Xi paragraphs generated while the last phrase was read,
// newest first; the phrase's checker takes them.
extern celltype phrasedefs;
// The mark-up directive file of the document's section: the path up to and
// including its last '.', the section's name, ".mud" (a path with no '.'
// gets a '.' of its own).
std::string mudfilename(const char *path, celltype sectionword);

// The location text of the checker's reports: "paragraph starting at line
// %ld:" with the lexer's line count, as a heap string.
celltype yywhereabouts();
// Forgets the slots of the finished document's lexer state.
void yyenddoc();
// The paragraphs waiting to be taken, and the parser's other roots (the
// phrase lists, the schemas delivered so far).
void p_parsedefs(rootops op);
void parsedefroots(rootops op);
// The roots a lexer and parser need when no session registers them: the
// empty list, the natural 0, the documents, the symbol table, the parsed
// paragraphs, the templates in force and, for a collection, the lexer
// states.
void lexroots(rootops op);

// ---------------------------------------------------------------- syntax reports
// Reports a syntax error or warning of the key: a yydef report paragraph and
// an errordef after it go on parsedefs, unless the paragraph being read
// already has an error or the key is one of the parser's own texts ("syntax
// error", "parse error", "memory exhausted", "yacc stack overflow").  The
// key's text is the format of the message; the arguments fill its %s and %d
// in order.  A text not beginning "Warning" flaws the paragraph.
struct yyarg {
    bool number;
    std::string text;
    long value;
    yyarg(const char *t) : number(false), text(t != nullptr ? t : ""), value(0) {}
    yyarg(const std::string &t) : number(false), text(t), value(0) {}
    yyarg(long v) : number(true), value(v) {}
    yyarg(int v) : number(true), value(v) {}
};
void yyerror(const char *key, std::initializer_list<yyarg> args);
// With one argument, or none.
void yyerror(const char *key, const char *arg = nullptr);
// The message text of the key, from the message file of the mark-up
// ("orv/lib/en/latex" under LaTeX, else "orv/lib/en/troff"); a key the file
// lacks ends the run.
const char *yyreport(const char *key);
// The message with its %s and %d filled from the arguments in order; any
// other text, a placeholder without an argument of its kind among them, is
// written as it is.
std::string yyformat(const char *format, std::initializer_list<yyarg> args);

// ---------------------------------------------------------------- Delta and Xi schemas
// A reference to a literal name met as a formula: when its word begins with
// Δ or Ξ, nothing declares it and its base word names a schema, the
// conventional schema paragraph is generated and queued before the
// paragraph being read.
void genxidelta(celltype refterm);
// The token records visible at a slot of an expansion or refinement, which
// its program text is parsed with: the checker's answer, none until a
// checker is linked in.
extern listtype (*ck2toks)(celltype slot);
// ΔS == [S; S′] and ΞS == [S; S′ | θS = θS′], generic over a copy of the
// base paragraph's parameters, quiet.
celltype deltaschema(celltype deltaword, celltype baseword, celltype decors, celltype base);
celltype xischema(celltype xiword, celltype baseword, celltype decors, celltype base);
// The schema paragraph declaring the name in the current document, or
// bottom: the checker's answer, none until a checker is linked in.
extern celltype (*ck2findschema)(celltype name);

// ---------------------------------------------------------------- templates and token scopes
// The templates in force, newest first.
extern celltype parsefixs;
void p_parsefixs(rootops op);
void tokscopesroots(rootops op);

// The token records of the template's words in template order; func is
// TRUEBOOLE for function and generic templates, FALSEBOOLE for relations.
listtype temp2toks(celltype temp, ordtype func);
// Each word's Z token from its record.
void yynewtoken(celltype token);
void yynewtokens(listtype tokens);
// Each word's token in the lexicon, and back to NAME.
void yynewtoks(listtype tokens, unsigned lex);
void yyoldtoks(listtype tokens, unsigned lex);
// As yynewtoks, reporting "S_WORDALREADY" for a word that already had a
// token of its own (the new token is set all the same).
void yynewkeys(listtype tokens, unsigned lex);
// Puts the templates in force in list order and returns the conflicts of
// associativity at equal precedence, newest first, as triples {new word,
// precedence box, old word}; a word already in a template of another
// precedence is reported "S_WORDMULTIPREC".  Tokens are the caller's.
listtype yynewfixs(listtype fixs);
// Withdraws every template in force, its words NAME again in Z.
void yyclearfixs();
// The token work the checker does between paragraphs, for runs of the
// parser without it: an operator directive's token and a template
// paragraph's templates are put in force, and at a section header the
// templates of the prelude and of every ancestor section again.  The
// sections' templates are kept by cell: forget them before collecting.
void yytokenwork(celltype def);
void yyforgetsections();
// Joker declarations (jok cells): each word the joker token of its kind in
// the Z and tactic lexicons, and back to NAME.
void newjoks(listtype joks);
void oldjoks(listtype joks);
// Tactic parameter declarations: each word TACPAR in the tactic lexicon,
// and back to NAME.
void newtacpars(listtype decs);
void oldtacpars(listtype decs);

// ---------------------------------------------------------------- formulas
// Re-associates the operator applications of a formula.
celltype tfterm(celltype frm);
// Of a list of formulas, and of a formula list of consfrm, nilfrm, assfrm,
// termsjokfrm and wildtermsfrm.
listtype tfterms(listtype frms);
celltype tfterms2(celltype frms);
// The formula without its parentheses, unless it is a product.
celltype removeparens(celltype frm);

// A formula as an expression or a predicate; bottom after a report, and
// bottom for bottom.
celltype frm2term(celltype frm);
celltype frm2pred(celltype frm);
celltype relfrm2pred(celltype frm);
// A formula list (consfrm ...), and a list of formulas, as a terms value.
celltype frm2terms(celltype frms);
celltype frms2terms(listtype frms);
// The formula as a predicate, made a term.
celltype predfrm2term(celltype frm);
// The descriptive text reports give of the formula.
const char *frm2text(celltype frm);

// Types and signatures written in tactic and pattern text, flattened.
celltype tftype(celltype type);
celltype tfsig(celltype sig);

}  // namespace tarno
