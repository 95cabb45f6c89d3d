// The parser, and what its grammar actions and the checker use besides the
// lexer: operator names, the tokens that operator templates give their
// words and the scopes in which words take such tokens (templates in force, jokers, tactic
// parameters, declared program names); the re-association of operator
// applications by the precedence and associativity of their templates; and
// the conversion of the parser's neutral formula trees into expressions and
// predicates, with the flattening of types written in tactic text.
#pragma once

#include "lex.h"

namespace tarno {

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

// A reference to a literal name met as a formula, offered so that a Delta
// or Xi schema of an undeclared name can be made.
void genxidelta(celltype refterm);
// The token records visible at a slot of an expansion or refinement, which
// its program text is parsed with: the checker's answer, none until a
// checker is linked in.
extern listtype (*ck2toks)(celltype slot);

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
