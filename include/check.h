// The type checker: its message tables, the context stack and paragraph
// queue, documents and their scopes, reports, and the steps of a check
// (annotation, constraint generation, solving, normalisation).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "heap.h"
#include "misc.h"
#include "parse.h"

namespace tarno {

// ---------------------------------------------------------------- message tables
// The texts of the scope reports (keys beginning "R_") and of the type
// reports (keys beginning "T_"), read from the installation's message
// files at the first lookup.  A test may point a table's filename elsewhere
// before its first lookup.
extern messtabletype scopemesstable;
extern messtabletype typemesstable;

// The text of a scope or a type report's key.  The first lookup in a table
// reads its file and checks it against the checker's key table: a key the
// file lacks, or a text whose conversions are not those its key's reports
// pass, ends the run with a text naming the file and the key; so does a key
// the checker does not know.
const char *scopemessage(const char *key);
const char *typemessage(const char *key);

// The conversions of a message text in order, one letter each ("ds" for a
// text with %d, then %s); "%%" is a percent sign, not a conversion.  Any
// other '%' gives '?', which no key accepts.
std::string messconversions(const char *text);

// The checker's keys and the conversions their reports pass, sorted by key.
struct reportkey {
    const char *key;
    const char *conversions;
};
extern const reportkey reportkeys[];
extern const size_t nreportkeys;


// ================================================================ the checker
// Ownership of the sections below, by file of tools/check:
//   driver.cpp      context stack, queue, performspec, cknextdef
//   documents.cpp   documents, sections, imports, global insertion, pitching
//   directives.cpp  performing formal paragraphs and directives
//   lookup.cpp      name lookup in signatures, ck2findschema, initvardec
//   reports.cpp     scope and type reports, the end-of-run check
//   roots.cpp       the checker's roots
//   annotate.cpp    fresh type and signature variables on the syntax
//   unify.cpp       type unification and generic instances
//   resolve.cpp     resolving names, types and signatures
//   worklist.cpp    sequents, the worklist, the rules but expressions
//   expressions.cpp the rules of expressions
//   solve.cpp       the phase loop and the solvers
//   normalise.cpp   type normalisation
//   refinement.cpp  unit, refine and expand paragraphs (with translate.cpp, vcs.cpp)
//   phrases.cpp     phrase checks, the tokens at a slot
//   tactics.cpp     tactic and pattern checks

// ---------------------------------------------------------------- options
// Set from the command line (zcheck, later the session); plain globals so
// that the library reads them without the session.
extern Boolean wopt;   // -w: scope warnings are dropped
extern Boolean wsopt;  // -ws sets, -Ws clears: non-standard features are reported
extern Boolean dcopt;  // -d c: constraint generation and solving traced on standard error
extern Boolean dpopt;  // -d p: documents traced
extern Boolean deopt;  // -d e: refinement environments traced
extern Boolean vopt;   // -v: no windows
// A letter of the -d option that the checker reads: its flag set, true;
// false for any other letter.
bool checkdebugletter(char letter);
// The message files read from dir/scope and dir/type instead of the
// installation's (nothing when dir is empty).
void usemessagedir(const std::string &dir);

// ---------------------------------------------------------------- context stack
// One record per level of checking: the base level, the main document's
// level, and one per phrase check while it runs.  Records are plain memory,
// reused through a free list; their cell fields are collection roots.
struct docstack {
    celltype doc;        // the document checked into, or bottom
    celltype def;        // the paragraph being checked, or bottom
    listtype specdefs;   // paragraphs waiting for delivery, newest first
    int32_t reckless;    // 1 while the reckless directive is in force
    int32_t intactic;    // 1 while a tactic or pattern is checked
    docstack *next;      // the level below
};
extern docstack *checker;
// The stand-by document of paragraphs met before any section header (not
// listed among the documents; bottom until needed).  A root.
extern celltype standbydoc;

void initdocstk();
void docstkpush(celltype doc, celltype def);
void docstkpop();
void gcdocstk();
// The main document: name.z (or name.tex under LaTeX mark-up) on the
// document search path; 1 when found and the parser started, else 0.
int performspec(const char *name);
// The next paragraph for delivery (never bottom); may collect garbage.
celltype cknextdef();

// ---------------------------------------------------------------- documents
enum multitype { SHRUG = 0, SAMEDEC = 1, MOANED = 2 };

celltype newdoc(celltype word, celltype path, nattype sitec, nattype pos);
void performsect(celltype sectdef);
void performimport(celltype sectdef, celltype parent);
void pfmimport(celltype parent, celltype sectdef);
void importnames(celltype parent);
void globalinsdecs(listtype decs);
Boolean multiplecheck(celltype dec);
multitype multicheck(celltype dec, celltype sig);
void finishdoc();
void performenddoc();
void pitchdef(celltype def);
// Stable sort by ascending line of a list given newest first.
listtype sortdefsbyline(listtype defs);

// The word's text as the base library prints Z strings (characters beyond
// ASCII as their code points), for traces and report arguments.
std::string wordtext(celltype word);
// TRUE when the word is spelt as the ASCII text.
bool wordis(celltype word, const char *text);
// A Z string written as a UTF-32 literal.
inline const zchartype *zstring(const char32_t *text) { return reinterpret_cast<const zchartype *>(text); }
// The kind of a paragraph behind its door.
inline unsigned defkind(celltype def) { return kindof(doordefval(def)); }
// The kind of a declaration behind its door.
inline unsigned deckindof(celltype dec) { return kindof(doordecval(dec)); }

// ---------------------------------------------------------------- paragraphs and directives
void performdef(celltype def);
void inscope(celltype def);
void unusedmoans(celltype def);
void unusedgens(listtype gens);
void initgensdoc(listtype gens);
void performfixs(listtype fixs, celltype def);
void performabbr(celltype abbrdef);
void performtame(celltype tamedef);
void performreckless(celltype reckdef);

// ---------------------------------------------------------------- lookup
// (known, dec, sch): known FALSE only when the search met an unbound
// signature variable; dec the declaration found or bottom; sch the schema
// text of the variable passed through, or bottom.
celltype decinsig(celltype name, celltype sig, celltype sch);
celltype knowndec(celltype name, celltype sig);
celltype decinenv(celltype name, celltype sig);
// Puts the checker's schema lookup into the parser's hook ck2findschema:
// the schema definition of a name in the current document's environment.
void installschemalookup();
void initvardec(celltype vardec);

// ---------------------------------------------------------------- reports
// Format arguments are those of yyerror (parse.h): integers and strings in
// the order the key's text takes them.
void scopeerror(celltype zed, celltype why, celltype who, const char *key, std::initializer_list<yyarg> args = {});
void srerror(celltype zed, celltype who, const char *key, std::initializer_list<yyarg> args = {});
void nserror(celltype zed, const char *what);
void undefref(celltype zed, celltype name, int link);
// A type report's text takes the format arguments its key's conversions name.
void tcerror(const char *ename, celltype expect, const char *iname, celltype infer, const char *key, celltype who,
             celltype zed, std::initializer_list<yyarg> args = {});
listtype endoferrors();

// ---------------------------------------------------------------- roots
// The checker's roots (the context stack, the documents' cells it keeps):
// INIT and GC; the root registry of the session (user.h) calls them, and
// cknextdef collects through the heap's hp_collectroots.
void checkroots(rootops op);

// ---------------------------------------------------------------- annotation
void vadef(celltype def);
void vasch(celltype sch);
void vaschs(listtype schs);
void vadec(celltype dec);
void vadecls(celltype decls);
void vapred(celltype pred);
void vapreds(listtype preds);
void vaterm(celltype term);
void vaterms(celltype terms);
void vacmstm(celltype cmstm);
void vagtcs(listtype gtcs);

// ---------------------------------------------------------------- unification
enum tertiary { YES = 0, NO = 1, MAYBE = 2 };
// Bindings made are permanent, also when the answer is NO.
tertiary unify(celltype type1, celltype type2);
tertiary unifysigs(celltype sig1, celltype sig2);
Boolean makesubst(celltype var, celltype type);
Boolean occursintype(celltype var, celltype type);
Boolean occursinsig(celltype var, celltype sig);
// An instantiation environment is a list of pairs (parameter, type) or
// (constrainable parameter, signature); bottom when the shapes differ.
listtype instances(celltype gentype, celltype insttype, listtype env);
listtype siginstances(celltype gensig, celltype instsig, listtype env);
celltype insig(celltype sig, listtype env);

// ---------------------------------------------------------------- resolution
void ckname(celltype name, celltype env);
void cknames(celltype names, celltype env);
void cktype(celltype type, celltype env);
void cksig(celltype sig, celltype env);
void multigens(listtype gens);
celltype dummydec(celltype name);
listtype dummyenv(listtype gens);

// ---------------------------------------------------------------- constraint generation
// The constraints left unsolved after the worklist and the solver.
listtype typecheck(celltype sequent);
void ckdef(celltype def, celltype env);
// (new sequents newest first, constraints newest first)
celltype lcsequent(celltype sequent, listtype constraints);
celltype opdectype(celltype dec);

// ---------------------------------------------------------------- solving
listtype solve(listtype constraints);
listtype gtcsenv(listtype gtcs);

// ---------------------------------------------------------------- normalisation
void nrdef(celltype def);
celltype nrtypestart(celltype type);
void nrschstart(celltype sch);
void nrtermstart(celltype term);
void nrpredstart(celltype pred);
void nrdecstart(celltype dec);
void nrdeclsstart(celltype decls);
void nrpatsonly(celltype tac);
// A type in a plain fixed form (UTF-8, unbound variables written "?"), a
// declaration as "name[generics] : type", and every section's own global
// declarations in reading order, one "section: declaration" line each.
std::string typetext(celltype type);
std::string plainname(celltype name);
std::string declarationtext(celltype dec);
void dumpglobaltypes(FILE *fp);

// ---------------------------------------------------------------- phrases
// Each parses its phrase (text) or file (path) through the mark-up command
// in doc and checks it in env on a context level of its own.  The result
// is the parser's wrapper paragraph when the check raised nothing, else the
// oldest report that is not a warning; when only warnings were raised, the
// last of them, and the wrapper is queued for the next cknextdef.  A
// syntax report of the parser, or bottom when the command could not run,
// is returned as it stands.  doc's flawed flag is left as it was.
celltype cknextdec(const char *text, celltype env, celltype doc);
celltype cknextdecls(const char *text, celltype env, celltype doc);
celltype cknextdecor(const char *text, celltype doc);
celltype cknextname(const char *text, celltype doc);
celltype cknextpred(const char *text, celltype env, celltype doc);
celltype cknextsch(const char *text, celltype env, celltype doc);
celltype cknexttac(const char *path, celltype doc);
// The expression's type unified with expect; a quiet T_SUBST naming name
// when they do not unify.
celltype cknextterm(const char *text, celltype expect, celltype env, celltype doc, celltype name);
// The list checked as a tuple of its expressions, unified with expect.
celltype cknextterms(const char *text, celltype expect, celltype env, celltype doc);
celltype ckthatterm(const char *path, celltype env, celltype doc);
// The paragraph checked as a whole, in env.
celltype ckthisdef(celltype def, celltype env, celltype doc);
// Puts the checker's answer into the program grammar's hook ck2toks: the
// token records visible at a slot, those of the outermost unit first.
void installslottokens();

// ---------------------------------------------------------------- tactics
// A tactic about to run at position zed: copied (with the bindings of a
// deferred tactic), its recursive references bound, its jokers resolved
// and its string terms checked, with reports not recorded.  Gives the new
// tactic paragraph holding the copy, which becomes the top level's
// paragraph (and doc its document).
celltype cktaconly(celltype tac, celltype env, celltype doc, celltype zed);
// The patterns of a tactic at position zed checked in place on a level of
// its own, reports not recorded; gives a tactic paragraph holding tac.
celltype ckpatsonly(celltype tac, celltype env, celltype doc, celltype zed);
// rec: pairs (name of a recursive tactic, its body), innermost first.
void ckreftacs(celltype tac, listtype rec);
// The jokers visible at a tactic position over env, inner over outer.
celltype staticwalk(celltype zed, celltype env);
void cktaconly2(celltype tac, celltype env, celltype zed);
void ckpatsonly2(celltype tac, celltype env, celltype zed);
// Heap bytes allocated while checking patterns and building joker
// environments, and their trace lines.
extern uint32_t ckspaceused;
extern uint32_t swspaceused;
void traceck();

// ---------------------------------------------------------------- refinement
// A unit, refine or expand paragraph checked and pitched; a refine
// paragraph's verification conditions become the open goals of its proof.
void ckfwdef(celltype def);

}  // namespace tarno
