// A small language for building checked Z syntax by hand, for the tests of
// the syntax operations before the parser and the checker exist.  The
// builder keeps a scope of declarations, so that a reference binds to the
// innermost declaration of its name and takes its type; it makes operator
// applications and relations with their templates, chains that share their
// middle operand, declarations that share one type term, schema texts with
// their signatures, theorems and free types.  It also does what the checker
// does for the tests: numbers nothing yet, but enters paragraphs into their
// section (pitch) and declarations into scope (inscope).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "zlib.h"

namespace zsupport {

using tarno::celltype;

// A list of the cells, and the product type a × b.
celltype list(const std::vector<celltype> &xs);
celltype prod2(celltype a, celltype b);

// A heap with the roots the root registry makes at start-up (the empty
// list, the symbol table, the documents and the error document, the core
// and toolkit roots), in a test child.
void startzheap();

struct builder {
    celltype doc = 0;                 // the section paragraphs go into
    std::vector<celltype> scope;      // declarations in scope, innermost last
    // The prelude's declarations (after prelude()).
    celltype arithmos = 0, nat = 0, ints = 0, plus = 0, lt = 0, geq = 0;

    // A new section, read from path at pos, importing parents; it becomes
    // the current one and the most recently read in documents.
    celltype section(const char32_t *name, const char *path = "/s/spec.z", tarno::nattype pos = 0,
                     std::vector<celltype> parents = {});
    // The section "prelude" with the given set 𝔸, ℕ, ℤ : ℙ 𝔸, and the
    // operators + (function), < and ≥ (relations) over 𝔸; = and ∈ are the
    // core declarations.
    void prelude();

    static celltype word(const char32_t *text);
    static celltype name(const char32_t *text, celltype decors = 0);   // 0: no decorations
    celltype given() const;                // the type 𝔸
    celltype generic(const char32_t *text);    // a generic parameter (gendec)

    // Declarations: x : T with the type term T (its type ℙ t gives x the
    // type t); several names share one tyte.
    celltype var(const char32_t *text, celltype typeterm);
    std::vector<celltype> vars(std::initializer_list<const char32_t *> texts, celltype typeterm);
    // x == e.
    celltype syn(const char32_t *text, celltype term);
    static celltype decls(const std::vector<celltype> &decs);
    void enter(const std::vector<celltype> &decs);
    void leave(size_t n);

    // Terms and predicates.
    celltype ref(const char32_t *text);
    celltype ref(celltype dec, celltype type = 0, celltype actuals = 0);
    celltype num(int n) const;
    static celltype power(celltype term);   // ℙ term
    static celltype tuple(const std::vector<celltype> &terms);
    static celltype terms(const std::vector<celltype> &terms);
    celltype rel(celltype opdec, celltype a, celltype b);
    celltype chain(celltype a, celltype op1, celltype b, celltype op2, celltype c);
    celltype app(celltype opdec, celltype a, celltype b);
    static celltype conj(celltype p, celltype q);
    // A schema text of the declarations (entered into scope by the caller)
    // and the predicate (bottom: none, a text without a bar), with its
    // signature of the named declarations in name order.
    static celltype text(const std::vector<celltype> &decs, celltype pred);
    static celltype exists(celltype sch, celltype pred);
    static celltype forall(celltype sch, celltype pred);

    // Paragraphs, entered into the current section.
    celltype thm(const std::vector<celltype> &gens, const std::vector<celltype> &hypschs,
                 const std::vector<celltype> &hyppreds, const std::vector<celltype> &concl);
    celltype axdef(celltype sch, const std::vector<celltype> &gens = {});
    celltype givdef(const std::vector<celltype> &gens);

    void pitch(celltype def);      // the checker's pitchdef, without numbering
    void inscope(celltype def);    // the checker's inscope
};

}  // namespace zsupport
