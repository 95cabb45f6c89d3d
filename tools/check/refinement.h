// What the three files of refinement checking share: the translation of
// program text into Z (translate.cpp), the checking of unit, refine and
// expand paragraphs (refinement.cpp) and the verification conditions of a
// refinement (vcs.cpp).
#pragma once

#include <initializer_list>
#include <vector>

#include "check.h"

namespace tarno {

// ---------------------------------------------------------------- translation
// The Z paragraph of a program declaration (an axidef), or bottom when the
// declaration has none.
celltype transadec(celltype adec);
// The Z term of a program expression.
celltype transaexp(celltype aexp);
// The predicates e = TRUE and e = FALSE.
celltype transcond(celltype aexp);
celltype transnegcond(celltype aexp);
celltype transnameref(celltype name);
// The Z set of a program type name: INTEGER is the number type.
celltype transtnam(celltype tnam);
// The Z operators of the program's infix and prefix operators.
celltype transinop(celltype name);
celltype transpreop(celltype name);
// The name of the word's text followed by the suffix ("__FIRST" ...).
celltype suffixname(celltype name, const char *suffix);
// The actual parameters of a call by position, translated (none for
// bottom); false for named associations, which have no rule.
bool transactuals(celltype pass, std::vector<celltype> *actuals);

// Constructs the translation has no rule for are noted as they are met
// (the term made for one is a stand-in that must not be checked).  A mark
// is the count of notes so far; untranslated reports R_UNTRANSLATED at zed
// for each construct noted since the mark, forgets them, and tells whether
// there was any.
unsigned untranslatedmark();
bool untranslated(unsigned mark, celltype zed);

// ---------------------------------------------------------------- Z made here
celltype refto(celltype word);
// The terms as an expression list, and as a tuple.
celltype termsof(const std::vector<celltype> &terms);
celltype tupleof(const std::vector<celltype> &terms);
// fun itself without arguments, applied to the one, or to their tuple.
celltype applied(celltype fun, const std::vector<celltype> &args, celltype fix);
// The word's operator template in the current document, or bottom.
celltype kitfix(celltype word);
// The equation a = b, the membership e ∈ s, the relation of word on (a, b).
celltype equation(celltype a, celltype b);
celltype membership(celltype e, celltype set);
celltype relation(celltype word, celltype a, celltype b);
celltype conjunction(celltype p, celltype q);
// x == t and x : t.
celltype definition(celltype name, celltype term);
celltype declaration(celltype name, celltype term);
celltype declsof(const std::vector<celltype> &decs);

// ---------------------------------------------------------------- checking state
// The program unit being checked and the exit predicate of the innermost
// loop around it (roots, fwcheckroots), and the body a unit stands in:
// the unit itself when it is a body, the body around a loop's control
// variable, else bottom.
extern celltype ctxtadec, untilpred;
void fwcheckroots(rootops op);
celltype enclosingbody(celltype unit);

// ---------------------------------------------------------------- verification conditions
// The verification conditions (sequents, in order) of refining the
// specification statement spec by the statements.
listtype rfinevcs(celltype spec, listtype astms);

}  // namespace tarno
