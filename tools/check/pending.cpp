// Interim bodies of the steps of a check still to come: until they exist
// every constraint is left unsolved, types are taken as they stand and
// refinement paragraphs are only added to their document.
#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

listtype solve(listtype constraints) { return constraints; }

celltype nrtypestart(celltype type) { return type; }

void ckfwdef(celltype def) { pitchdef(def); }

}  // namespace tarno
