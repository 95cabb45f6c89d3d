// Helpers the store's own files share, over the generated descriptors.
#pragma once

#include "heap.h"

namespace tarno {

// The region's pages and the space each belongs to: 0 none, 1 nursery,
// 2 oracle (null until the region is reserved).
constexpr uint32_t pagesize = 4096;
extern uint8_t *pagespace;
constexpr uint8_t spacelabel(space s) { return s == NURSERY ? 1 : 2; }

// The collector stress mode of checking builds: TARNO_GCSTRESS=N, read when
// the store is first made, has every Nth safe point collect (1 every one)
// and makes from-space unreadable after each collection, so that a cell
// reference held across a collection faults when it is next read.  0, off,
// always in optimised builds, where the branches on it fold away.
extern unsigned gcstressevery;
inline bool stressing() { return checking && gcstressevery != 0; }
// Stress mode's end of a collection: from-space made unreadable (the idle
// semispace, or the nursery just evacuated, which goes into quarantine and
// is replaced).
void stressfromspace();
// Stress mode: the idle semispace made accessible again, before it becomes
// to-space or joins the space in use.
void stressopen(chunktype *list);

// Anonymous memory of at least the given size (private, uncommitted until
// touched, zero when first read), starting on a boundary of hugepage bytes
// and asking the kernel for pages of that size.  Memory that is touched
// densely, as the store's and the image loader's is, then costs one fault
// and one TLB entry per large page rather than per small one.  Null when
// the memory cannot be had.
constexpr uint64_t hugepage = uint64_t(2) << 20;
char *maphuge(size_t bytes, int prot);
void unmaphuge(char *p, size_t bytes);

// Makes the chunk c two: c up to region offset at, and behind it in its
// list a new chunk from at to c's old end.
void splitchunk(chunktype *c, uint32_t at);

// TRUE iff every ord field of a body of the given constructor holds a value
// of its enumeration family (what a stream or image must hold to be trusted).
bool ordsvalid(const consdesc &d, const char *body);

// The scan table: for every constructor, the size of its body and the word
// offsets of its cell-valued words, taken once from the layout's field
// descriptors into one flat table of 8-byte entries, so that the image
// loader reads one small entry per cell and no descriptor (the collector
// has the generated scan of its own).  A
// DOOR or WELD has one such word, its value; a SYM or WSYM none, and a body
// whose size is the header's length.  The few constructors with more than
// four such words find the rest in the layout's descriptor.
constexpr unsigned inlinerefs = 4;
enum : uint8_t {
    SCANKNOWN = 1,   // a constructor a stream or image may hold
    SCANORDS = 2,    // with ord fields, whose values need checking
};
struct scanentry {
    uint16_t body;               // body bytes; 0 when the header's length gives them
    uint8_t nrefs;               // cell-valued words
    uint8_t flags;
    uint8_t word[inlinerefs];    // the first ones' word offsets, in field order
};
static_assert(sizeof(scanentry) == 8, "a scan entry is found by a scaled index");
const scanentry *scantable();

}  // namespace tarno
