// The simplifier as the tests want it: a table that says, predicate by
// predicate (by cell identity), whether a side condition is true, false or
// left open.  Predicates not in the table are left open.
#pragma once

#include "zlib.h"

namespace zsupport {

enum verdict { PROVED, REFUTED, OPEN };

// Installs the table as the library's simplifier (zl_hooks.etsimppred) and
// records a verdict for the predicate; forgetsimp() empties the table and
// puts the default simplifier back.
void forcesimp(tarno::celltype pred, verdict v);
void forgetsimp();

}  // namespace zsupport
