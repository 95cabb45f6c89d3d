// The heap audit: a debugging check that every cell of the current
// allocation space bears a constructor of its family and that each audited
// field holds bottom or a value of the family declared for it.  The first
// violation ends the program through eject.
//
// The rules come from the cell catalogue (auditgen writes them with the
// family functions); this header gives their shape and the functions that
// apply them.
#pragma once

#include <cstdint>

#include "cells.h"

namespace tarno {

// Audits every cell that sweepcells visits: live cells and garbage alike.
void auditheap();
// Audits one cell, dispatching on the family that genotype gives it.
void audit(celltype x);
// One check: returns when ok is nonzero, otherwise ends the program with
// "<name> failed in auditheap".
void ass(const char *name, int ok);

// ---------------------------------------------------------------- the rules
// Each field's check (form, bounds, name) is in its descriptor in the layout
// tables; the family functions below apply them.

// The family functions, auditacon to auditzed, by family number (null for
// the enumeration families and the numbers below 5).
typedef void (*auditfn)(celltype x);
extern const auditfn auditfamily[NFAMILYSLOTS];

// What the family functions are made of.
// A cell of a plain family: its constructor in lo..hi, then its checks.
void auditplain(celltype x, unsigned lo, unsigned hi, const char *fn);
// A value of family list: the constructor through one DOOR or WELD.
void auditlistcell(celltype x, unsigned lo, unsigned hi, const char *fn);
// A DOOR leading to a cell of a door-valued family.
void auditdoor(celltype x, const char *kindtest, unsigned lo, unsigned hi, const char *fn);
// A WELD onto a cell of a weld-valued family.
void auditweld(celltype x, const char *kindtest, unsigned lo, unsigned hi, const char *fn);
// The field checks of constructor k on the body of cell c, in field order.
void auditfields(celltype c, unsigned k);

}  // namespace tarno
