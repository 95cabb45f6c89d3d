// uniroff: Unicode Z text to troff input.  Formal paragraphs are set in
// no-fill mode with every character replaced by its text from the character
// map; outside them only characters above 127 are replaced, and the lines of
// informal text pass as the document's own troff input.  A document's period
// or apostrophe that would begin any other line is kept text with "\&".
#pragma once

#include <cstdio>

#include "ucs.h"

namespace tarno {

// The map file under the installation root.
constexpr const char *uniroffmap = "orv/lib/uniroff";

// Loads the character map (a missing file is fatal).
u2smappingtype *loaduniroffmap();

// Filters the Z text read from in onto out until the end of the input.
void filter(UFILE *in, FILE *out, u2smappingtype *map);

}  // namespace tarno
