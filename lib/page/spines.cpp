// Terms and predicates nested to the right to any depth (p ⇒ q ⇒ ...,
// ¬ ¬ ... p, ∀ x ⦁ ∀ y ⦁ ..., a ⊕ (b ⊕ ...), f (g (h ...))) are built by a
// loop along the spine of their last parts, not by a C++ frame per level.
//
// The builder of one level writes everything of its node but the part it
// builds last, whose place it fills with an empty block, a hole: it asks
// for that part through lastterm or lastpred.  The loop then builds the
// part as the next level and gives the hole the part's shapes (a block
// with the same shapes lays out as the part's own block).  Since the part
// is the last thing its level builds, the parts are built in the order a
// recursive walk builds them, and the traces a level writes after its last
// part are kept and written after the deeper levels', innermost first.
//
// Only the level the loop is building may leave a hole: every nested
// ppterm or pppred starts a loop of its own and puts the outer state back
// when it is done, and a spine loop of the left operands builds its lower
// levels whole (holdwhole).
#include <string>
#include <utility>
#include <vector>

#include "page.h"
#include "shapelists.h"

namespace tarno {

namespace {

// The state of the level being built: whether it may leave a hole, and
// the part it left there.
struct deferral {
    bool armed = false;
    celltype hole = 0;
    celltype part = 0;
    bool ispred = false;
    Boolean indlogs = FALSE;
    std::string after;   // traces written after the part
};

deferral current;

celltype defer(celltype part, bool ispred, Boolean indlogs) {
    current.armed = false;
    current.hole = mkblockshape(nil);
    current.part = part;
    current.ispred = ispred;
    current.indlogs = indlogs;
    return current.hole;
}

celltype levels(celltype x, bool ispred, Boolean indlogs) {
    deferral outer = std::move(current);
    std::vector<std::string> afters;   // the levels' traces after their parts, outermost first
    celltype top = 0, hole = 0;
    for (;;) {
        current = deferral{};
        current.armed = true;
        celltype shape = ispred ? predlevel(x, indlogs) : termlevel(x);
        if (hole == 0) top = shape;
        else setblockshapeshapes(hole, blockshape_shapes(shape));
        if (!current.after.empty()) afters.push_back(std::move(current.after));
        if (current.part == 0) break;
        hole = current.hole;
        x = current.part;
        ispred = current.ispred;
        indlogs = current.indlogs;
    }
    current = std::move(outer);
    for (size_t i = afters.size(); i-- > 0;) tracez(afters[i].c_str());
    return top;
}

}  // namespace

celltype ppterm(celltype term) { return levels(term, false, FALSE); }

celltype pppred(celltype pred, Boolean indlogs) { return levels(pred, true, indlogs); }

celltype lastterm(celltype term) { return current.armed ? defer(term, false, FALSE) : ppterm(term); }

celltype lastpred(celltype pred, Boolean indlogs) {
    // A statement is no block of its own: it is built in place.
    if (!current.armed || kindof(pred) == con::specpred) return pppred(pred, indlogs);
    return defer(pred, true, indlogs);
}

void traceafter(const char *text) {
    if (current.part != 0) current.after += text;
    else tracez(text);
}

holdwhole::holdwhole() : armed(current.armed) { current.armed = false; }

holdwhole::~holdwhole() { current.armed = armed; }

}  // namespace tarno
