// Helpers the store's own files share, over the generated descriptors.
#pragma once

#include "heap.h"

namespace tarno {

// The region's pages and the space each belongs to: 0 none, 1 nursery,
// 2 oracle (null until the region is reserved).
constexpr uint32_t pagesize = 4096;
extern uint8_t *pagespace;
inline uint8_t spacelabel(space s) { return s == NURSERY ? 1 : 2; }

// TRUE iff every ord field of a body of the given constructor holds a value
// of its enumeration family (what a stream or image must hold to be trusted).
bool ordsvalid(const consdesc &d, const char *body);

}  // namespace tarno
