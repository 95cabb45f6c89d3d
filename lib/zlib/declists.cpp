// Searching declaration sequences (decls chains) and declaration lists by
// name.  Only declarations that carry a name take part: an inclusion never
// matches.
#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

bool named(celltype dec, celltype name) {
    unsigned k = kindof(doordecval(dec));
    if (k == con::incldec || k == con::asdec || k == con::wilddec || k == con::onedec) return false;
    return equalnames(decname(dec), name);
}

}  // namespace

celltype finddecl(celltype name, celltype decls) {
    for (celltype d = decls; is(d, con::consdecls); d = consdecls_rear(d))
        if (named(consdecls_fore(d), name)) return consdecls_fore(d);
    return bottom;
}

celltype finddec(celltype name, celltype decs) {
    for (celltype l = decs; l != nil; l = conslist_tail(l))
        if (named(conslist_head(l), name)) return conslist_head(l);
    return bottom;
}

}  // namespace tarno
