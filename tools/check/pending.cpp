// Interim bodies of the checker's operations still to come.
#include "check.h"

namespace tarno {

// Until the solver exists every constraint is left unsolved.
listtype solve(listtype constraints) { return constraints; }

}  // namespace tarno
