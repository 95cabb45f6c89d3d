// Interim bodies of the steps of a check still to come: refinement
// paragraphs are only added to their document.
#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

void ckfwdef(celltype def) { pitchdef(def); }

}  // namespace tarno
