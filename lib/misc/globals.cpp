// Process-wide settings of the base library: the debugging and statistics
// flags that the main program sets from its options, and the mark-up name.
#include <cstring>

#include "misc.h"

namespace tarno {

Boolean dsopt = FALSE;
int dzopt = 0;
int dmopt = 0;
int dwopt = 0;
Boolean gopt = FALSE;

const char *markup = "groff";

Boolean latexmarkup() { return strcmp(markup, "latex") == 0 ? TRUE : FALSE; }

}  // namespace tarno
