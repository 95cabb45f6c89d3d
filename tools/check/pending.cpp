// Interim bodies of the steps of a check still to come: until they exist a
// paragraph is checked only as far as its schema text's signature, types
// are taken as they stand and refinement paragraphs are only added to
// their document.
#include "checkdocs.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

void ckdef(celltype def, celltype) {
    if (defkind(def) == con::axidef) localisesch(axidef_sch(def), checker->doc);
}

celltype nrtypestart(celltype type) { return type; }

void ckfwdef(celltype def) { pitchdef(def); }

listtype typecheck(celltype) { return nil; }

}  // namespace tarno
