// The builders of the syntax kinds whose layouts are still to come: each
// ends the run through badcons with its own name, as a builder does for a
// kind it does not know.
#include "page.h"

namespace tarno {

celltype ppdef(celltype def) { badcons(def, "ppdef"); }
celltype ppzed(celltype zed) { badcons(zed, "ppzed"); }
celltype pptype(celltype type) { badcons(type, "pptype"); }
celltype ppsig(celltype sig) { badcons(sig, "ppsig"); }
celltype pptactic(celltype tac) { badcons(tac, "pptactic"); }
celltype ppastm(celltype astm) { badcons(astm, "ppastm"); }
celltype ppadec(celltype adec) { badcons(adec, "ppadec"); }
celltype ppaexp(celltype aexp) { badcons(aexp, "ppaexp"); }

}  // namespace tarno
