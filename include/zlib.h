// The library of operations on checked Z syntax: the symbol table of words,
// the machine state shared with the interrupt handler, the built-in core and
// toolkit roots, the lookups of sections, templates, rules and tactics by
// name, the default paths of files kept beside a section, and the small tests
// of templates, reports, literals and schema definitions.  The services this
// library takes from the typesetting and the simplifier reach it
// through zlibhooks, whose defaults stand in until those subsystems exist.
#pragma once

#include <csignal>
#include <string>

#include "list.h"
#include "types.h"
#include "zconsts.h"

namespace tarno {

// ---------------------------------------------------------------- symbol table
// The table: an st cell of STBUCKETS lists of words, a word's bucket the sum
// of its characters' values modulo STBUCKETS; new words go in front.
extern celltype symtable;
unsigned hashzcs(const zchartype *zchars);
// The word (a WELD) spelt by zchars, interned first when the table lacks it.
celltype findword(const zchartype *zchars);
// The word and decorations of a litname or refname; FALSE for any other cell.
Boolean namespelling(celltype name, celltype *word, celltype *decors);
// A new litname without decorations of the word spelt by the byte string.
celltype findname(const char *text);
nattype wordtok(celltype word, unsigned lex);
void setwordtok(celltype word, nattype tok, unsigned lex);
// For the Z lexicon the token recorded last for the name's exact decoration
// list, when there is one; otherwise the word's token.
nattype nametok(celltype name, unsigned lex);
void setnametok(celltype name, nattype tok);
// Every word's Z token back to 0; program and tactic tokens stay.
void clearsymtable();
// Interns the word as the lexer does: a word without a Z token (never
// entered, or cleared) becomes a NAME in all three lexicons.
celltype yylookup(const zchartype *zchars);
void p_symtable(rootops op);
void symtableroot(rootops op);

// ---------------------------------------------------------------- machine state
enum machstatetype { MS_IDLE = 0, MS_RUNNING = 1, MS_GC = 2, MS_INTR = 3 };
machstatetype machstatenow();
// With the m trace on, first writes "<who> changes machstate from <old> to
// <new>"; no change is refused.
void setmachstate(machstatetype state, const char *who);
const char *showstate(machstatetype state);

// ---------------------------------------------------------------- core and toolkit roots
// The ten core roots and the 49 toolkit roots, each in the order in which
// every root operation visits it (the order of the roots in a heap image).
#define TARNO_CORE_ROOTS(X) \
    X(normrandname) X(seqrandname) X(memword) X(memdec) X(equalsword) X(equalsdec) \
    X(psword) X(psdec) X(prodword) X(proddec)
#define TARNO_KITS_ROOTS(X) \
    X(arithmosword) X(arithmosdec) X(natword) X(natdec) X(intsword) X(nat1word) X(nat1decors) \
    X(ratword) X(realword) X(fracword) X(fxovword) X(mletword) X(dotdotword) X(neqword) \
    X(leqword) X(geqword) X(ltword) X(gtword) X(sincword) X(sdiffword) X(dresword) \
    X(succword) X(invword) X(idword) X(lengthword) X(fxword) X(plusword) X(minusword) \
    X(timesword) X(rdivword) X(idivword) X(modword) X(uminusword) X(trueword) X(falseword) \
    X(landword) X(lorword) X(lxorword) X(eqword) X(noteqword) X(lessword) X(lesseqword) \
    X(gtrword) X(gtreqword) X(expoword) X(intdivword) X(rdivdec) X(idivdec) X(uminusdec)

#define TARNO_DECLARE_ROOT(r) extern celltype r; void p_##r(rootops op);
TARNO_CORE_ROOTS(TARNO_DECLARE_ROOT)
TARNO_KITS_ROOTS(TARNO_DECLARE_ROOT)
#undef TARNO_DECLARE_ROOT

// The root operations of each group in registry order; INIT is refused (the
// initialisers below make the roots).
void coreroots(rootops op);
void kitsroots(rootops op);
// Make the built-in names and declarations; initcoreroots needs the symbol
// table, initkitsroots the core roots.
void initcoreroots();
void initkitsroots();

Boolean isnumkitname(const char *text);
Boolean iskitname(const char *text);
// A reference to a number type: 𝔸, ℤ, ℕ, ℚ, ℝ or ℚ+ undecorated, or ℕ₁.
Boolean isnumtyperef(celltype term);
// A reference to an undecorated =, ≠, <, ≤, > or ≥.
Boolean isorderref(celltype term);

// ---------------------------------------------------------------- declarations
// The first declaration of the sequence (or list) whose name equals name;
// inclusions have no name and never match.  bottom when none.
celltype finddecl(celltype name, celltype decls);
celltype finddec(celltype name, celltype decs);

// ---------------------------------------------------------------- lookups by name
// The section read last whose name is spelt by zchars, or bottom.
celltype finddoc(const zchartype *zchars);
// The sections read from the file, in ascending position; equal positions
// keep their order in documents.
listtype finddocbypath(const char *path);
// The section, then each of its ancestors once, in the reverse of the order
// in which a depth-first walk of the imports (parents before siblings) first
// reaches them.
listtype allsections(celltype section);
celltype findfix(celltype word, listtype fixs);
celltype findprelude(celltype name);
celltype findrule(const char *text);
listtype findtac(celltype word);

// The path of the file kept in the subdirectory sub beside the section:
// "<dir>/<sub>/<name>", without the directory when the section is the error
// document, lies in the working directory or has no directory.  The name is
// the word's text through the troff map, with "/" made "_"; a name that is
// "." or ".." is refused with a report and gives "".  The word bottom gives
// a path ending in "/".
std::string gendefaultname(celltype section, const char *sub, celltype word);
std::string genscriptname(celltype section, celltype word);
std::string gentestname(celltype section, celltype word);

// ---------------------------------------------------------------- small tests
nattype fixarity(celltype fix);
nattype fixvalc(celltype fix);
Boolean iserrorreport(celltype def);
Boolean islitterm(celltype term);
Boolean isschdef(celltype def);
Boolean isschdefdec(celltype dec);
Boolean isschdec(celltype dec);

// ---------------------------------------------------------------- services from above
// What the library asks of the typesetting (a term or predicate as text,
// for traces) and the simplifier (a side condition, given by its predicate
// zed).  Each default
// stands in until its subsystem installs its own.
struct zlibhooks {
    char *(*sputterm)(celltype term, unsigned style);   // text made with myalloc
    char *(*sputpred)(celltype pred, unsigned style);
    celltype (*etsimppred)(celltype predzed);
};
extern zlibhooks zl_hooks;
char *sputterm(celltype term, unsigned style);
char *sputpred(celltype pred, unsigned style);
celltype etsimppred(celltype predzed);

}  // namespace tarno
