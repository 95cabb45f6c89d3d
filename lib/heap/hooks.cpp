// The quiet default hooks of the heap, used until a program installs its own.
#include "eject.h"
#include "heap.h"

namespace tarno {

namespace {
Boolean noflip() { return FALSE; }
void quietsize(nattype) {}
void quietdoor(doortype) {}
FILE *nostream() { return nullptr; }
// Collecting without knowing the roots would lose every cell.
void noregistry() { eject("no root registry for the collection"); }
}  // namespace

heaphooks hp_hooks = {noflip, quietsize, quietsize, quietsize, quietdoor, quietsize, nostream, nostream, noregistry};

void hp_collectroots() { hp_hooks.collectroots(); }

}  // namespace tarno
