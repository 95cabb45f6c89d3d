// Checks and small helpers shared by the files of the library.
#pragma once

#include "zlib.h"

namespace tarno {

// A section is a DOOR onto a doc cell; anything else ends the run through
// badcons with the caller's name.
void checksection(celltype x, const char *caller);
// The kind of a paragraph (a DOOR onto a def cell); anything else ends the
// run through badcons with the caller's name.
unsigned defkind(celltype def, const char *caller);
// A cell that is not bottom and has constructor k.
inline bool is(celltype x, unsigned k) { return x != bottom && kindof(x) == k; }
// A Z string written as a UTF-32 literal.
inline const zchartype *zcs(const char32_t *text) { return reinterpret_cast<const zchartype *>(text); }

}  // namespace tarno
