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

// Appends the plain marks of a shape, blocks flattened, in order: a walk
// with a stack of the rests of the open blocks, so that blocks nested to
// any depth take no C++ frames.
void collectsels(celltype shape, std::vector<celltype> &out) {
    fortextshapes(shape, "emptysels", [&](celltype text) {
        if (isplainmark(text)) out.push_back(text);
    });
}

bool isshape(celltype s) {
    unsigned k = kindof(s);
    return k == con::textshape || k == con::breakshape || k == con::ibreakshape || k == con::blockshape;
}

// One block being copied by withoutsels: the rest of its shapes, and the
// copies of those before.
struct copying {
    listtype rest;
    std::vector<celltype> kept;
};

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
    if (!isshape(shape)) badcons(shape, "withoutsels");
    if (kindof(shape) != con::blockshape) return shape;
    // The blocks open on the way down, each copied once its shapes are.
    std::vector<copying> open{{blockshape_shapes(shape), {}}};
    for (;;) {
        copying &top = open.back();
        if (top.rest == nil) {
            celltype copy = mkblockshape(listof(top.kept));
            open.pop_back();
            if (open.empty()) return copy;
            open.back().kept.push_back(copy);
            continue;
        }
        celltype s = conslist_head(top.rest);
        top.rest = conslist_tail(top.rest);
        if (!isshape(s)) badcons(s, "withoutsels");
        if (kindof(s) == con::blockshape) open.push_back({blockshape_shapes(s), {}});
        else if (kindof(s) != con::textshape || !isplainmark(s)) top.kept.push_back(s);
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
