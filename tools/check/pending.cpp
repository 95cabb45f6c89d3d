// Interim bodies of the steps of a check still to come: until they exist
// no constraint is generated and refinement paragraphs are only added to
// their document.
#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

void ckfwdef(celltype def) { pitchdef(def); }

listtype typecheck(celltype) { return nil; }

}  // namespace tarno
