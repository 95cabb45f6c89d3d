// The library of operations on checked Z syntax: the symbol table of words,
// the machine state shared with the interrupt handler, the built-in core and
// toolkit roots, declaration sequences, lists and signatures, type equality,
// abbreviations and fresh generic instances, the plain copy, syntactic
// equality, the declarations in scope and localisation, carrier terms,
// chains of relations and predicate lists, the lookups of sections,
// templates, rules and tactics by name, the default paths of files kept
// beside a section, the small tests of templates, reports, literals and
// schema definitions, the site numbering, the search by site and the
// queries over sites and uses, and matching with jokers.  The services this library takes from the typesetting
// and the simplifier reach it through zlibhooks, whose defaults stand in
// until those subsystems exist.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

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

// ---------------------------------------------------------------- declaration sequences
// A decls value is the syntax's chain of consdecls ended by nildecls (or, in
// patterns, by a joker form); walks stop at the first cell that is not
// consdecls unless said otherwise.  Boolean results are 0 and 1.
//
// The first declaration of the sequence (or list) whose name equals name;
// inclusions have no name and never match.  bottom when none.
celltype finddecl(celltype name, celltype decls);
celltype declsfoot(celltype decls);
celltype declsreverse(celltype decls);
// In place: the chain turned round, its first cell ended by a new nildecls.
celltype declsreversequick(celltype decls);
nattype declslength(celltype decls);
celltype declsappend(celltype x, celltype y);
celltype declsappendquick(celltype x, celltype y);
// Counting from 1; 0 also gives the first; bottom past the end.
celltype declsitem(nattype n, celltype decls);
Boolean declmember(celltype dec, celltype decls);
nattype declsposition(celltype dec, celltype decls);
celltype declsdrop(celltype decls, nattype n);
celltype declstake(celltype decls, nattype n);
listtype decls2decs(celltype decls);
celltype decs2decls(listtype decs);
Boolean jokersin(celltype decls);
Boolean anyincls(celltype decls);
Boolean allsyns(celltype sch);
// pair(the declarations that share no component name with any other
// element, the rest), both new plain sequences in input order.
pairtype nonmergeddecls(celltype decls);

// ---------------------------------------------------------------- declaration lists by name
// Names as keys of a hash table: two names have equal keys exactly when
// equalnames holds of them (the same word and equal decorations).  A joker
// or wild name equals nothing and has no key.  A key holds the word's door
// serial, which no collection changes.
bool namekey(celltype name, std::string &key);

// A name's spelling for the tables below: its word, its decorations and a
// hash of both (false for a joker or wild name, which equals nothing).  Two
// names are spelt alike exactly when equalnames holds of them.  The word is
// a cell, so spellings serve only while no collection runs.
struct namespelt {
    celltype word, decors;
    uint64_t hash;
};
bool namehash(celltype name, namespelt *out);
bool samespelling(const namespelt &a, const namespelt &b);

// A hash table from names to values, for a walk that meets many names
// while no collection runs: open addressing over the spellings, with no
// allocation per entry.
template <typename V>
class namemap {
public:
    // The value of the name's entry, or nullptr (also for a name without a
    // spelling).
    V *find(celltype name) {
        namespelt s;
        return slots.empty() || !namehash(name, &s) ? nullptr : find(s);
    }
    V *find(const namespelt &s) {
        if (slots.empty()) return nullptr;
        slot &x = at(s);
        return x.used ? &x.value : nullptr;
    }
    // The name's entry, made with value v when it had none (*added says
    // which); nullptr for a name without a spelling.
    V *insert(celltype name, const V &v, bool *added) {
        namespelt s;
        return namehash(name, &s) ? insert(s, v, added) : nullptr;
    }
    V *insert(const namespelt &s, const V &v, bool *added) {
        if (2 * (used + 1) > slots.size()) grow();
        slot &x = at(s);
        *added = !x.used;
        if (!x.used) {
            x = slot{s, v, true};
            used++;
        }
        return &x.value;
    }
    size_t size() const { return used; }
    // f(spelling, value) for every entry, in no particular order.
    template <typename F>
    void each(F f) const {
        for (const slot &x : slots)
            if (x.used) f(x.name, x.value);
    }

private:
    struct slot {
        namespelt name;
        V value;
        bool used;
    };
    std::vector<slot> slots;   // a power of two in size, at most half used
    size_t used = 0;

    slot &at(const namespelt &s) {
        size_t mask = slots.size() - 1;
        for (size_t i = s.hash & mask;; i = (i + 1) & mask)
            if (!slots[i].used || (slots[i].name.hash == s.hash && samespelling(slots[i].name, s))) return slots[i];
    }
    void grow() {
        std::vector<slot> old(slots.empty() ? 16 : 2 * slots.size());
        old.swap(slots);
        for (slot &x : old)
            if (x.used) at(x.name) = x;
    }
};

// The declarations of a list by name, each name standing for the first
// element that has it, as finddec finds it: elements without a name
// (inclusions and the pattern forms) are passed over.  Made and used while
// no collection runs.
class decsbyname {
public:
    explicit decsbyname(listtype decs);
    // The first element whose name equals name, or bottom.
    celltype find(celltype name) const;
    // How many elements have the name.
    nattype count(celltype name) const;

private:
    struct entry {
        celltype first;
        nattype count;
    };
    mutable namemap<entry> index;
};

celltype finddec(celltype name, listtype decs);
Boolean decmember(celltype dec, listtype decs);
Boolean interdecs(listtype a, listtype b);
listtype filterdecs(listtype a, listtype b);
listtype subsetdecs(listtype a, listtype b);
// pair(a's elements without a namesake in b, pairs (element, namesake)),
// both in the reverse of a's order.
pairtype diffdecs(listtype a, listtype b);
listtype subtractdecs(listtype decs, celltype names);
Boolean anymerges(listtype decs, listtype all);
// Name order, inclusions last; namesakes and inclusions each come out in the
// reverse of their input order.  The argument is not changed.
listtype sortdecs(listtype decs);
// trip(kept declarations, merge pairs (dropped, kept), clashes (name, kept
// type, dropped type)) of a list in sortdecs order; only neighbours merge,
// and merging stops at the first inclusion.  Clashes only when moan is 1.
celltype mergedecs(listtype decs, Boolean moan);
// pair(the declarations whose first decoration is neither "!" nor "'", in
// reverse order, a boolebox 64 when any was left out, else 63).
pairtype predecs(listtype decs);
listtype decs2xdecs(listtype decs);
listtype schtermxdecs(celltype term);
listtype hypxdecs(celltype hyp);
listtype hypxdecss(celltype hyp);

// ---------------------------------------------------------------- signatures
// The components of a signature.  The list is shared (with the signature's
// own schemasig, or with later calls on the same merge or override, whose
// result is kept while the heap's epoch lasts and no part below it changed):
// callers never change it in place.
listtype sigdecs(celltype sig);
// The canonical form of a signature: merges of schema signatures made one
// schema signature, the rest turned to a right-nested merge in sigcmp order.
celltype expandsig(celltype sig);

// ---------------------------------------------------------------- decoration and declaration queries
listtype dcdecs(listtype decs, celltype decor);
celltype dcdecls(celltype decls, celltype decor);
listtype uddecs(celltype decor, listtype decs);
celltype uddecls(celltype decor, celltype decls);
nattype decsite(celltype dec);
listtype decallgens(celltype dec);
listtype decallgtcs(celltype dec);

// ---------------------------------------------------------------- type and value equality
Boolean equaltypes(celltype s, celltype t);
Boolean eqlog(celltype a, celltype b);
Boolean eqstr(celltype a, celltype b);
Boolean eqnumb(celltype a, celltype b);

// ---------------------------------------------------------------- types and abbreviations
celltype expand1type(celltype abbr);
celltype expandtype(celltype type);
Boolean eatype(celltype type);
celltype deepexpand(celltype type);
// These four answer 1 for the unfinished case: isknownsig is 1 when the
// signature is NOT fully known, isnormalsig and isnormalised 1 when it is
// NOT normalised (an unbound variable or a generic signature is left).
Boolean isknownsig(celltype sig);
Boolean isnormalsig(celltype sig);
Boolean isnormalised(celltype type);
Boolean isinstsig(celltype sig);
Boolean isinsttype(celltype type);
celltype charactype(celltype sch);

// ---------------------------------------------------------------- fresh generic instances
// pair(fresh type, fresh constraints) with renewed variables: within one
// call every renewed variable has one new counterpart.  fresh and freshsig
// use the tables the last freshstart left.
pairtype freshstart(celltype type, listtype constraints, listtype env);
celltype fresh(celltype type, listtype env);
celltype freshsig(celltype sig, listtype env);
listtype freshsigs(listtype sigs, listtype env);
celltype freshdec2(celltype dec, listtype env);
listtype freshdecs2(listtype decs, listtype env);
celltype freshconstraint(celltype c, listtype env);
listtype freshconstraints(listtype cs, listtype env);
void generify(listtype gens);
void ungenerify(listtype gens);
celltype genstoterms(listtype gens);
celltype fullyexpand(celltype type);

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

// ---------------------------------------------------------------- structural copy
// The plain copy of each category: unchecked (types bottom, references and
// jokers unbound, sites 0), new cells throughout but for what the copy
// shares (words, decorations, templates, connectives, numbers and strings,
// a reference's name).  Neighbouring variable declarations that share one
// type term share one copy of it; a chain of relations stays a chain.
celltype cpterm(celltype term);
celltype cpterms(celltype terms);
celltype cppred(celltype pred);
celltype cpsch(celltype sch);
celltype cptyte(celltype tyte);
// prevtyte and prevtyte2: the type term of the declaration before it and
// that term's copy; a variable declaration of the same type term gets the
// same copy.
celltype cpdec(celltype dec, celltype prevtyte, celltype prevtyte2);
celltype cpdecls(celltype decls);
celltype cpname(celltype name);
celltype cpnames2(celltype names);
celltype cprenms(celltype renms);
celltype cpstr(celltype str);
celltype cpnumb(celltype numb);
celltype cphyp(celltype hyp);
celltype cpgen(celltype gen);
celltype cpjok(celltype jok);
listtype cppreds(listtype preds);
listtype cpschs(listtype schs);
listtype cpdeclist(listtype decs);
listtype cpdeclslist(listtype declss);
listtype cpnames(listtype names);
listtype cpnameslist(listtype namess);
listtype cprenmslist(listtype renmss);
listtype cptermlist(listtype terms);
listtype cptermslist(listtype termss);
listtype cpgens(listtype gens);
listtype cpjoks(listtype joks);
// Tactics and patterns, with the environment of recursive tactic names (a
// list of pairs (name, tactic)).
celltype deferout(celltype tac, listtype joks, listtype env);
celltype cppat(celltype pat, listtype env);
listtype cppats(listtype pats, listtype env);
celltype cptaconly(celltype tac, listtype env);
listtype cptacs(listtype tacs, listtype env);

// ---------------------------------------------------------------- syntactic equality
// Equality up to the correspondence c, a list of pairs (declaration of the
// first phrase, declaration of the second that stands at the same place).
// The binders give back the correspondence of their scope, or bottom.
Boolean eqterm(celltype t, celltype u, listtype c);
Boolean eqterms(celltype t, celltype u, listtype c);
Boolean eqpred(celltype p, celltype q, listtype c);
Boolean eqpreds(listtype p, listtype q, listtype c);
listtype eqsch(celltype s, celltype t, listtype c);
listtype eqhyp(celltype h, celltype k, listtype c);
Boolean eqdef(celltype d, celltype e, listtype c);
Boolean eqdec(celltype d, celltype e, listtype c);
Boolean eqdecls(celltype d, celltype e, listtype c);
Boolean eqsig(listtype l, listtype m, listtype c);
Boolean eqnames(celltype a, celltype b);
Boolean eqrenm(celltype r, celltype s, listtype c);
Boolean eqrenms(celltype r, celltype s, listtype c);
// Equal literal values: sets without order or repetition, tuples, bindings
// in any order, numbers and strings.
Boolean elterm(celltype t, celltype u);
Boolean elsets(celltype t, celltype u);
Boolean eltuples(celltype t, celltype u);
Boolean elbinds(celltype t, celltype u);

// ---------------------------------------------------------------- chains and predicate lists
// p and the relation q chain when p's right operand (p's last conjunct's,
// every conjunction of p chaining itself) is the very cell of q's left one.
Boolean chainableconjuncts(celltype p, celltype q);
Boolean chainableconjunction(celltype pred);
// The same with structural equality of the shared operand.
Boolean stillchainableconjuncts(celltype p, celltype q);
// The same, a conjunction on either side standing for its last conjunct.
Boolean stillchainable(celltype p, celltype q);
// In place: q's left operand becomes the very cell of p's right one.
void chainlatter(celltype p, celltype q);
celltype conjstopred(listtype preds);
celltype conjstoconjpred(listtype preds);
celltype disjstopred(listtype preds);
listtype predtoconjs(celltype pred);
listtype pred2conjs(celltype pred);
listtype predtodisjs(celltype pred);
Boolean isconjunct(celltype p, celltype q);
celltype predtoconjpred(celltype pred);
celltype termsfoot(celltype terms);
celltype termsreverse(celltype terms);
celltype termsreversequick(celltype terms);
nattype termslength(celltype terms);
celltype termsappend(celltype x, celltype y);
celltype termsitem(nattype n, celltype terms);
Boolean termsmember(celltype t, celltype terms);

// ---------------------------------------------------------------- scope and localisation
// The signature in scope at the cell zed (compared by identity) beneath the
// node, searched under sig: an override chain whose innermost scope is
// rightmost; bottom when the cell is not there.  lddef starts from the
// paragraph (the paragraph itself gives the empty schemasig).
celltype lddef(celltype def, celltype zed);
celltype ldsch(celltype sch, celltype zed, celltype sig);
celltype ldschs(listtype schs, celltype zed, celltype sig);
celltype ldpred(celltype pred, celltype zed, celltype sig);
celltype ldpreds(listtype preds, celltype zed, celltype sig);
celltype ldterm(celltype term, celltype zed, celltype sig);
celltype ldterms(celltype terms, celltype zed, celltype sig);
celltype lddec(celltype dec, celltype zed, celltype sig);
celltype lddecs(listtype decs, celltype zed, celltype sig);
// sig overridden by each text's signature in turn.
celltype schstoenv(listtype schs, celltype sig);
// Sets the text's signature (and the type of each inclusion's type term);
// included components become local declarations of the text in doc.
void localisesch(celltype sch, celltype doc);

// ---------------------------------------------------------------- carriers
enum carriertype { NOT_CARRIER = 0, GENERIC_CARRIER = 1, NONGENERIC_CARRIER = 2 };
// The term that denotes the carrier of the type, typed ℙ of it.
celltype typetoterm(celltype type);
// The schema term of the carrier of a schema type of the signature.
celltype sigtoterm(celltype sig);
carriertype istermcarrier(celltype term, celltype type);
// The characteristic tuple of a schema text; typed when checked is 1.
celltype characterm(celltype sch, Boolean checked);

// ---------------------------------------------------------------- sites and uses
// A site numbers a selectable node within its paragraph, from 1 in the order
// in which the paragraph is written (an infix operator's name after its
// first operand); base + site - 1 is its absolute site in its file.
//
// Numbers the paragraph for the document: every selectable node gets its
// site, the paragraph's max the count, and every declaration referred to a
// use (descending by position within the document; a paragraph numbered for
// the error document records uses of its own declarations only).
void ptdef(celltype def, celltype doc);

// The zed of the node numbered site in the paragraph, or bottom.  With
// tracing 1 the zeds of the terms, predicates and schema texts the search
// entered are left in actrace, the one entered last first.
celltype acdef2(celltype def, nattype site, Boolean tracing);
// The zed of the node at the absolute site in the document's placed,
// counted paragraphs, its zed field linked to the constructs around it.
celltype acdoc(celltype doc, nattype absolute);
// The same in the sections read from the file ("/dev/stdin" names the root
// document's file, rootpath).
celltype acspec(const char *path, nattype absolute);
// The statistics line of the searches' allocation.
void traceac();
// The trace of the last search (not a root: read it before a collection).
extern celltype actrace;
// The path of the root document, set by the session.
extern const char *rootpath;

enum wheretype { NEITHER = 0, BEFORE = 1, AFTER = 2, BOTH = 3 };
nattype zedsite(celltype zed);
// A new list of the zeds, sites descending; equal sites in reverse order.
listtype sortzeds(listtype zeds);
// The report recorded at the site of the paragraph (an error before a
// warning, the oldest of equals), or bottom.
celltype contexterror(celltype def, nattype site);
// 1 when no use of the declaration is a conuse.
Boolean allusestypeset(celltype dec);
// Where the uses at sites from s1 on lie relative to s2.
wheretype alluseswhere(listtype decs, nattype s1, nattype s2);
Boolean decsusedhere(listtype decs, nattype lo, nattype hi);
// The theorem's last predicate (hypotheses, then consequents) whose site is
// at most the site, or bottom; whether the site lies in its predicates.
celltype findpred(nattype site, celltype def);
Boolean siteinpreds(nattype site, celltype def);
// 1 when the schema text and the predicate refer freely to different
// declarations (in the order met), bound those of the theorem's generic
// parameters, hypothesis schema texts and environment.
Boolean released(celltype sch, celltype pred, celltype def);

// ---------------------------------------------------------------- services from above
// What the library asks of the typesetting (a term or predicate as text,
// for traces) and the simplifier (a side condition, given by its predicate
// zed).  Each default stands in until the real one is installed.
struct zlibhooks {
    char *(*sputterm)(celltype term, unsigned style);   // text made with myalloc
    char *(*sputpred)(celltype pred, unsigned style);
    celltype (*etsimppred)(celltype predzed);
};
extern zlibhooks zl_hooks;
char *sputterm(celltype term, unsigned style);
char *sputpred(celltype pred, unsigned style);
celltype etsimppred(celltype predzed);

// ---------------------------------------------------------------- rebinding
// A declaration map is a list of pairs (old declaration, new declaration);
// the first pair whose left part is the very declaration counts, and a
// declaration without a pair stays as it is.  Rebinding points references
// at the new declarations and shares what it need not change: a node
// beneath which nothing changed comes back as itself (callers compare by
// identity), lists of terms, predicates and names are new only up to their
// last changed element.  Type terms, θ terms, schema predicates and the
// variable declarations of a declaration list always come back new.
celltype rbterm(celltype term, listtype map);
celltype rbpred(celltype pred, listtype map);
listtype rbpreds(listtype preds, listtype map);
// pair(text, map extended by the text's components when it was remade).
pairtype rbsch(celltype sch, listtype map);
// pair(list, map extended by each text in turn).
pairtype rbschs(listtype schs, listtype map);
celltype rbtyte(celltype tyte, listtype map);
celltype rbrenms(celltype renms, listtype map);
// The components of S[new/old, ...] from S's components decs: quin(results,
// declaration pairs (old, new), unknown renamings, repeated renamings as
// pairs (renaming, the earlier one of the same old name), clashing
// declarations), each list in the reverse of the order found.  Sets the
// type term and synonym flag of each accepted renaming's new declaration
// and the dec of each accepted renaming.
celltype renamedecs(celltype renms, listtype decs);
celltype renmsreversequick(celltype renms);
celltype renmsappendquick(celltype x, celltype y);
nattype renmslength(celltype renms);
celltype findrenm(celltype name, celltype renms);

// ---------------------------------------------------------------- grounding
// The checked, self-contained copy: every node new, every declaration the
// grounded text introduces renewed in the error document and every
// reference to one pointed at its renewal (through the map, which grows at
// every binder), references outside left alone, types and signatures
// grounded too.  In reasoning mode a conjunction written across lines or
// with ";" becomes ∧ and a line-break predicate true; gddef sets the mode
// for its own run and restores the one it found.
extern Boolean gdreasoning;
// The heap bytes allocated inside gddef so far in the run.
extern long gdspaceused;
celltype gddef(celltype def, Boolean reasoning);
listtype gddefs(listtype defs, Boolean reasoning);
celltype gdzed(celltype zed);
celltype gdterm(celltype term, listtype map);
celltype gdterms(celltype terms, listtype map);
celltype gdpred(celltype pred, listtype map);
listtype gdpreds(listtype preds, listtype map);
// pair(new text, map extended by its signature).
pairtype gdsch(celltype sch, listtype map);
// pair(new hyp, map extended by all its schema texts).
pairtype gdhyp(celltype hyp, listtype map);
celltype gddecls(celltype decls, listtype map);
celltype gddec(celltype dec, listtype map);
celltype gdincldec(celltype dec, listtype map);
celltype gdgen(celltype gen);
// pair(new list, map extended by the parameters it did not hold).
pairtype gdgens(listtype gens, listtype map);
celltype gdname(celltype name, listtype map);
celltype gdnames(celltype names, listtype map);
celltype gdrenm(celltype renm, listtype map);
celltype gdrenms(celltype renms, listtype map);
celltype gdtype(celltype type, listtype map);
celltype gdsig(celltype sig, listtype map);
// The declarations replaced through the map; bottom stays bottom.
listtype gdthetadecs(listtype decs, listtype map);
celltype gdfret(celltype fret, listtype map);
listtype gdfrets(listtype frets, listtype map);
listtype gdbras(listtype bras, listtype map);
// Program text: names copied, statements, bodies and declarations
// grounded, expressions, ranges, types, tokens and slots shared.
celltype gdadec(celltype adec, listtype map);
listtype gdadecs(listtype adecs, listtype map);
celltype gdbody(celltype body, listtype map);
celltype gdastm(celltype astm, listtype map);
listtype gdastms(listtype astms, listtype map);
listtype gdalts(listtype alts, listtype map);
listtype gdelsif(listtype elsif, listtype map);
// Writes "allocated <gdspaceused> bytes in gddef" through the trace writer.
void tracegd();

// ---------------------------------------------------------------- replacement and joker environments
// The new goal of an inference step: a copy of the paragraph (axiomatic,
// free type or theorem; unit, refinement and expansion paragraphs too) in
// which every term, predicate, schema text and declaration that is a key of
// env (a list of pairs (old cell, new cell), compared by identity, the first
// pair counting) stands as a grounded copy of its replacement; the parts of
// a replaced node are never visited.  Otherwise the copy is grounded under
// decpairs: binders renewed in the error document, references and types
// through the map.  A theorem comes back without a name and with an open
// tactic; the first three kinds keep their source's environment and
// document.  rpdef sets rpjoking to 1: rebuilt cells keep their source's
// joker lists.
extern int rpjoking;
// The heap bytes allocated inside rpdef so far in the run.
extern long rpspaceused;
celltype rpdef(celltype def, listtype env, listtype decpairs);
// The same for a predicate; rpjoking := joking.
celltype rppredicate(celltype pred, listtype env, listtype decpairs, int joking);
// The type with the very cell orig replaced by rpment; given and generic
// types and unbound type variables shared, the rest new.
celltype rptype(celltype type, celltype orig, celltype rpment);
// Writes "allocated <rpspaceused> bytes in rpdef" through the trace writer.
void tracerp();

// A joker environment (pairs (joker declaration, zed of the node it stands
// for), the first pair for a declaration its binding) travels on the joks
// fields of a paragraph's nodes.  jkdef(def, env) writes on every node the
// walk reaches the jokers whose zed names it and returns env; jkdef(def,
// bottom) collects them into a new environment of zeds into def.  A
// binding to a node without a joks field of its own (a renaming list, a
// type) is kept across one spread and collect when its node is still in the
// collected paragraph, and reported by a trace line otherwise.
extern long jkspaceused;
celltype jkdef(celltype def, listtype env);
// The dec of each joker cell, in order.
listtype joks2decs(listtype joks);
// Writes "allocated <jkspaceused> bytes in jkdef" through the trace writer.
void tracejk();
// The root of the bindings set aside between a spread and a collect.
void jokerenvroots(rootops op);

// The boxed form of an axiomatic paragraph (conjuncts one a line, the box
// kind made explicit); any other paragraph comes back as it is.
celltype enbox(celltype def);

// ---------------------------------------------------------------- free and other declarations
// Each walk takes a list of bound declarations and an accumulator and
// gives the accumulator with every declaration the phrase refers to and
// does not bind added once, the one met last in front.  The free walks
// (fv) report every such declaration but equality, meeting an
// application's argument before its function and a relation's operand
// before the relation; odterm only the declarations of no paragraph,
// meeting the function and the relation first.
listtype fvterm(celltype term, listtype bound, listtype acc);
listtype fvpred(celltype pred, listtype bound, listtype acc);
// A schema text: its declarations' type terms, then its predicate with its
// components bound.
listtype fvsch(celltype sch, listtype bound, listtype acc);
// A declaration's type term, its generic parameters bound.
listtype fvdec(celltype dec, listtype bound, listtype acc);
listtype odterm(celltype term, listtype bound, listtype acc);

// ---------------------------------------------------------------- normal forms
// A declaration in normal form declares its name over the carrier of its
// type; what it said of the name becomes a conjunct: x ∈ S for x : S, x = e
// for x == e, the new reference to x denoting refdec.
celltype normpred(celltype dec, celltype refdec);
// pair(declaration, predicate): a new declaration over the carrier with its
// conjunct in front of pred, unless the declaration already is over one or
// its type is not yet known (then both unchanged).  An inclusion is fatal.
pairtype normdec(celltype dec, celltype pred, celltype refdec);
// The conjunct alone, x denoting its namesake in decs; an inclusion's is
// its schema predicate.
celltype normdec2(celltype dec, listtype decs);
// As normdec but always normalised; x == e gives x ∈ carrier ∧ x = e ∧ pred.
pairtype normdec5(celltype dec, celltype pred, celltype refdec);
// A new schema predicate of the inclusion's term.
celltype normincl(celltype incl);
// A new text with its named declarations over carriers; each declaration's
// conjunct, and each inclusion's schema predicate, goes in front of the
// predicate as the declarations are walked, and the predicate is rebound
// to the new text's components.
celltype normsch(celltype sch);
// trip(the new declarations, the predicate rebound to them, the pairs (old
// component, new component)); inclusions are kept without predicates.
celltype normsch3(celltype sch);
// pair(the declarations of both texts normalised and merged in name
// order, the conjunction of both predicates rebound to them).  Neither text
// may hold an inclusion.
pairtype norm2schs(celltype s, celltype t);
// pair(conjunct, e) for the first conjunct x = e or e = x with x a
// reference to dec and e free of dec, or bottom.
pairtype findconj(celltype dec, listtype conjuncts);
// trip(conjunct, other side, θ side) for the first conjunct θS = e or
// e = θS, both sides θ terms, whose θ side binds every component of the
// inclusion and whose other side none; or bottom.
celltype findthetaconj(celltype incl, listtype conjuncts);

// ---------------------------------------------------------------- conjectures of paragraphs and proofs
// The consistency conjecture of an axiomatic paragraph, grounded: ∃ T • true
// for a schema definition S == T, else ∃ declarations • predicate.
celltype existsconjecture(celltype def);
// The leaves of the conjecture's proof in subgoal order: the conjecture
// itself while open or suspended, else each subgoal that is a lemma (has a
// name) or open, and the leaves of every other subgoal's proof.
listtype lemmasandleaves(celltype def);

// ---------------------------------------------------------------- toolkit lookups
// The declaration of the name in the toolkit sections ("toolkit", "numdefs",
// "setdefs", "seqdefs", the four standard toolkits, "prelude", the first
// that has one), searching their axiomatic, free-type and given-set
// paragraphs in order; bottom when none.
celltype findkitdec(celltype name);
// The same over the sections named by the heap strings of the list.
celltype finddecindocs(celltype name, listtype sections);
// The template of the word in a fixity paragraph of the section, which must
// have been read; bottom when none.
celltype findfixindoc(celltype word, const zchartype *section);
// The toolkit's real division, integer division and unary minus, kept in
// their roots once found.  A missing real division gives bottom (and is
// looked for again only once another section is read or the heap has
// changed); the other two missing end the run.
celltype findrdivdec();
celltype findidivdec();
celltype finduminusdec();

// ---------------------------------------------------------------- root dumps
// The binary stream mode of the peer session ("-BE" eager, "-BL" lazy).
extern biotype Bmode;
// The core roots to the peer: the operand names, then membership, equality,
// power set and product; in the lazy mode each declaration is followed by
// the peer's acknowledgement line (read bounded, the rest of a longer line
// dropped; end of input is fatal) and then by the declaration's contents.
void binoutcoreroots(FILE *infp, FILE *outfp);
// Reads what binoutcoreroots writes in the eager mode, and the word roots
// from the declarations' names.
void binincoreroots(FILE *infp);
// The toolkit's word roots (all but its five declarations), lazily, and
// read back in the same order.
void binoutkitsroots(FILE *outfp);
void bininkitsroots(FILE *infp);

// ---------------------------------------------------------------- matching with jokers
// A pattern is syntax in which joker, as, wild and one forms may stand for
// parts; it is matched against checked syntax, the subject.  decs are the
// jokers of the match (joks2decs of the pattern's joker list): a joker whose
// declaration is not among them matches nothing.  env is a joker
// environment (pairs (joker declaration, zed of the node it stands for),
// newest in front); a match gives it extended, or bottom for no match.
// locals pairs declarations bound in the pattern with those bound at the
// same place in the subject.  A joker bound already matches only a subject
// of the same shape over the very same declarations.  Binding a term joker
// sets its type to the subject's, a schema-text joker its signature; these
// stay, also when the match fails later.  A top-level match passes nil as
// env and as locals.
celltype mtterm(celltype pat, celltype subject, listtype decs, listtype env, listtype locals);
celltype mtterms(celltype pat, celltype subject, listtype decs, listtype env, listtype locals);
celltype mtpred(celltype pat, celltype subject, listtype decs, listtype env, listtype locals);
celltype mtsch(celltype pat, celltype subject, listtype decs, listtype env, listtype locals);
celltype mtdec(celltype pat, celltype subject, listtype decs, listtype env, listtype locals);
celltype mtdecls(celltype pat, celltype subject, listtype decs, listtype env, listtype locals);
celltype mtnames(celltype pat, celltype subject, listtype decs, listtype env);
celltype mtrenms(celltype pat, celltype subject, listtype decs, listtype env);
celltype mttype(celltype pat, celltype subject, listtype decs, listtype env);
// The environments of every way of matching each pattern predicate, in
// order, on a different subject predicate, starting from each environment
// of envs; subject predicates may be left over.  The ways made last come
// first.  More than MTPLACEMENTS ways at any pattern ends the run.
constexpr nattype MTPLACEMENTS = 100000;
listtype mtpreds(listtype pats, listtype subjects, listtype decs, listtype envs, listtype locals);
// A pattern tactic's hypothesis schema texts, hypothesis predicates and
// consequents placed on the theorem's (a door onto a thmdef): the list of
// environments, or bottom when the schema texts cannot be placed.
listtype mtgoal(celltype pattac, celltype thm);
// ---------------------------------------------------------------- instantiation
// A substitution env is a list of pairs (declaration, zed of its substitute):
// a reference to the declaration becomes the termzed's very term (taking the
// reference's joker list), a reference name the namezed's name.  The type
// environment env2 (pairs (generic or given declaration, type)) instantiates
// the type of every new term through freshstart.  Every other node is new
// (numbers, strings, the literal predicates, literal names and renaming
// lists are shared), and every binder is renewed as instance declarations
// of its source, its text localised in the error document.
celltype interm(celltype term, listtype env, listtype env2);
celltype interms(celltype terms, listtype env, listtype env2);
celltype inpred(celltype pred, listtype env, listtype env2);
listtype inpreds(listtype preds, listtype env, listtype env2);
// pair(new text, the pairs (old component, new component)).
pairtype insch(celltype sch, listtype env, listtype env2);
celltype indecls(celltype decls, listtype env, listtype env2);
listtype indecs(listtype decs, listtype env, listtype env2);
// prevtyte, prevtyte2: the source type term of the declaration before it
// and its new one, shared by a declaration of the same type term.
celltype indec(celltype dec, listtype env, listtype env2, celltype prevtyte, celltype prevtyte2);
celltype inname(celltype name, listtype env, listtype env2);
celltype innames(celltype names, listtype env, listtype env2);

// ---------------------------------------------------------------- unification
// The variables decs are declarations: a reference to one may stand for any
// term, a generic type of one on the first side for any type (bound to the
// term typetoterm gives).  A unifier mgu is a list of pairs (variable,
// term), the newest in front, each binding as found (it may mention
// variables bound elsewhere in the list); env relates the declarations
// bound on the first side to those at the same place on the second.  The
// extended unifier, or bottom when the phrases do not unify.  Two unbound
// type variables unify only when they are the same variable.
celltype uzterm(celltype t1, celltype t2, listtype decs, listtype env, listtype mgu);
celltype uzpred(celltype p1, celltype p2, listtype decs, listtype env, listtype mgu);
// The term with the unifier applied, bindings followed until none applies:
// every reference new, every other node the same cell when nothing in it
// changed.
celltype puterm(celltype term, listtype mgu);
// found with each declaration of look that the term mentions inserted, in
// the order met (the newest in front).
listtype octerm(celltype term, listtype look, listtype found);

// ---------------------------------------------------------------- rewrite rules and antecedents
// A rule is a named theorem without hypotheses and with one consequent; its
// generic parameters, and the components of a quantifier around its body,
// are its variables.  A rewrite result is a one-element list of the pair
// (selected term or predicate, its replacement), the list rpdef takes.
Boolean isrewriterule(celltype def);
// The rule of the generic parameters and the consequent at the selected
// term (or predicate; the other is bottom) of the goal: the rewrite result,
// or bottom when the rule does not unify so as to bind every variable, or a
// side condition neither simplifies to true nor stands among the
// assumptions of the schema texts around the selection.  With the rewrite
// trace on and a name given, writes "rule <name>: <subject> ===> <result>".
celltype rwmatch(listtype gens, celltype consequent, celltype term, celltype pred, celltype goal,
                 const zchartype *name);
// pair(rule, rewrite result) for the first rule of the section, then of
// the sections it builds on (depth first), whose name holds the text and
// that matches; the goal is never its own rule; bottom when none.
celltype findrewriterule(const char *text, celltype pred, celltype term, celltype goal, celltype doc);
// [new goal, rule] for the rule found at the zed (a termzed or predzed) of
// a goal; no rule found ends the run ("applyrewriterule").
listtype applyrewriterule(const char *text, celltype zed);

// An applicability key: "Y_" and a variant when applicable, else "N_" and a
// reason, explained by the message file "orv/lib/en/whynot".
using whytype = const char *;
// Whether the predicate is available as an assumption at the site of the
// theorem: "Y_APPLICABLE", "N_ANTE", "N_INPREDS" or "N_LEIBNIZDECL".  The
// traces are those of the searches for the predicate and for the site, the
// one entered first in front.
whytype isantecedent(celltype pred, nattype site, celltype goal, listtype trace1, listtype trace2);

}  // namespace tarno
