// The cell heap: one store of typed cells addressed by 32-bit references.
//
// A cell reference (celltype) is the offset of the cell's body from the base
// of one reserved virtual region; offset 0 is never a body.  The 4 bytes in
// front of a body are its header: the constructor number (bit 15 a transient
// visit mark) and, for SYM and WSYM, the body length.  Cells move only at the
// collector's safe points; the region itself never moves, so a pointer made
// from a reference stays valid until the next collection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "invariant.h"
#include "layout.h"
#include "misc.h"
#include "ucs.h"

namespace tarno {

typedef uint32_t celltype;
typedef uint32_t nattype;
typedef celltype symtype;
typedef celltype wsymtype;
typedef celltype doortype;
typedef uint32_t didtype;
typedef uint16_t ordtype;

// ---------------------------------------------------------------- the region
extern char *heapbase;

inline char *cellbody(celltype x) { return heapbase + x; }
inline uint16_t &cellcons(celltype x) { return *reinterpret_cast<uint16_t *>(heapbase + x - 4); }
inline uint16_t &celllength(celltype x) { return *reinterpret_cast<uint16_t *>(heapbase + x - 2); }
// The constructor with the visit mark ignored.
inline unsigned kindof(celltype x) { return cellcons(x) & 0x7fffu; }
inline uint32_t &cellword(celltype x, unsigned offset) {
    return *reinterpret_cast<uint32_t *>(heapbase + x + offset);
}
inline int32_t &cellint(celltype x, unsigned offset) {
    return *reinterpret_cast<int32_t *>(heapbase + x + offset);
}
inline uint16_t &cellhalf(celltype x, unsigned offset) {
    return *reinterpret_cast<uint16_t *>(heapbase + x + offset);
}
inline const char *symtext(symtype s) { return heapbase + s; }
inline const zchartype *wsymtext(wsymtype s) { return reinterpret_cast<const zchartype *>(heapbase + s); }

// ---------------------------------------------------------------- heap kinds
constexpr unsigned MOVEDK = 1, DOORK = 2, WELDK = 3, SYMK = 4, WSYMK = 5;
constexpr unsigned MARKBIT = 0x8000u;
constexpr nattype MAXSYMBODY = 65532;    // the largest body a 16-bit length describes

// ---------------------------------------------------------------- the store
enum space { NURSERY = 0, ORACLE = 1 };

struct chunktype {
    nattype size;          // bytes of memory
    int32_t cumoffset;     // relocation base for streams and images
    nattype iosize;        // bytes of the chunk that belong to a stream
    chunktype *nextchunk;  // next chunk of the same list
    celltype heapstore;    // region offset of the chunk's memory
};

struct typeofstore {
    nattype bytesused;
    nattype cmdused;
    uint32_t firstfree;    // region offset where the next header goes
    uint32_t lastfree;     // region offset of the current chunk's last byte
    nattype nurserysize;
    nattype oraclesize;
    chunktype *nursery;
    chunktype *oracle;
    Boolean flipping;
    uint32_t firstfreeinoracle;
    uint32_t lastfreeinoracle;
    chunktype *freechunks;
    space tospace;
    uint32_t firstpatch, lastpatch;
    chunktype *patchchunks, *iochunks;
    chunktype *curchunk;
};

extern typeofstore heapstore;

inline nattype mincell(nattype n) {
    n = (n + 3) & ~3u;
    return n < 4 ? 4 : n;
}
nattype hp_cellbytes(unsigned k);
[[noreturn]] void badord(unsigned k, const char *caller);
// The body size of the cell x as it stands in the heap.
inline nattype bodysize(celltype x) {
    unsigned k = kindof(x);
    if (k > NCONS) badord(k, "hp_cellbytes");
    nattype b = bodybytes[k];
    return b != 0 ? b : celllength(x);
}

void initheapsize(nattype K);
nattype kilo(nattype n);

// Allocation is a bump of firstfree with one bounds test, inline; growth
// and the first initialisation are the out-of-line slow paths.  Each
// allocation leaves at least 2 free bytes behind the new cell, so closing a
// chunk never needs memory.
celltype rawallocateslow(nattype b);
celltype allocateslow(unsigned k, nattype b);

// Room for a body of b bytes with nothing written: the header and body are
// the caller's (the collector's copying, the stream reader).
[[gnu::always_inline]] inline celltype rawallocate(nattype b) {
    uint32_t at = heapstore.firstfree;
    if (uint64_t(at) + 4 + b + 2 > heapstore.lastfree) [[unlikely]]
        return rawallocateslow(b);
    heapstore.firstfree = at + 4 + b;
    return at + 4;
}

// Room for a cell of constructor k with a zero-filled body of b bytes; the
// header is set, the body is the caller's to fill.
[[gnu::always_inline]] inline celltype allocate(unsigned k, nattype b) {
    uint32_t at = heapstore.firstfree;
    if (uint64_t(at) + 4 + b + 2 > heapstore.lastfree) [[unlikely]]
        return allocateslow(k, b);
    heapstore.firstfree = at + 4 + b;
    celltype x = at + 4;
    cellcons(x) = static_cast<uint16_t>(k);
    celllength(x) = (k == SYMK || k == WSYMK) ? static_cast<uint16_t>(b) : 0;
    memset(cellbody(x), 0, b);
    return x;
}

// A new cell of constructor k, its body zero-filled for the maker to fill.
[[gnu::always_inline]] inline celltype mkcell(unsigned k) {
    if (k > NCONS) badord(k, "hp_cellbytes");
    return allocate(k, mincell(cellbytes[k]));
}
symtype mksym(const char *s);
wsymtype mkwsym(const zchartype *z);
wsymtype mkwsymstr(const char *s);
symtype symprintf(const char *format, ...) TARNO_PRINTF(1, 2);
void initheap();
nattype bytesfreeinchunk();
nattype bytesinuse();
int inusepercent();
void initcmdused();
void inccmdused();
void deccmdused();
nattype cmdsbytes();
Boolean validptr(celltype x);
// TRUE iff x lies inside a chunk of the space being allocated in (the
// collector's to-space).
Boolean inallocspace(celltype x);
void takechunk();
void adjuststore(nattype n);
void expandstore(nattype n);
void endchunk();
chunktype *lastchunk();
// Records which space every page of the region belongs to; called whenever
// chunks are made or move between the spaces.
void notespaces();
// The growth policy of the non-flipping mode, applied after each collection
// with the bytes the oracle then holds.  Every collection scans the whole
// oracle, so with a nursery of fixed size the collections between
// paragraphs would cost the square of a document; the nursery is grown in
// its own steps (a chunk of nurserysize, the size doubled) until it is at
// least half the oracle, so that collections come after allocation in
// proportion to what they scan.  It never takes the store past half the
// region.
void fitnursery(nattype scanned);
// The bytes of memory the store's chunks have taken from the region (no
// chunk is ever given back: memory is reused, never mapped afresh).
uint64_t storecommitted();

// ---------------------------------------------------------------- doors and welds
enum biotype { BIOEAGER = 0, BIOKEEN = 1, BIOMIDDLING = 2, BIOIDLE = 3, BIOLAZY = 4 };
struct delaytype {
    didtype delay;
    didtype nextdid;
};
extern delaytype delays[5];
extern unsigned doorslevel;

inline didtype &doorid(doortype d) { return cellword(d, 0); }
inline celltype &doorvalfield(doortype d) { return cellword(d, 4); }

doortype mkdoorcell(celltype x, biotype cls);
doortype mkweldcell(celltype x, biotype cls);
doortype mkdoor(celltype x);
doortype mkweld(celltype x);
// The value behind a door; an unopened one is asked of the peer
// (dooropen), the rest is read in place, as every declaration is.
celltype dooropen(doortype door);
inline celltype doorval(doortype door) {
    celltype v = doorvalfield(door);
    return v != 0 ? v : dooropen(door);
}
[[noreturn]] void hp_lockeddoor();
void hp_initdoortable();
void hp_notedoor(doortype door);
// The same for n doors in order, the table growing once.
void hp_notedoors(const doortype *doors, size_t n);
doortype hp_finddoor(didtype id);
void hp_gcdoortable();
// Debugging reports of the door table: one line per opened door with the
// size of what it opens onto, and a check for doors left moved.
void hp_roomsizes(FILE *fp);
void walkdoors();

// ---------------------------------------------------------------- binary cell stream
// Writes the cells that root reaches as one stream, DOORs open or closed by
// the mode's threshold; the heap is unchanged afterwards.
void binout(FILE *fp, celltype root, biotype mode);
// Reads one stream into the heap and returns its root; 0 when the stream is
// empty or malformed (nothing of a malformed stream is kept).
celltype binin(FILE *fp);

// ---------------------------------------------------------------- heap image
enum cumouttype { CREATFAILED = 0, WRITEFAILED = 1, CUMWRITTEN = 2 };
enum cumintype { OPENFAILED = 0, BADFORMAT = 1, WRONGVERSION = 2, CUMREAD = 3 };
extern Boolean invertbytes;
// Keeps the live heap with its roots in path; afterwards the heap holds
// image offsets and must not be used again.
cumouttype cumout(const char *path, int version, void (*outroots)(), void (*outextra)(FILE *),
                  void (*gcroots)());
// Loads an image into a store that nothing has used yet.
cumintype cumin(const char *path, int version, void (*inroots)(), void (*inextra)(FILE *));
// The checks cumin makes of a whole image file held in memory, without the
// store: CUMREAD when it would load, else BADFORMAT or WRONGVERSION.
cumintype imagecheck(const char *file, size_t len, int version);
void initoffsets();
uint32_t outreloc(uint32_t address);
uint32_t inreloc(uint32_t offset);
// The oracle that an image of H bytes is loaded into.
nattype imageoraclesize(nattype H);

// ---------------------------------------------------------------- roots
enum rootops { INIT = 0, GC = 1, STASH = 2, GRAB = 3, SPACEC = 4 };
extern celltype bottom;
void p_bottom(rootops op);

// One collection; rootsfn calls collroot2 on every root exactly once.
void gc(void (*rootsfn)());
// TRUE iff a safe point is to collect now: the space in use is more than
// 75% full, or, in checking builds, the collector stress switch
// TARNO_GCSTRESS=N (read when the store is first made) says that this is
// the Nth safe point since the last it collected at (1: every one).  Under
// stress every collection also leaves from-space unreadable, so that a cell
// reference wrongly held across it faults when read.
Boolean gcdue();
// Counts the times cells may have moved or gone (collections, and every
// initialisation of the store, an image load among them): a side index of
// cell references built at one value is stale at any other.
extern uint32_t heapepoch;
void collroot2(celltype *root);
void flipallocspace();
void sweeper(uint32_t (*op)(uint32_t));
void sweepcells(void (*fn)(celltype));
float timeingc();
// The heap image writer's and reader's side of a root (STASH and GRAB).
void cumoutroot(celltype root);
celltype cuminroot();
// What every root procedure does for GC, STASH, GRAB and SPACEC; INIT, the
// root's own initial value, is the caller's.
void rootop(rootops op, celltype *root);

// ---------------------------------------------------------------- session hooks
// What the heap asks of the program it runs in.  The defaults are quiet, so
// that the heap works on its own; the main program installs its own.
struct heaphooks {
    Boolean (*flipping)();
    void (*heapexpanding)(nattype K);
    void (*gcbegin)(nattype K);
    void (*gcend)(nattype K);
    void (*openingdoor)(doortype door);
    void (*binoutwrote)(nattype n);
    FILE *(*doorinfp)();
    FILE *(*dooroutfp)();
    // The roots of every collection a library starts at its safe points
    // (the checker between paragraphs): the program's root registry.
    void (*collectroots)();
};
extern heaphooks hp_hooks;
// The roots callback of a collection: the installed registry's roots (a
// collection with none installed is a fatal error).
void hp_collectroots();

// ---------------------------------------------------------------- per-kind operations
enum sizetype { SIZEEAGER = 0, SIZELAZY = 1 };

// The one walk over the cell-valued words of a cell that every per-kind
// operation, the collector, the stream and the image use: fn gets a
// reference to each word.  eachfieldref covers the fields of an ordinary
// cell (any constructor above WSYM), as the layout lists their offsets;
// eachref also gives the value of a DOOR or WELD and nothing of a SYM or
// WSYM.
template <typename Fn>
inline void eachfieldref(celltype x, Fn fn) {
    const consdesc &d = constable[kindof(x)];
    for (unsigned i = 0; i < d.nrefs; i++) fn(cellword(x, d.refs[i]));
}
template <typename Fn>
inline void eachref(celltype x, Fn fn) {
    unsigned k = kindof(x);
    if (k == DOORK || k == WELDK) fn(doorvalfield(x));
    else if (k > WSYMK) eachfieldref(x, fn);
}

[[noreturn]] void badcons(celltype x, const char *caller);
const char *hp_constext(unsigned k);
unsigned genotype(celltype x);
void hp_cellfun(celltype x, uint32_t (*fn)(uint32_t));
// Reverses the bytes of every nat, signed and ord field of x (loading a heap
// image of the other byte order).
void hp_cellswap(celltype x);
void hp_cellproc(celltype x, void (*proc)(uint32_t));
Boolean hp_cellequal(celltype x, celltype y);
nattype hp_cellsize(celltype x);
Boolean equal(celltype x, celltype y);
nattype cellssize(celltype root, sizetype mode);
void resetmarks(celltype x);
void putrepr(FILE *stream, celltype x, int (*putsfn)(const char *, FILE *), Boolean openingdoors);
void putrepr(lineformat *stream, celltype x, int (*putsfn)(const char *, lineformat *), Boolean openingdoors);
const char *natstrrepr(nattype n);
const char *longstrrepr(long n);
const char *floatstrrepr(double d);
const char *charstrrepr(int c);

}  // namespace tarno
