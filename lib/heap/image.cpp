// The heap image file: the whole live heap with its roots and door
// counters, kept in a file that a later run loads.
#include "eject.h"
#include "heap.h"

namespace tarno {

void cumoutroot(celltype) { eject("cumoutroot called while no heap image is being written"); }
celltype cuminroot() { eject("cuminroot called while no heap image is being read"); }

}  // namespace tarno
