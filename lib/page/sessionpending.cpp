// The session's side of the typesetting (pagesession.h) as the graph
// window's pictures use it, until the record's own definitions come with
// the printed proofs: a command's label is its constructor's name, and
// there is no relay.
#include "pagesession.h"

namespace tarno {

namespace {

std::string constructorname(celltype cmd) { return hp_constext(kindof(cmd)); }
void nomanageinit() {}
void nomanage(celltype) {}
celltype nottactic(const char *, celltype) { return bottom; }

}  // namespace

pagesessiontype pagesession = {constructorname, constructorname, nomanageinit, nomanage, nottactic};
FILE *pacecatoutfp = nullptr;

}  // namespace tarno
