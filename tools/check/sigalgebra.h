// The signature algebra of the schema calculus: from the declaration lists
// of a schema expression's operands, the declaration list of its result,
// with the scope and type reports particular to each operator.  The solvers
// sort and merge what these return before it becomes a schema signature.
//
// Reports go on the zed of the schema expression (a termzed in the current
// paragraph) unless said otherwise; every operation returns a list, possibly
// empty, so that the expression can still be typed.
#pragma once

#include "check.h"

namespace tarno {

// pair(renamed declarations, pairs (old declaration, renaming)); reports
// the renamings of unknown names and repeated renamings.  Two components
// that have one name after renaming are merged into one when their types
// are equal; when they differ, the clash is reported with both types.
pairtype renamedecsrep(celltype expression, celltype renms, listtype decs);

// The declarations left after hiding names (a names chain) from decs; the
// jokers among the names are resolved in env.  Reports unknown and
// repeated names, and a hiding that leaves nothing.
listtype hidedecsrep(celltype expression, listtype decs, celltype names, celltype env);
// trip(declarations left, names not found, pairs (repeated name, its
// earlier occurrence)), both lists newest first.
celltype hidedecs(listtype decs, celltype names, celltype env);
// The first name of the plain list equal to name, or bottom.
celltype findhide(celltype name, listtype names);

// pair(the body's declarations without those the quantified declarations
// bind, pairs (body declaration, quantified declaration)).
pairtype quantifydecs(listtype quantified, listtype body, celltype expression);

// Composition: each primed component on the left is matched with the
// unprimed one on the right, and both go.
listtype composedecs(celltype expression, listtype left, listtype right);
// Piping: each output on the left is matched with the input on the right.
listtype pipedecs(celltype expression, listtype left, listtype right);
// Projection: the right operand's declarations.
listtype projdecs(celltype expression, listtype left, listtype right);
// Pre- and postcondition: selection by the first decoration.
listtype predecsrep(celltype expression, listtype decs);
listtype postdecs(celltype expression, listtype decs);

// Reports the clashes (name, type, type) that merging found, last first.
void mergemoans(listtype clashes, celltype zed);

}  // namespace tarno
