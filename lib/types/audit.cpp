// The heap audit: the walk over the current allocation space, the dispatch
// by family and the field checks.  Which check each field gets is in the
// field descriptors of the layout tables and in the generated family
// functions (auditfamily).
#include "audit.h"

#include <cstdio>

#include "eject.h"

namespace tarno {

namespace {

// The constructor of a value seen through one DOOR (opened if need be) or
// WELD; 0 for a WELD that leads nowhere.
unsigned lookthrough(celltype v) {
    unsigned k = kindof(v);
    if (k == DOORK) return kindof(doorval(v));
    if (k == WELDK) {
        celltype w = doorvalfield(v);
        return w == 0 ? 0 : kindof(w);
    }
    return k;
}

bool inrange(unsigned k, const fielddesc &c) { return c.lo <= k && k <= c.hi; }

bool fieldok(celltype x, const fielddesc &c) {
    if (c.audit == AF_ENUM) return inrange(cellhalf(x, c.offset), c);
    celltype v = cellword(x, c.offset);
    if (v == bottom) return true;
    if (v == 0) return false;   // offset 0 is never a body
    unsigned k = kindof(v);
    switch (c.audit) {
    case AF_CONS: return k == c.lo;
    case AF_RANGE: return inrange(lookthrough(v), c);
    // Contents that are themselves a DOOR or WELD are looked through once more.
    case AF_DOOR: return k == DOORK && inrange(lookthrough(doorval(v)), c);
    case AF_DOORCONS: return k == DOORK && kindof(doorval(v)) == c.lo;
    case AF_WELD: {
        if (k != WELDK) return false;
        celltype w = doorvalfield(v);
        return w != 0 && kindof(w) == c.lo;
    }
    case AF_ENUM:
    case AF_NONE: break;
    }
    return false;
}

}  // namespace

void ass(const char *name, int ok) {
    if (ok) return;
    char reason[64];
    snprintf(reason, sizeof reason, "%s failed in auditheap", name);
    eject(reason);
}

void auditfields(celltype c, unsigned k) {
    const consdesc &d = constable[k];
    for (unsigned i = 0; i < d.nfields; i++)
        if (d.fields[i].audit != AF_NONE) ass(d.fields[i].checkname, fieldok(c, d.fields[i]));
}

void auditplain(celltype x, unsigned lo, unsigned hi, const char *fn) {
    unsigned k = kindof(x);
    if (k < lo || k > hi) badcons(x, fn);
    auditfields(x, k);
}

// nil and any door onto a list cell pass; a list is never followed.
void auditlistcell(celltype x, unsigned lo, unsigned hi, const char *fn) {
    unsigned k = lookthrough(x);
    if (k < lo || k > hi) badcons(x, fn);
}

void auditdoor(celltype x, const char *kindtest, unsigned lo, unsigned hi, const char *fn) {
    ass(kindtest, kindof(x) == DOORK);
    if (doorvalfield(x) == 0) return;
    celltype c = doorval(x);
    unsigned k = kindof(c);
    if (k < lo || k > hi) badcons(x, fn);
    auditfields(c, k);
}

void auditweld(celltype x, const char *kindtest, unsigned lo, unsigned hi, const char *fn) {
    ass(kindtest, kindof(x) == WELDK);
    celltype c = doorvalfield(x);
    if (c == 0) return;
    unsigned k = kindof(c);
    if (k < lo || k > hi) badcons(x, fn);
    auditfields(c, k);
}

void audit(celltype x) {
    unsigned k = kindof(x);
    // A door that has not been opened is neither audited nor opened.
    if ((k == DOORK || k == WELDK) && doorvalfield(x) == 0) return;
    if (k == SYMK || k == WSYMK) return;
    unsigned f = genotype(x);
    if (f == fam::SYM || f == fam::WSYM) return;
    // The contents of a door- or weld-valued family are audited through
    // their DOOR or WELD only, never when the sweep meets them alone.
    char valuekind = f < NFAMILYSLOTS ? familytable[f].valuekind : 0;
    if (valuekind == 'd') {
        if (k == DOORK) auditfamily[f](x);
        return;
    }
    if (valuekind == 'w') {
        if (k == WELDK) auditfamily[f](x);
        return;
    }
    if (f >= NFAMILYSLOTS || auditfamily[f] == nullptr) badcons(x, "audit");
    auditfamily[f](x);
}

void auditheap() { sweepcells(audit); }

}  // namespace tarno
