// What the grammar's actions call: small lists, the paragraph queue, keyed
// reports, the lists the grammar keeps newest first while they grow and
// turns into syntax chains in text order, declarations, names, operator
// applications and the primaries whose value depends on their parts.
#pragma once

#include <initializer_list>

#include "parse.h"
#include "univ.h"

namespace tarno {

// ---------------------------------------------------------------- lists
// A list of the cells in the order given, and the lists joined in order.
listtype lstof(std::initializer_list<celltype> cells);
listtype catof(std::initializer_list<listtype> lists);
template <typename... C> listtype lst(C... cells) { return lstof({static_cast<celltype>(cells)...}); }
template <typename... C> listtype cat(C... lists) { return catof({static_cast<listtype>(lists)...}); }

// ---------------------------------------------------------------- paragraphs and reports
// The paragraph goes on the front of parsedefs unless the paragraph being
// read has had a syntax error.
void pushparsedef(celltype def);
// A keyed syntax report.
void report(const char *key);
// The next token for the generated parser, its value put in *value: the
// parser's recovery status is mirrored in yyerrflag first.
nattype grammartoken(int errstatus, celltype *value);
// Where the parser takes its tokens: yylex, or a wrapper that watches them.
extern nattype (*grammarlexer)();
// The token the parser read last, and the one it read last when it met a
// syntax error (0 once a report has used it): a report's hint looks at them.
extern nattype yylasttok, yyerrtok;
// Takes the tokens of a paragraph up to and including endtok (END, or
// DIREND for a directive), or to the end of input.
void skipparagraph(nattype endtok);

// While one lives a parse is running: the cells on the parser's value stack
// are no roots, so in checking builds a collection asked for then ends the
// run through the fatal path.
struct parsing {
    parsing();
    ~parsing();
    parsing(const parsing &) = delete;
    parsing &operator=(const parsing &) = delete;
};

// The roots of the phrase parsers (the paragraphs waiting while a phrase is
// read) and of the schemas delivered so far; the driver's root operation
// passes its collections on to them.
void phraseroots();
// Non-zero while a phrase or file is read: generated Delta and Xi schemas
// then go to phrasedefs.
extern int inphrase;

// ---------------------------------------------------------------- paragraphs
// The paragraphs of one paragraph of text, in text order, pushed so that
// the driver, taking the oldest first, meets them in that order; bottom
// entries are left out, and nothing is pushed after a syntax error.
void pushparagraphs(listtype defs);
// The paragraph with its quiet field set while the quiet directive is in
// force (for the kinds that have one and are so marked); bottom stays.
celltype quietdef(celltype def);
// The word of a plain name that must carry no decorations: any it carries
// are reported with the key.
celltype undecorated(celltype name, const char *key);
// A schema box: the name declared as a synonym of the schema text's schema;
// pars is the box's generic parameter pair, or bottom.
celltype schboxdef(celltype name, celltype pars, celltype sch);
// A free-type branch written as an expression: a constant, a constructor in
// operator form (its domain the product of its operands when the template
// has more than one operand place), or "S_BRANCH".
celltype exprbranch(celltype term);
// Abbreviations: a generic operator template (the pair of its word list and
// its parameter names) and a name with its generic parameter pair.
celltype templateabbrev(celltype gentemplate, celltype term);
celltype genericabbrev(celltype name, celltype pars, celltype term);
// A conjecture; word and pars (the generic parameter pair) may be bottom,
// and only a complete conjecture is marked quiet.
celltype conjdef(celltype word, celltype pars, celltype hyp, listtype preds, bool complete);
// The hypothesis schemas (newest first) with one more declaration list,
// which makes a schema unless it is empty.
listtype hypschema(listtype schs, celltype decls);
// An operator template of the category made from its name list (words and
// markers in text order): its template list, tokens and word.
celltype maketemplate(ordtype cat, nattype prec, ordtype assoc, listtype names);
// The precedences of the templates written without one.
constexpr nattype PREFIXPREC = static_cast<nattype>(-200);
constexpr nattype POSTFIXPREC = static_cast<nattype>(-199);
constexpr nattype NOFIXPREC = static_cast<nattype>(-198);
// A template's written precedence: the numeral's value, 0 after "S_PRECMAX".
nattype precedenceof(celltype box);

// ---------------------------------------------------------------- directives
// Reports a malformed directive and skips the rest of its line, unless
// lookahead, the token that showed the error, was the line's end.
void direrror(const char *key, int lookahead);
// The paragraphs of well-formed directive lines, or bottom after a report.
celltype filedirective(celltype string, celltype box);
// The root path, one byte per character of the string, as a file
// directive's name is kept.
celltype rootdirective(celltype string);
celltype operdirective(celltype word, celltype classname);
celltype reckdirective(celltype box);
// Sets the lexer's quiet flag from a numeral 0 or 1; reports any other.
void quietdirective(celltype box);

// ---------------------------------------------------------------- declarations
// rev is a consdecls chain newest first (ended by nildecls): the chain of
// its declarations in text order ended by tail, in new cells.
celltype declsof(celltype rev, celltype tail);
// Every declaration of decls (text order) put on the front of rev.
celltype declspush(celltype rev, celltype decls);
// The names (newest first) declared with one shared type term of the
// expression, in text order; syn is the flag of a synonym (==).
celltype namedecls(listtype names, ordtype syn, celltype term);
// A schema inclusion of the expression; nothing for bottom.
celltype inclusion(celltype term);
// JOKDECL "as" basicdecl: the joker bound to the one declaration.
celltype asdecl(celltype jokname, celltype decls);
// A list of decs (newest first) as a consdecls chain in text order.
celltype decsof(listtype decs, celltype tail);

// ---------------------------------------------------------------- names
// Names (newest first) as a consnames chain in text order ended by tail,
// each literal name made a reference name.
celltype namesof(listtype names, celltype tail);
celltype onejoknames(celltype name);
// A literal name made a reference name; other names as they are.
celltype refnameof(celltype name);
// A component name written as an operator name in parentheses.
celltype selopname(listtype names);
// A numeral as a natural number box, or bottom after "S_NUMNAT".
celltype numeralbox(celltype univ);

// ---------------------------------------------------------------- formulas
// A formula as an expression (bottom for bottom).
celltype conv(celltype frm);
celltype memfrm(celltype left, celltype right);
// An operator application: the reference to the operator of the name list
// applied to the operands, a relation when cat is RELCAT.
celltype opapp(nattype cat, listtype names, listtype operands);
// An operator form cut short after the word (a name): "S_OPWORDEXPR" with
// its text; keep is the value.
celltype operror(celltype wordname, celltype keep);
// The middle words and operands of a template application: a pair of lists
// newest first; targmore adds the marker and word after the operand.
celltype targmore(celltype args, celltype marker, celltype word, celltype operand);
listtype targwords(celltype args);
listtype targops(celltype args);
// The last word met: the middle's last, or first when there is none.
celltype targlast(celltype first, celltype args);
// Formula lists (newest first) as consfrm chains in text order ended by
// tail; renamings likewise as consrenms chains.
celltype frmsof(listtype frms, celltype tail);
celltype renmsof(listtype renms, celltype tail);
// A numeral as a primary; bottom for one the lexer found malformed.
celltype number(celltype univ);
// primary '.' numeral, primary '[' exprs ']', and a name as a primary.
celltype tupleselect(celltype frm, celltype box);
celltype instantiate(celltype frm, celltype exprs);
celltype reference(celltype name);

// ---------------------------------------------------------------- token scopes of a parse
// The scopes the grammar opens give words tokens in the program lexicon
// (type marks, subprogram names, the tokens at a slot: checked reports
// "S_WORDALREADY"), joker tokens in the Z and tactic lexicons, and tactic
// parameter tokens; each is taken back at the end of its construct.  Every
// scope opened during a call of the parser is also taken back when the call
// ends, on whatever path, so no word keeps a token given in a paragraph
// after it.
void scopetoks(listtype toks, bool checked);
void unscopetoks(listtype toks);
void scopejoks(listtype joks);
void unscopejoks(listtype joks);
void scopetacpars(listtype decs);
void unscopetacpars(listtype decs);
// The number of scopes opened so far, and the taking back of every scope
// opened since the mark.
size_t scopemark();
void unscopesince(size_t mark);
// The lexicon in force in the top lexer state.
void setlanguage(unsigned lang);
// A syntax report whose argument is a number.
void reportnumber(const char *key, nattype n);
// The raw bytes of a Z string as a sym.
celltype rawsym(celltype wsym);

// ---------------------------------------------------------------- program paragraphs
// Declarative parts are pairs (declarations newest first, tokens newest
// first); partmore adds an item's pair (declaration, tokens in text order)
// to one, or starts one when part is bottom; parttoks gives the tokens in
// text order.
celltype partmore(celltype part, celltype item);
listtype partdecls(celltype part);
listtype parttoks(celltype part);
// The slot of a slot token with the tokens in scope at it entered, a pair;
// a slot number no slot has yet: "S_SLOTUNDEC".
celltype slotscope(celltype slot);
celltype undeclaredslot();
// The refinement and expansion paragraphs (bottom after a syntax error);
// the scopes of the items and of the slot are taken back.
celltype refinedef(celltype slotscope, listtype stmts);
celltype expanddef(celltype slotscope, celltype part);
// A web statement's declaration at the slot of its number, and the item it
// makes in a part whose slots take the token.
celltype webdecl(celltype numeral, celltype string);
celltype webitem(celltype adec, nattype slottok);
// Specification statements: the head (slot or bottom, frame names), the
// slot number of a numeral, the statement made with its precondition and
// completed with its postcondition; one used as a statement must have a
// slot, one after a subprogram head must not.
celltype specstmthead(celltype numbox, listtype names);
celltype slotnumber(celltype numeral);
celltype specmake(celltype head, celltype pre);
celltype specend(celltype astm, celltype post);
celltype slottedstmt(celltype astm);
celltype bodyspec(celltype body, celltype astm, const char *key);
// The statements of a sequence newest first, started by its first.
listtype firststmt(celltype astm);
// Units and bodies.
celltype pkgspec(celltype name, celltype visible, celltype priv);
celltype bodypart(celltype part, listtype stmts);
celltype pkgbody(celltype name, celltype part, celltype endname);
celltype bodydecl(celltype pkgbody);
celltype subprogbody(celltype body, celltype part, listtype stmts, celltype endname);
celltype subprogerror(const char *key, celltype body, celltype part);
celltype properbody(celltype pair);
celltype subunit(celltype pname, celltype pair);
// The declaration of a subprogram's stub: its body with an empty statement
// list.
celltype bodystub(celltype body);
// A word declared again: reported with its text; the name.
celltype redeclared(const char *key, celltype name);
// A type declaration named, paired with its name's TYPEMARK token, and the
// pair with its token entered.
celltype typenamed(celltype name, celltype adec);
celltype declaredtype(celltype pair);
// Loops: the control parameter, the loop completed, the label checked.
celltype loopparam(celltype name, ordtype rev, celltype tnam, celltype range);
celltype forloop(celltype astm, celltype until, listtype stmts);
celltype labelledloop(celltype label, celltype astm, celltype endname);
// The logical operators of the program language by their text, and a
// tail (operator, operand) grown by one more operand on the left.
celltype progop(const char *text);
celltype tailmore(const char *text, celltype operand, celltype tail);

// ---------------------------------------------------------------- tactic paragraphs
// The head (word, jokers), its jokers declared; the paragraph made and the
// lexicon set back to Z; a malformed paragraph reported and skipped to its
// end unless lookahead was that end.
celltype tactichead(celltype word, listtype joks);
celltype tacticdef(celltype head, celltype tac);
void tacticerror(int lookahead);
// The jokers of a kind (a jok constructor) for the generic declarations,
// and the report key of a malformed list of them.
listtype jokers(nattype kind, listtype decs);
const char *jokkindkey(nattype kind);
// The jokers of an antecedent or consequent pattern, declared: more than
// one is reported with the key; the tactic matching on the first.
listtype onejoker(listtype joks, const char *key);
celltype hyptac(nattype kind, listtype joks, celltype box, celltype tac);
// Let bindings: one binding (bottom for none), the bindings of a let in
// text order with their jokers declared, and the let tactic.
celltype letbind(listtype joks, celltype taf);
listtype letbindings(listtype binds);
celltype lettac(listtype tabs, celltype tac);
// A numeral as a tactic selecting a subgoal, and as a machine integer
// ("S_NUMINT" for any other number).
celltype selecttac(celltype box);
int32_t machineint(celltype univ, bool negated);
// Match arms: the arms newest first (an arm that gave bottom left out), one
// arm of the pattern kind with its jokers taken back, the match.
listtype armmore(listtype arms, celltype arm);
celltype arm(nattype kind, listtype joks, celltype tac, listtype pieces);
celltype matchtac(celltype name, listtype arms);
// A pattern's piece, after which the lexicon is the tactic language's; a
// malformed one reported.
celltype piece(celltype value);
celltype pieceerror(const char *key, celltype value);
// The one declaration of a declaration pattern ("S_MULTIDECLS" for more).
celltype onedecl(celltype decls);
// Type patterns: a power set or product written with the operator word,
// "S_TYPE" for another word; a field of a schema type.
celltype typeop(celltype opname, char32_t expected, listtype types);
celltype typefield(celltype namefrm, celltype type);

}  // namespace tarno
