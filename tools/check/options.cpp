// The checker's option flags, set by the program that runs the checker.
#include "check.h"

namespace tarno {

Boolean wopt = FALSE;
Boolean wsopt = FALSE;
Boolean dcopt = FALSE;
Boolean dpopt = FALSE;
Boolean deopt = FALSE;
Boolean vopt = FALSE;

}  // namespace tarno
