// What the rules of constraint generation share: the state of one rule at
// work (its environment, the sequents it spawns and the constraints it
// adds), the equations decided at once or queued, the once-per-run reports
// of non-standard features, and the search for later namesakes in a list of
// declarations.  Private to resolve.cpp, worklist.cpp and expressions.cpp.
#pragma once

#include <vector>

#include "check.h"
#include "zlib.h"

namespace tarno {

// One rule applied to one sequent.  Spawned sequents and constraints are
// put in front of their lists as they are made, so both hold the newest
// first; the worklist has the spawned sequents pushed onto its own stack
// instead, in the order they are spawned.
struct generation {
    celltype env;
    listtype spawned = nil;
    listtype constraints;
    std::vector<celltype> *into = nullptr;

    generation(celltype e, listtype k, std::vector<celltype> *stack = nullptr) : env(e), constraints(k), into(stack) {}
    void spawn(celltype sequent) {
        if (into != nullptr) into->push_back(sequent);
        else spawned = mkconslist(sequent, spawned);
    }
    void add(celltype constraint) { constraints = mkconslist(constraint, constraints); }

    // An equation queued as it stands, never decided here.  Its texts are
    // string literals (each becomes one shared SYM cell per literal).
    void queue(celltype zed, const char *sym1, celltype type1, const char *sym2, celltype type2, const char *key,
               celltype who = bottom);
    // An equation given the answer of its unification: YES needs nothing,
    // NO is reported at once, MAYBE queues the equation.
    void settle(tertiary answer, celltype zed, const char *sym1, celltype type1, const char *sym2, celltype type2,
                const char *key, celltype who = bottom);
    // The equation type1 = type2 decided at once as far as it can be.
    void equation(celltype zed, const char *sym1, celltype type1, const char *sym2, celltype type2, const char *key,
                  celltype who = bottom) {
        settle(unify(type1, type2), zed, sym1, type1, sym2, type2, key, who);
    }
};

// The paragraph being checked: every zed made by the rules is made for it.
inline celltype currentdef() { return checker->def; }
// The environment E over the signature s.
inline celltype over(celltype env, celltype sig) { return mkoversig(env, sig); }
// E over the schema signature of the declarations, when there are any.
inline celltype overdecs(celltype env, listtype decs) { return decs == nil ? env : over(env, mkschemasig(decs)); }
// ℙ t and ℙ⟨σ⟩ for a fresh σ.
inline celltype power(celltype type) { return mkpstype(type); }
inline celltype freshschemaset() { return mkpstype(mkschematype(mkvarsig())); }

// A non-standard feature reported once per run: the flag is set whether or
// not the report was shown.
void reportonce(Boolean &flag, celltype zed, const char *feature);
// The once-per-run flags of the rules of paragraphs and declarations.
extern Boolean reportedgtcs, reportedmixfix, reportedsequents;

// For each declaration of the list, the position of the nearest later one
// of the same name, or -1.  Declarations without a name (inclusions) have
// no namesakes.
std::vector<long> laternamesakes(const std::vector<celltype> &decs);

// The rule of expressions (expressions.cpp).
void lcterm(generation &g, celltype term);

}  // namespace tarno
