// The builders of the syntax kinds whose layouts are still to come: each
// ends the run through badcons with its own name, as a builder does for a
// kind it does not know.
#include "page.h"

namespace tarno {

celltype pptactic(celltype tac) { badcons(tac, "pptactic"); }

}  // namespace tarno
