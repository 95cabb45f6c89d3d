// The shared break shapes: six shapes that every builder reuses, held in
// the heap array shapesarray, a root of the session.  Its INIT also gives
// the syntax library the typesetting's renderings of terms and predicates,
// which work from then on.
#include "page.h"

namespace tarno {

celltype shapesarray = 0;

void shapesroots(rootops op) {
    if (op != INIT) {
        rootop(op, &shapesarray);
        return;
    }
    shapesarray = mkarray();
    setarrayitem(shapesarray, SLOT_BREAK0, mkbreakshape(0));
    setarrayitem(shapesarray, SLOT_IBREAK16, mkibreakshape(1, 6));
    setarrayitem(shapesarray, SLOT_NEWLINE, mkibreakshape(0, 0));
    setarrayitem(shapesarray, SLOT_IBREAK06, mkibreakshape(0, 6));
    setarrayitem(shapesarray, SLOT_BREAK1, mkbreakshape(1));
    setarrayitem(shapesarray, SLOT_NEWLINE4, mkibreakshape(NEVERFITS, 4));
    installpagehooks();
}

}  // namespace tarno
