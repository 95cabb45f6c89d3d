// Variant getters of program-text declarations.
#include "types.h"

namespace tarno {

namespace {

// The kind of a declaration, looking through a DOOR or WELD.
unsigned adeckind(celltype x) {
    // Only one level of DOOR or WELD is looked through, so the kind reported is that of the cell
    // the DOOR or WELD holds.
    unsigned k = kindof(x);
    if (k == DOORK) return kindof(doorval(x));
    if (k == WELDK) return kindof(doorvalfield(x));
    return k;
}

// Gives the cell that the variant getters read, matching the kind adeckind reports for the same
// argument.
celltype content(celltype x) {
    unsigned k = kindof(x);
    if (k == DOORK) return doorval(x);
    if (k == WELDK) return doorvalfield(x);
    return x;
}

}  // namespace

celltype adectoks(celltype adec) {
    switch (adeckind(adec)) {
    case con::pkgadec: return pkgadec_toks(content(adec));
    case con::bodyadec: return bodyadec_toks(content(adec));
    case con::subadec: return subadec_toks(content(adec));
    // A varadec carries no token list, so it reads as the empty list; any kind not named here ends
    // in badcons.
    case con::varadec: return nil;
    default: badcons(adec, "adectoks");
    }
}

void setadectoks(celltype adec, celltype list) {
    // Unlike adectoks, a varadec is rejected here, so only the three kinds with token lists can
    // take one.
    switch (adeckind(adec)) {
    case con::pkgadec: setpkgadectoks(adec, list); break;
    case con::bodyadec: setbodyadectoks(adec, list); break;
    case con::subadec: setsubadectoks(adec, list); break;
    default: badcons(adec, "setadectoks");
    }
}

celltype adecmum(celltype adec) {
    celltype c = content(adec);
    switch (adeckind(adec)) {
    case con::webadec: return webadec_mum(c);
    case con::varadec: return varadec_mum(c);
    case con::bodyadec: return bodyadec_mum(c);
    case con::pkgadec: return pkgadec_mum(c);
    case con::paradec: return paradec_mum(c);
    // A subadec has no mum and gives bottom rather than failing.
    case con::subadec: return bottom;
    default: badcons(adec, "adecmum");
    }
}

}  // namespace tarno
