// Selection marks: every selectable item is written between a start mark and
// an end mark, so that the previewer can count start marks back to the site
// of the syntax an item came from.  An item that prints nothing still writes
// an empty pair, which keeps the count in step with the order of sites.  The
// end mark also carries a highlight: an error in the specification window,
// the zeds of the current proof step on paper.
#include <vector>

#include "page.h"
#include "shapelists.h"
#include "zlib.h"

namespace tarno {

celltype proofzeds = 0;

namespace {

bool ismark(celltype shape, zchartype c) { return shape == zchar2shape(c); }

bool isplainmark(celltype shape) { return ismark(shape, STARTMARK) || ismark(shape, ENDMARK); }

// Appends the plain marks of a shape, blocks flattened, in order.
void collectsels(celltype shape, std::vector<celltype> &out) {
    switch (kindof(shape)) {
    case con::textshape:
        if (isplainmark(shape)) out.push_back(shape);
        break;
    case con::breakshape:
    case con::ibreakshape: break;
    case con::blockshape:
        for (listtype l = blockshape_shapes(shape); l != nil; l = conslist_tail(l)) collectsels(conslist_head(l), out);
        break;
    default: badcons(shape, "emptysels");
    }
}

}  // namespace

celltype startmark() { return zchar2shape(STARTMARK); }

listtype emptyitem() { return mkconslist(startmark(), mkconslist(zchar2shape(ENDMARK), nil)); }

Boolean inproofzeds(nattype site) {
    for (listtype l = proofzeds; l != nil && l != bottom; l = conslist_tail(l))
        if (zedsite(conslist_head(l)) == site) return TRUE;
    return FALSE;
}

celltype zeorzm(nattype site) {
    markstype marks = pptroff != nullptr ? pptroff->marks : NONE;
    if (marks == PAPER) {
        if (!inproofzeds(site)) return zchar2shape(ENDMARK);
        return zchar2shape(zedsite(conslist_head(proofzeds)) == site ? FIRSTSTEPMARK : STEPMARK);
    }
    if (marks == SCREEN && site != 0 && curdefn != 0 && curdefn != bottom && contexterror(curdefn, site) != bottom)
        return zchar2shape(ERRORMARK);
    return zchar2shape(ENDMARK);
}

celltype ppselectshape(celltype shape, nattype site) {
    return mkblockshape(mkconslist(startmark(), mkconslist(shape, mkconslist(zeorzm(site), nil))));
}

celltype ppselectlist(listtype shapes, nattype site) {
    std::vector<celltype> v{startmark()};
    for (listtype l = shapes; l != nil; l = conslist_tail(l)) v.push_back(conslist_head(l));
    v.push_back(zeorzm(site));
    return mkblockshape(listof(v));
}

celltype withoutsels(celltype shape) {
    switch (kindof(shape)) {
    case con::textshape:
    case con::breakshape:
    case con::ibreakshape: return shape;
    case con::blockshape: {
        std::vector<celltype> kept;
        for (listtype l = blockshape_shapes(shape); l != nil; l = conslist_tail(l)) {
            celltype s = conslist_head(l);
            if (kindof(s) == con::textshape && isplainmark(s)) continue;
            if (kindof(s) != con::textshape && kindof(s) != con::breakshape && kindof(s) != con::ibreakshape &&
                kindof(s) != con::blockshape)
                badcons(s, "withoutsels");
            kept.push_back(withoutsels(s));
        }
        return mkblockshape(listof(kept));
    }
    default: badcons(shape, "withoutsels");
    }
}

listtype emptysels(celltype shape) {
    std::vector<celltype> marks;
    collectsels(shape, marks);
    return listof(marks);
}

void zeorzmroots(rootops op) {
    if (op == INIT) {
        curdefn = bottom;
        proofzeds = nil;
        return;
    }
    rootop(op, &curdefn);
    rootop(op, &proofzeds);
}

}  // namespace tarno
