// Helpers the store's own files share, over the generated descriptors.
#pragma once

#include "heap.h"

namespace tarno {

// TRUE iff every ord field of a body of the given constructor holds a value
// of its enumeration family (what a stream or image must hold to be trusted).
bool ordsvalid(const consdesc &d, const char *body);

}  // namespace tarno
