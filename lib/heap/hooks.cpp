// The quiet default hooks of the heap, used until a program installs its own.
#include "heap.h"

namespace tarno {

namespace {
Boolean noflip() { return FALSE; }
void quietsize(nattype) {}
void quietdoor(doortype) {}
FILE *nostream() { return nullptr; }
}  // namespace

heaphooks hp_hooks = {noflip, quietsize, quietsize, quietsize, quietdoor, quietsize, nostream, nostream};

}  // namespace tarno
