// What the phase loop (solve.cpp) and the solvers of the schema calculus
// (schemacalc.cpp) share: the answer of a solver, the equation decided at
// once, the tests that say what a solver waits for, and the twelve
// solvers themselves.  Private to the checker.
#pragma once

#include <vector>

#include "check.h"

namespace tarno {

// What a solver hands back: solved or not, and the new constraints in the
// order they were made.
struct outcome {
    bool solved;
    std::vector<celltype> news;
};
outcome notyet();

// An equation decided at once: YES nothing, NO a report, MAYBE a new
// unification constraint with the same words, added to news.
void equation(celltype a, const char *sym1, celltype b, const char *sym2, const char *key, celltype who, celltype zed,
              std::vector<celltype> &news);

// The type holds no unbound variable; the signature holds none either
// (normalsig) or is built from schema signatures only (knownsig).
bool normalised(celltype type);
bool normalsig(celltype sig);
bool knownsig(celltype sig);
// The signature when the type is a power set of a schema type, else bottom.
celltype schemaelement(celltype type);
// The expression of a constraint whose zed is a termzed.
celltype termof(celltype c);

// The solvers of the schema expressions, one per constraint kind.
outcome scdecor(celltype c);
outcome scundecor(celltype c);
outcome scsrenm(celltype c);
outcome scpre(celltype c);
outcome scpost(celltype c);
outcome sclog(celltype c);
outcome scfrc(celltype c);
outcome scpipe(celltype c);
outcome scproj(celltype c);
outcome sczov(celltype c);
outcome schide(celltype c);
outcome scqnt(celltype c);

}  // namespace tarno
