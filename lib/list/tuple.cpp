// The scratch pair of functions with two results, and the list library's
// root group.
#include "list.h"

namespace tarno {

pairtype tuple = 0;

void p_tuple(rootops op) {
    if (op == INIT) tuple = bottom;
    else rootop(op, &tuple);
}

void tupleroots(rootops op) { p_tuple(op); }

}  // namespace tarno
