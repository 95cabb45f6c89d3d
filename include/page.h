// Typesetting: shapes and the layout engine that turns them into lines, the
// format table of shared text shapes, the small shape builders, the output
// styles and the string renderer; and the builders of every syntax kind,
// which form one recursive family (terms hold schema texts and predicates,
// predicates hold terms, paragraphs hold everything).
//
// Builders never write: each returns a shape built from its parts' shapes.
// Only `pretty` lays a shape out and writes it, onto the line writer of a
// troff connection.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "heap.h"
#include "list.h"
#include "misc.h"
#include "types.h"
#include "ucs.h"

namespace tarno {

// A builder: the shape of one item.
typedef celltype (*shapefn)(celltype);

// ---------------------------------------------------------------- connections
// How a connection's output carries selection marks.
enum markstype { NONE = 0, SCREEN = 1, PAPER = 2 };

// A window's connection to its troff process: answers come on infp,
// requests and typeset text go out on outfp through the writer outlp.
// wanted is TRUE when widths are asked of that troff.
struct troffconnection {
    FILE *infp;
    FILE *outfp;
    Boolean wanted;
    lineformat *outlp;
    markstype marks;
};

// ---------------------------------------------------------------- styles and globals
// The output style: one of con::setstyle (troff), con::asciistyle (plain
// text) and con::setasciistyle (plain text typeset through troff).
extern ordtype outputstyle;
extern troffconnection *pptroff;   // the connection being printed to
extern Boolean inscript;           // printing inside a tactic script
extern Boolean indexing;           // printing for the index or a bare name
extern Boolean dfopt;              // -d f: shapes and forms to standard error

// The point size of typeset Z text; 0 while widths are character counts.
extern int zp;

// ---------------------------------------------------------------- measuring
// What measures texts through troff.  The engine counts characters while no
// device is installed (or zp is 0); the troff dialogue installs one.
struct measuredevice {
    // The per-layout set-up: point size, font and line length from troff.
    void (*setup)(troffconnection *troff);
    // The width of a text's fmt cell in troff basic units, cached in it.
    nattype (*width)(troffconnection *troff, celltype fmt);
    // Asks all missing widths of a shape before it is scanned.
    void (*prewidths)(troffconnection *troff, celltype shape);
};
extern measuredevice *troffdevice;

// The width of a text shape's fmt cell: its length in characters while zp
// is 0, else what the device measures.
nattype fmtwidth(troffconnection *troff, celltype fmt);

// ---------------------------------------------------------------- the troff dialogue
// Requests go to troff's input through the connection's writer; troff
// answers each "'tm Z:" request with one line "Z:" and the answer on its
// standard error, and every other line it prints there is passed on to our
// standard error.

// The measuring device that asks troff; pretty uses it once installed as
// troffdevice.
extern measuredevice troffdialogue;

// The font of the width questions (at most 31 characters), the questions
// written and not yet answered in the current batch, and what the paragraph
// set-up read: the width kept free at the right of troff's line, the unused
// Zz, troff's indentation of Z paragraphs and this paragraph's indentation.
extern char zf[32];
extern int qnsasked;
extern int zk, zz, ZO, zo;
// The paragraph being typeset (its marks report its errors).
extern celltype curdefn;

// A batch asks at most this many widths before it reads their answers.
constexpr int MAXQUESTIONS = 65;

// Makes the connection's streams over the two pipe ends of a troff process:
// answers are read from fromtroff, requests written to totroff.  Writing
// never blocks for good: while troff takes no input, what it prints is read,
// passed on or kept for the answers to come.  opentroff also gives the
// connection a writer; closetroff closes both streams and returns it.
void opentroff(troffconnection *troff, int fromtroff, int totroff);
void closetroff(troffconnection *troff);
// The descriptor of troff's input behind the connection's stream (-1: none),
// for a child that writes to troff itself; a connection opened here
// writes it without blocking, which the child must undo for its time.
int troffinput(troffconnection *troff);

// How a dialogue that fails ends: fatal(text) for a time-out or an answer
// with noise (eject by default), ended() at end of file on troff's error
// stream (the end-of-session hook and exit status 1 by default), and the
// wait for each answer in milliseconds.  Hooks that return make the answer
// read as 0 (an empty font), so that tests and fuzzing can go on.
struct troffhooks {
    void (*fatal)(const char *text);
    void (*ended)();
    int answerms;
};
extern troffhooks trofffails;
// Called when a wait on troff (for an answer, or for room in its input) is
// interrupted by a signal, so that the program acts on the signal outside
// its handler; null, or when it returns, the wait goes on.
extern void (*troffsignalled)();

// Flushes the requests and waits for the next answer.  FALSE only when the
// dialogue ended and the ended hook returned.
Boolean waitforanswer(troffconnection *troff);
// The next answer's text after its "Z:", its newline kept (none when the
// stream ended within it); FALSE at the end of troff's answers, where the
// ended hook is not called: the caller decides what the end means.
Boolean takeanswer(troffconnection *troff, std::string &text);
// Reads the next answer by a format of %ld (long *), %d (int *), %s (a
// char[32] for a font name), literal characters, and blanks that match any
// blanks; TRUE when all of it matched and a newline follows the last value.
Boolean scananswer(troffconnection *troff, const char *format, ...);
// The next answer as a width in basic units.
int answidth(troffconnection *troff);
// Writes the two requests of a width question without waiting; in
// setasciistyle the text is copied as written there, a backslash as "\e",
// unless it is troff (astroff) and written as it stands.
void askwidth(troffconnection *troff, const char *text, bool astroff = false);
// The width of a text: asked of troff on a wanted connection, else its
// length in characters.
nattype gettextwidth(troffconnection *troff, const char *text, bool astroff = false);
// The page troff is on.
int askpage(troffconnection *troff);
// Sets zf to the font string for the current style.
void choosefont(troffconnection *troff);

// The width cache of a fmt cell: its wid entry for (zp, zf), or bottom; and
// a new entry for (zp, zf) of a natbox width, or bottom while the question
// is outstanding.
celltype widthcached(celltype fmt);
void cachewidth(celltype fmt, celltype width);
// The width batch, one walk over a shape: asks every missing width,
// MAXQUESTIONS at most before prewidths reads their answers in order, and
// each text once per size and font.
void prescan(troffconnection *troff, celltype shape);

// The set-up, layout and clean-up of one typeset paragraph behind the door
// def: the shape laid out is what build makes of def (ppdef when null).
void putdef2(troffconnection *troff, celltype def, ordtype style, shapefn build = nullptr);
// Lays a paragraph's shape out onto the connection, on a line of its own.
void putdef3(troffconnection *troff, celltype shape);
// Records the page troff is on in the paragraphs that keep one.
void notepage(troffconnection *troff, celltype def);

// ---------------------------------------------------------------- the layout engine
// One spacing unit in output units (at least 1).
extern nattype spacewidth;

void pretty(troffconnection *troff, celltype shape);
// The (form, width) pairs of one shape; brkdist is the distance from its end
// to the next break after it.
listtype scan(nattype brkdist, celltype shape);
// The pairs of a list of shapes, followed by one endform pair.
listtype scanlist(nattype brkdist, listtype shapes);
// Writes a list of pairs; rem is the width left on the current line.
void print(troffconnection *troff, listtype forms, nattype rem);
void blanks(troffconnection *troff, nattype n);
void indent(troffconnection *troff, nattype n);

// The shared break shapes, in their slots of shapesarray.
extern celltype shapesarray;
void shapesroots(rootops op);
constexpr nattype SLOT_BREAK0 = 81, SLOT_IBREAK16 = 82, SLOT_NEWLINE = 89, SLOT_IBREAK06 = 90,
                  SLOT_BREAK1 = 111, SLOT_NEWLINE4 = 136;
inline celltype sharedshape(nattype slot) { return arrayitem(shapesarray, slot); }
#define SH_BREAK0 (::tarno::sharedshape(::tarno::SLOT_BREAK0))      // breakshape(0)
#define SH_IBREAK16 (::tarno::sharedshape(::tarno::SLOT_IBREAK16))  // ibreakshape(1, 6)
#define SH_NEWLINE (::tarno::sharedshape(::tarno::SLOT_NEWLINE))    // ibreakshape(0, 0)
#define SH_IBREAK06 (::tarno::sharedshape(::tarno::SLOT_IBREAK06))  // ibreakshape(0, 6)
#define SH_BREAK1 (::tarno::sharedshape(::tarno::SLOT_BREAK1))      // breakshape(1)
#define SH_NEWLINE4 (::tarno::sharedshape(::tarno::SLOT_NEWLINE4))  // ibreakshape(32767, 4)

// A blank of this many spacing units or more never fits on a line.
constexpr nattype NEVERFITS = 32767;

// ---------------------------------------------------------------- the format table
// One record per distinct Z string, made once and never freed: the key and
// the text shapes of its troff and plain renderings.
struct fmthashstruct {
    wsymtype wsym;
    celltype troff;
    celltype ascii;
};

// The hash of a whole Z string.
size_t hashwsym(const zchartype *z);
// The record of z; a missing one is made with the two texts (which are
// ignored when the key is present).
fmthashstruct *findfhp(const zchartype *z, const char *troff, const char *ascii);
// The number of records in the table.
size_t fmtrecords();
// Whether a text is the troff rendering of a selection mark, which the plain
// style typeset through troff writes as troff, unescaped (the cell, not its
// characters, tells: a user's text of the same characters is plain text).
bool troffmark(celltype sym);

// Text shapes in the rendering of the current output style.
celltype zchars2shape(const zchartype *z);
celltype zchar2shape(zchartype c);
celltype text2shape(const char *text);
celltype texttoshape(const char *text);
celltype textstoshape(const char *text1, const char *text2, const char *text3);
// The shape of the Z string zsprintf makes of the format and arguments.
template <typename... Args>
celltype texts2shape(const char *format, Args... args) {
    static_assert(sizeof...(Args) <= 10, "at most ten arguments");
    return zchars2shape(zsprintf(format, args...));
}

// The root procedures of the table: INIT empties it, GC hands every
// record's cells to the collector; the table is never in a heap image.
void initfmtroots();
void gcfmtroots();
void fmtroots(rootops op);

// ---------------------------------------------------------------- small builders
// A block: the shapes of fini, fn(x) for each x of xlist with copies of sep
// between neighbours, then the shapes of init.
celltype pplist(listtype xlist, listtype init, listtype sep, shapefn fn, listtype fini);
celltype pphalfems(zchartype ch);
celltype ppthirdems(zchartype ch);
celltype ppsixthems(zchartype ch);
celltype ppbold(const char *keyword);
celltype ppnat(nattype n);
celltype ppint(long i);

// ---------------------------------------------------------------- the string renderer
// A put function: lays an item out onto a connection in a style.
typedef void (*putfn)(troffconnection *troff, celltype x, ordtype style);
// Renders x with f into a new string (freed with myfree): through a string
// sink on a connection that never asks troff.
char *sput(putfn f, celltype x, ordtype style);
// What every put function does: with the style and the connection set (and
// the line length 32767 in asciistyle when longline), lays out the shape
// that build makes of x; then restores the three.
void putitem(troffconnection *troff, celltype x, ordtype style, shapefn build, Boolean longline);

// ---------------------------------------------------------------- selection marks
// The mark characters: the start of a selectable item, its plain end, the
// end of an item with an error (SCREEN), and the ends of the first and the
// other items of the current proof step (PAPER).
constexpr zchartype STARTMARK = 0xE025, ENDMARK = 0xE027, ERRORMARK = 0xE026, FIRSTSTEPMARK = 0xE029,
                    STEPMARK = 0xE02A;
// The zeds of the current proof step (nil outside a printed proof).
extern celltype proofzeds;
celltype startmark();
// The start mark and the plain end mark: an item that shows nothing.
listtype emptyitem();
// The end mark of the item at a site of curdefn on the connection pptroff.
celltype zeorzm(nattype site);
Boolean inproofzeds(nattype site);
// A block of the start mark, the shape(s) and the end mark of the site.
celltype ppselectshape(celltype shape, nattype site);
celltype ppselectlist(listtype shapes, nattype site);
// The shape without its plain marks (breaks kept), and its plain marks alone.
celltype withoutsels(celltype shape);
listtype emptysels(celltype shape);
// The root procedure of curdefn and proofzeds.
void zeorzmroots(rootops op);

// ---------------------------------------------------------------- troff-safe texts
// A byte text from a document or a user made safe as troff input: each
// backslash becomes "\e" and each "." and "'" gets "\&" in front, so that
// no such text becomes a request or an escape.
std::string troffescape(const char *bytes, size_t n);

// ---------------------------------------------------------------- leaves
// The C-like escape of one byte of a string literal: "\n", "\t", "\b",
// "\r", "\f", "\\" and "\\\"" for the named ones, bytes 32 to 126 as
// themselves, every other byte as a backslash and three octal digits.
std::string denotation(unsigned char ch);
// The string literal of n bytes: in setstyle written troff-safe (each
// double quote "\(dq", each byte's denotation through troffescape),
// otherwise a double quote, the denotations and a double quote.
std::string strliteral(const char *bytes, size_t n, Boolean troffsafe);
// Writes the literal in the current style onto the connection; sputstr is
// the plain literal in a new string (freed with myfree).
void putstr(troffconnection *troff, const char *bytes, size_t n);
char *sputstr(const char *bytes, size_t n);

celltype ppnameword(celltype name);
celltype ppname(celltype name);
// Each list node is an empty item; each name of a consnames is one item.
listtype ppnames(celltype names);
// [start mark, end mark, text]: a literal is one site that shows its text.
listtype ppstr(celltype str);
listtype ppnumb(celltype numb);
listtype ppsubdecors(celltype decors);
celltype ppdecorsinst(celltype decors);
listtype ppgendecors(celltype dec);
celltype ppgen(celltype gen);
celltype ppgens(listtype gens, listtype gtcs, Boolean breakable);
celltype ppjokkey(celltype jok);
celltype ppjoks(listtype joks);

// ---------------------------------------------------------------- declared and referenced names
// The shapes of a declaration's name at a site: decp TRUE for the
// declaring occurrence (one selectable item), FALSE for a reference.
listtype ppnameetc(celltype dec, nattype site, Boolean decp);
listtype pprefname(celltype dec, nattype site);
// The reference in parentheses when the declaration is an operator.
listtype pprefnameparens(celltype dec, nattype site);
// The plain text of a name ends with a character that the reader joins
// with a symbol written right after it into one word ("∅," and "_," are
// words): a symbol or the "_" of an argument place.  decnamejoins asks it
// of the name a declaration is shown by.
Boolean namejoins(celltype name);
Boolean decnamejoins(celltype dec);
// ppdecname with indexing set for the call.
celltype pppodname(celltype dec);
// The text shapes of the word pieces of a name (argument places dropped).
listtype nameshapes(celltype name);
// The place of a sequence operand, ",,"; in LaTeX mark-up the prelude's
// \listarg, since the converter reads ",," typed there as two commas.
celltype ppseqplace();
// An operator's name written with its template's argument places.
listtype ppopname(celltype dec, Boolean decp, celltype fix);
celltype pprenm(celltype renm);
// "[" the terms "]".
celltype ppinst(celltype terms);

// ---------------------------------------------------------------- precedence
enum fixitytype { PreFix = 0, InFix = 1, PostFix = 2, NoFix = 3 };
enum assoctype { Assoc = 0, LeftAssoc = 1, RightAssoc = 2, NonAssoc = 3 };
// Precedences: a larger value binds tighter; the tightest are written as
// small negative numbers taken modulo 2^32.
typedef uint32_t prectype;
constexpr prectype prectop(int32_t v) { return static_cast<prectype>(v); }

prectype termprec(celltype term);
fixitytype termfixity(celltype term);
assoctype termassoc(celltype term);
prectype predprec(celltype pred);
fixitytype predfixity(celltype pred);
assoctype predassoc(celltype pred);
prectype logprec(celltype log);
prectype apptermprec(celltype term);
// A term written with a prefix operator (ℙ, a prefix template): the reader
// lets its operand take in every infix operator that follows (ℙ X × Y is
// ℙ (X × Y)), so such a term is bracketed wherever anything follows it and
// as the argument of an application.
Boolean weakprefix(celltype term);
prectype aexpprec(celltype aexp);
Boolean islogicalaexp(celltype aexp);
// [inshape], or "(" inshape ")" when the inner item needs brackets as the
// left (leftrand) or right operand of the outer operator.
listtype parens(Boolean leftrand, prectype outp, assoctype outa, fixitytype outf, prectype inp, assoctype ina,
                fixitytype inf, celltype inshape);
// The same for an operand written with a prefix operator (weak, as
// weakprefix and weaktype tell), which is in brackets also wherever
// anything follows it in the outer item (follows).
listtype operandparens(Boolean weak, bool follows, Boolean leftrand, prectype outp, assoctype outa, fixitytype outf,
                       prectype inp, assoctype ina, fixitytype inf, celltype inshape);
listtype parenslist(Boolean leftrand, prectype outp, assoctype outa, prectype inp, assoctype ina, listtype inshapes);

// ---------------------------------------------------------------- terms
// The term list's shapes, sep between neighbours; each node an empty item.
listtype ppterms(celltype terms, listtype sep);
// A plain list of terms, sep between neighbours (no marks of its own).
listtype pptermlist(listtype terms, listtype sep);
listtype pprenms(celltype renms);
// term1, the operator between half-em spaces, a break, term2: bracketed as
// the operands of a left-associative infix operator of precedence prec.
listtype ppinfixterm(prectype prec, celltype term1, celltype term2, zchartype opchar);
// An operator application written with the operator's template; chaining
// drops the first operand (printed by the previous relation of a chain).
listtype ppfancily(celltype term, celltype arg, celltype fix, Boolean chaining, prectype baseprec);
listtype ppappterm(celltype term);
listtype pprandterm(celltype term, ordtype rand);
// The plain text of a term ends with a character that joins a symbol
// written right after it (see namejoins); an operand in brackets may be
// taken to join too.
Boolean termjoins(celltype term);
// The separator sep written after a text that ends joining (joins): in the
// plain styles with a space in front, so that the reader keeps the two
// apart; as it is otherwise.
listtype sepafter(Boolean joins, listtype sep);

// ---------------------------------------------------------------- captures
// A capture test: TRUE when item refers to a declaration that prints as
// name and is not in decs.
typedef Boolean (*capturetest)(celltype item, celltype name, celltype decs);
Boolean ctterm(celltype term, celltype name, celltype decs);
Boolean ctterms(celltype terms, celltype name, celltype decs);
Boolean ctpred(celltype pred, celltype name, celltype decs);
Boolean ctpreds(celltype preds, celltype name, celltype decs);
Boolean ctdec(celltype dec, celltype name, celltype decs);
Boolean ctdecs(celltype list, celltype name, celltype decs);
Boolean ctdecls(celltype decls, celltype name, celltype decs);
Boolean ctsch(celltype sch, celltype name, celltype decs);
Boolean ctschs(celltype schs, celltype name, celltype decs);
Boolean ctname(celltype nm, celltype name, celltype decs);
Boolean ctnames(celltype names, celltype name, celltype decs);
Boolean ctrefdec(celltype dec, celltype name, celltype decs);
Boolean ctrefdecs(celltype list, celltype name, celltype decs);
// Gives the bound declarations of sch that would capture a free name of
// the parts new printing names (on a connection that is not SCREEN, in
// setstyle); a part that is bottom is not looked at.
void renamecaptures(celltype sch, celltype part1, capturetest test1, celltype part2, capturetest test2,
                    celltype part3, capturetest test3);
Boolean captured(celltype part1, capturetest test1, celltype name, celltype dec, celltype part2, capturetest test2,
                 celltype part3, capturetest test3);
// The first of x0, x00, ... that no part captures.
celltype breakfree(celltype dec, celltype part1, capturetest test1, celltype part2, capturetest test2,
                   celltype part3, capturetest test3);
// The renamings of released and of captured declarations, last pair first.
listtype renamereleased(listtype decs1, listtype decs2, listtype res, celltype quantshape);
listtype renamecaptured(listtype decs1, listtype decs2);

// ---------------------------------------------------------------- entry points of single items
// Each put function lays the item out on the connection in the style and
// restores the style, the connection and the line length; each sput
// function renders it into a new string (freed with myfree).  sputterm and
// sputpred are the library's forwarding names (zlib.h): shapesroots INIT
// installs the typesetting's own into zl_hooks.
void putterm(troffconnection *troff, celltype term, ordtype style);
void putsch(troffconnection *troff, celltype sch, ordtype style);
char *sputsch(celltype sch, ordtype style);
void putpred(troffconnection *troff, celltype pred, ordtype style);
void putzed(troffconnection *troff, celltype zed, ordtype style);
char *sputzed(celltype zed, ordtype style);
void putdecname(troffconnection *troff, celltype dec, ordtype style);
// With indexing set and inscript := newinscript for the call.
char *sputdecname(celltype dec, ordtype style, Boolean newinscript);
void putdecors(troffconnection *troff, celltype decors, ordtype style);
char *sputdecors(celltype decors, ordtype style);
void installpagehooks();
// Every root of the typesetting in its fixed order: the shared shapes, the
// format table, the site marks, the naming environments of types.
void pageroots(rootops op);

// Every character the builders write of their own accord (frame characters,
// marks, spaces, operators), so that the character maps can be held
// against them; and those written in the troff style only.
const std::vector<zchartype> &pagecharacters();
const std::vector<zchartype> &troffcharacters();

// ---------------------------------------------------------------- predicates and declarations
// A conjunction whose second conjunct, a relation, continues the chain of
// the first (its first operand is the very cell the first printed last).
listtype chainconjuncts(celltype pred1, celltype pred2);
// Down the right spine (logpred pred2, qntpred pred): ends at an nlpred.
Boolean nlend(celltype pred);
// Down the left spine (logpred pred1): ends at a comment.
Boolean commentstart(celltype pred);
// Holds a predicate other than a line break (predorcmtin: or a comment).
Boolean predin(celltype pred);
Boolean predorcmtin(celltype pred);
// The predicates one a line, each but the last followed by ",".
listtype pppreds(listtype preds);

// ---------------------------------------------------------------- schema texts, boxes, free types
// The schema text in the vertical layout of a box.
celltype ppvsch(celltype sch);
// res after the generic formals of a box's opening line (the paragraph's
// start mark on them when startpara).
listtype ppdefgens(listtype gens, listtype gtcs, listtype res, Boolean startpara);
// One branch of a free type.
celltype ppbra(celltype bra);

// ---------------------------------------------------------------- paragraphs and reports
// A conjecture's body (formals, hypotheses, ⊢? and conclusions) without its
// frame or marks; one operator template ("function 30 leftassoc (_ + _)").
listtype ppthmdef(celltype def);
celltype ppfix(celltype fix);
// Type error reports show their expression also when not quiet (-v).
extern Boolean showexpressions;
// Appends to dest the byte text escaped for troff: each backslash as "\e",
// each "." and "'" after "\&".
void hidecontrol(std::string &dest, const char *src);
// A syntax error's text with U+E020 before the character at point (none at
// the end or beyond), a final U+2028 dropped; an empty text is one space.
std::basic_string<zchartype> fixedwidtherr(const zchartype *text, nattype point);

// Typesets a paragraph onto a connection: a trace paragraph by puttrace,
// every other kind through the paragraph set-up of putdef2.
void putdef(troffconnection *troff, celltype def, ordtype style);
// Typesets every paragraph that is not quiet of the sections read from the
// file path, in their order, onto the connection; after each one `after`
// (when given) is called with it.
void putfile(troffconnection *troff, const char *path, ordtype style, void (*after)(celltype def) = nullptr);
// Lays out ppdef(def) with the style and connection set, without the
// paragraph set-up; restores the style, connection and line length.
void puttrace(troffconnection *troff, celltype def, ordtype style);

// ---------------------------------------------------------------- types and signatures
// Type variables get Greek names and signature variables sigma n, by the
// order in which they are first printed, for the whole run.
celltype ppdectype(celltype dec);
celltype ppconstraint(celltype constraint);
celltype ppconstraints(listtype constraints);
prectype typeprec(celltype type);
assoctype typeassoc(celltype type);
fixitytype typefixity(celltype type);
// A type written with a prefix operator: a power set, or a generic
// abbreviation whose template begins with a word and ends with an operand.
Boolean weaktype(celltype type);
prectype sigprec(celltype sig);
assoctype sigassoc(celltype sig);
fixitytype sigfixity(celltype sig);
// Append the variable's identity to its environment; its position from 1.
nattype extendgreekenv(celltype vartype);
nattype extendsigmaenv(celltype varsig);
// The names a variable has (0: none yet).
nattype greekposition(nattype id);
nattype sigmaposition(nattype id);
// The Greek name of the n-th type variable ("\(*a", "\(*a\(*b", ...).
std::string greekname(nattype n);
// The root procedure of the two naming environments.
void puttyperoots(rootops op);

// ---------------------------------------------------------------- the builders of the syntax
// pppred's indlogs asks for the vertical layout of chains of ∧, ∨ and ⊻;
// ppsch's arg is what the schema text binds over (bottom: nothing) and
// ctfn its capture test.

celltype ppdef(celltype def);
celltype ppterm(celltype term);
celltype pppred(celltype pred, Boolean indlogs);
celltype ppsch(celltype sch, celltype arg, capturetest ctfn);
celltype ppdec(celltype dec);
celltype ppdecls(celltype decls, listtype sep);
celltype ppzed(celltype zed);
celltype ppdecname(celltype dec);
listtype ppdecors(celltype decors);
celltype pptype(celltype type);
celltype ppsig(celltype sig);
celltype pptactic(celltype tac);
celltype ppastm(celltype astm);
celltype ppadec(celltype adec);
celltype ppaexp(celltype aexp);

// ---------------------------------------------------------------- the graph window
// The dependency graph of a declaration and the proof tree of a goal, each
// a picture in the graph language into the next file of the graph
// window's ring of typeset files (pagesession.h), announced to its relay.
void putgraph(troffconnection *troff, celltype dec);
void putprooftree(troffconnection *troff, celltype def);

}  // namespace tarno
