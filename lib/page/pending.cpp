// The builders of the syntax kinds whose layouts are still to come: each
// ends the run through badcons with its own name, as a builder does for a
// kind it does not know.
#include "page.h"

namespace tarno {

celltype ppastm(celltype astm) { badcons(astm, "ppastm"); }
celltype ppadec(celltype adec) { badcons(adec, "ppadec"); }
celltype ppaexp(celltype aexp) { badcons(aexp, "ppaexp"); }

}  // namespace tarno
