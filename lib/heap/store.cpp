// The cell store: the reserved region, its chunks, the nursery and oracle
// spaces in their two modes, bump allocation with growth, the usage measures,
// and the makers of plain cells and of the heap strings SYM and WSYM.
#include <sys/mman.h>

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "eject.h"
#include "heap.h"
#include "internal.h"

namespace tarno {

char *heapbase = nullptr;
uint8_t *pagespace = nullptr;

typeofstore heapstore = {
    0, 0, 1, 0, 524288, 524288, nullptr, nullptr, FALSE, 0, 0, nullptr, NURSERY, 0, 0, nullptr, nullptr, nullptr,
};

unsigned gcstressevery = 0;

namespace {

// The region: 4 GiB of address space reserved at the first chunk, committed
// chunk by chunk, in pages of hugepage bytes where the kernel has them (see
// maphuge).  The chunks start at the first such boundary above 0, and the
// pages below stay inaccessible so that reference 0 (an unopened door's val)
// never reads as a cell.
constexpr uint64_t regionsize = uint64_t(1) << 32;
uint64_t regiontop = hugepage;
// The region is made accessible in whole large pages, ahead of the chunks:
// the kernel gives a large page only to a range that one mapping covers
// whole, so a chunk of 512 KB made accessible alone would be touched in
// small pages, one fault each.
uint64_t accessibletop = hugepage;

void reserveregion() {
    heapbase = maphuge(regionsize, PROT_NONE);
    if (heapbase == nullptr) eject("malloc failed in newchunk");
    pagespace = static_cast<uint8_t *>(calloc(regionsize / pagesize, 1));
    if (pagespace == nullptr) eject("malloc failed in newchunk");
}

chunktype *newchunks(nattype n) {
    if (heapbase == nullptr) reserveregion();
    uint64_t bytes = (uint64_t(n) + pagesize - 1) / pagesize * pagesize;
    chunktype *c = static_cast<chunktype *>(malloc(sizeof(chunktype)));
    if (c == nullptr || regiontop + bytes > regionsize) eject("malloc failed in newchunk");
    if (regiontop + bytes > accessibletop) {
        uint64_t top = (regiontop + bytes + hugepage - 1) / hugepage * hugepage;
        if (mprotect(heapbase + accessibletop, top - accessibletop, PROT_READ | PROT_WRITE) != 0)
            eject("malloc failed in newchunk");
        accessibletop = top;
    }
    c->size = n;
    c->heapstore = static_cast<celltype>(regiontop);
    c->cumoffset = static_cast<int32_t>(c->heapstore);
    c->iosize = n;
    c->nextchunk = nullptr;
    regiontop += bytes;
    return c;
}

chunktype *lastof(chunktype *list) {
    while (list->nextchunk != nullptr) list = list->nextchunk;
    return list;
}

void labelchunk(const chunktype *c, uint8_t label) {
    memset(pagespace + c->heapstore / pagesize, label, (uint64_t(c->size) + pagesize - 1) / pagesize);
}

void labelspace(const chunktype *list, uint8_t label) {
    for (const chunktype *c = list; c != nullptr; c = c->nextchunk) labelchunk(c, label);
}

// One more nursery chunk of nurserysize bytes behind the others, and the
// size doubled: the non-flipping nursery's one way of growing.
void addnurserychunk() {
    typeofstore &h = heapstore;
    chunktype *c = newchunks(h.nurserysize);
    lastof(h.nursery)->nextchunk = c;
    if (h.freechunks == nullptr && h.tospace == NURSERY) h.freechunks = c;
    labelchunk(c, spacelabel(NURSERY));
    h.nurserysize *= 2;
}

// The stress switch, read once as the store is first made: a positive
// decimal N collects at every Nth safe point; anything else leaves it off.
void readstress() {
    if constexpr (checking) {
        const char *s = getenv("TARNO_GCSTRESS");
        if (s == nullptr || *s < '0' || *s > '9') return;
        char *end = nullptr;
        unsigned long n = strtoul(s, &end, 10);
        if (*end == '\0' && n <= UINT_MAX) gcstressevery = static_cast<unsigned>(n);
    }
}

// The pages that the chunks of a space cover (the chunks of a loaded
// image's oracle, pieces of one, may share a page at their ends).
void setaccess(const chunktype *list, int prot) {
    for (const chunktype *c = list; c != nullptr; c = c->nextchunk) {
        uint64_t from = c->heapstore / pagesize * pagesize;
        uint64_t to = (uint64_t(c->heapstore) + c->size + pagesize - 1) / pagesize * pagesize;
        if (mprotect(heapbase + from, to - from, prot) != 0) eject("mprotect failed in the collector stress mode");
    }
}

// The non-flipping mode reuses its nursery right after each collection, so
// the nursery just evacuated cannot be left unreadable in place.  Under
// stress it goes into a ring of quarantined chunk sets, unreadable and
// labelled as no space, and the nursery is given the ring's oldest set,
// readable again and topped up by a fresh chunk to nurserysize when the
// nursery has grown since (while the ring fills, fresh chunks alone).  A
// reference kept across up to quarantinesets collections so faults.  The
// ring holds at most quarantinesets sets of at most nurserysize bytes, and
// takes fresh memory only while the region is less than three quarters
// used; past that the nursery stays in place, readable.
constexpr unsigned quarantinesets = 2;
chunktype *quarantine[quarantinesets] = {};
unsigned oldestset = 0;

void quarantinenursery() {
    typeofstore &h = heapstore;
    chunktype *reused = quarantine[oldestset];
    nattype have = 0;
    for (const chunktype *c = reused; c != nullptr; c = c->nextchunk) have += c->size;
    TARNO_ASSERT(have <= h.nurserysize);
    const nattype fresh = h.nurserysize - have;
    if (fresh != 0 && regiontop + fresh > regionsize / 4 * 3) return;
    labelspace(h.nursery, 0);
    setaccess(h.nursery, PROT_NONE);
    quarantine[oldestset] = h.nursery;
    oldestset = (oldestset + 1) % quarantinesets;
    setaccess(reused, PROT_READ | PROT_WRITE);
    if (fresh != 0) {
        chunktype *c = newchunks(fresh);
        if (reused == nullptr) reused = c;
        else lastof(reused)->nextchunk = c;
    }
    h.nursery = reused;
    labelspace(h.nursery, spacelabel(NURSERY));
}

}  // namespace

void stressfromspace() {
    typeofstore &h = heapstore;
    if (!h.flipping) quarantinenursery();
    else setaccess(h.tospace == NURSERY ? h.oracle : h.nursery, PROT_NONE);
}

void stressopen(chunktype *list) { setaccess(list, PROT_READ | PROT_WRITE); }

char *maphuge(size_t bytes, int prot) {
    bytes = (bytes + pagesize - 1) / pagesize * pagesize;
    void *p = mmap(nullptr, bytes + hugepage, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (at + hugepage - 1) & ~uintptr_t(hugepage - 1);
    if (aligned > at) munmap(p, aligned - at);
    if (at + hugepage > aligned) munmap(reinterpret_cast<void *>(aligned + bytes), at + hugepage - aligned);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char *>(aligned);
}

void unmaphuge(char *p, size_t bytes) {
    if (p != nullptr) munmap(p, (bytes + pagesize - 1) / pagesize * pagesize);
}

void splitchunk(chunktype *c, uint32_t at) {
    TARNO_ASSERT(at > c->heapstore && at < c->heapstore + c->size);
    chunktype *rest = static_cast<chunktype *>(malloc(sizeof(chunktype)));
    if (rest == nullptr) eject("malloc failed in newchunk");
    rest->size = c->heapstore + c->size - at;
    rest->heapstore = at;
    rest->cumoffset = static_cast<int32_t>(at);
    rest->iosize = rest->size;
    rest->nextchunk = c->nextchunk;
    c->size = at - c->heapstore;
    c->iosize = c->size;
    c->nextchunk = rest;
}

void notespaces() {
    labelspace(heapstore.nursery, 1);
    labelspace(heapstore.oracle, 2);
}

void initheapsize(nattype K) {
    // 0 gives no store at all (growth would double 0 for ever), and beyond
    // 2 GiB the 32-bit sizes overflow.
    if (K == 0 || K > 2097152) eject("heap size must lie between 1 and 2097152 kilobytes");
    heapstore.nurserysize = (K * 1024 + 8191) / 8192 * 8192;
}

nattype kilo(nattype n) { return n == 0 ? 0 : (n - 1) / 1024 + 1; }

nattype bytesfreeinchunk() { return heapstore.lastfree - heapstore.firstfree + 1; }
nattype bytesinuse() { return heapstore.bytesused - bytesfreeinchunk(); }

int inusepercent() {
    nattype s;
    switch (heapstore.tospace) {
    case NURSERY: s = heapstore.nurserysize; break;
    case ORACLE: s = heapstore.oraclesize; break;
    default: eject("Bad space in inusepercent");
    }
    return static_cast<int>((bytesinuse() / 256) * 100 / (s / 256));
}

void initcmdused() { heapstore.cmdused = bytesfreeinchunk(); }
void inccmdused() { heapstore.cmdused += bytesfreeinchunk(); }
void deccmdused() { heapstore.cmdused -= bytesfreeinchunk(); }
nattype cmdsbytes() { return heapstore.cmdused - bytesfreeinchunk(); }

Boolean validptr(celltype x) {
    if (pagespace == nullptr) return FALSE;
    uint8_t other = heapstore.tospace == NURSERY ? 2 : 1;
    return pagespace[x / pagesize] == other ? TRUE : FALSE;
}

Boolean inallocspace(celltype x) {
    if (pagespace == nullptr) return FALSE;
    uint8_t here = heapstore.tospace == NURSERY ? 1 : 2;
    return pagespace[x / pagesize] == here ? TRUE : FALSE;
}

chunktype *lastchunk() {
    switch (heapstore.tospace) {
    case NURSERY: return lastof(heapstore.nursery);
    case ORACLE: return lastof(heapstore.oracle);
    default: eject("Bad space in lastchunk");
    }
}

void takechunk() {
    chunktype *c = heapstore.freechunks;
    heapstore.curchunk = c;
    heapstore.firstfree = c->heapstore;
    heapstore.lastfree = c->heapstore + c->size - 1;
    heapstore.bytesused += c->size;
    heapstore.freechunks = c->nextchunk;
    inccmdused();
}

void endchunk() {
    if (heapstore.lastfree + 1 - heapstore.firstfree < 2) eject("No space for MOVED in endchunk()");
    for (uint32_t p = heapstore.firstfree; p + 1 <= heapstore.lastfree; p += 2)
        *reinterpret_cast<uint16_t *>(heapbase + p) = MOVEDK;
}

void expandstore(nattype needed) {
    typeofstore &h = heapstore;
    if (h.tospace != NURSERY && h.tospace != ORACLE) eject("Bad space in expandstore");
    // Only the pages of chunks that are new or change space are labelled
    // again, so that growth costs what it adds, not what the store holds.
    if (!h.flipping) {
        if (h.tospace == NURSERY) {
            do addnurserychunk();
            while (needed > h.nurserysize / 2);
        } else {
            nattype extra = needed <= 524288 ? 524288 : (needed / 524288 + 1) * 524288;
            h.oraclesize += extra;
            hp_hooks.heapexpanding(kilo(h.oraclesize));
            chunktype *c = newchunks(extra);
            lastof(h.oracle)->nextchunk = c;
            if (h.freechunks == nullptr) h.freechunks = c;
            labelchunk(c, spacelabel(ORACLE));
        }
        return;
    }
    nattype n;
    do {
        n = 2 * h.oraclesize;
        hp_hooks.heapexpanding(kilo(n));
        if (stressing()) stressopen(h.tospace == ORACLE ? h.nursery : h.oracle);
        if (h.tospace == ORACLE) {
            // The space in use takes the idle space's chunks and becomes the
            // nursery; a new idle space of the doubled size is made.
            chunktype *old = h.nursery;
            lastof(h.oracle)->nextchunk = old;
            if (h.freechunks == nullptr) h.freechunks = old;
            h.nursery = h.oracle;
            h.tospace = NURSERY;
        } else {
            chunktype *old = h.oracle;
            lastof(h.nursery)->nextchunk = old;
            if (h.freechunks == nullptr) h.freechunks = old;
        }
        h.oraclesize = h.nurserysize = n;
        h.oracle = newchunks(n);
        // The old oracle's chunks are the nursery's now; its pages, like the
        // new idle space's, are n bytes: growth doubles, so relabelling stays
        // linear in the store over its life.
        labelspace(h.nursery, spacelabel(NURSERY));
        labelchunk(h.oracle, spacelabel(ORACLE));
    } while (needed > n / 2);
}

void fitnursery(nattype scanned) {
    typeofstore &h = heapstore;
    if (h.flipping || h.tospace != NURSERY) return;
    // Half the region at most: the rest stays for the growth that
    // allocation needs (and nurserysize stays inside 32 bits).
    while (h.nurserysize < scanned / 2 && regiontop + h.nurserysize <= regionsize / 2) addnurserychunk();
}

uint64_t storecommitted() { return heapbase == nullptr ? 0 : regiontop - hugepage; }

void adjuststore(nattype b) {
    deccmdused();
    if (heapstore.freechunks == nullptr) expandstore(b);
    endchunk();
    takechunk();
}

void initheap() {
    typeofstore &h = heapstore;
    heapepoch++;
    hp_initdoortable();
    if (h.oracle == nullptr) {
        readstress();
        h.flipping = hp_hooks.flipping();
        if (h.flipping) h.oraclesize = h.nurserysize;
        h.oracle = newchunks(h.oraclesize);
        h.nursery = newchunks(h.nurserysize);
        notespaces();
    }
    if (!h.flipping) {
        h.firstfreeinoracle = h.oracle->heapstore;
        h.lastfreeinoracle = h.oracle->heapstore + h.oracle->size - 1;
    }
    h.tospace = NURSERY;
    h.bytesused = 0;
    h.freechunks = h.nursery;
    takechunk();
    h.patchchunks = nullptr;
    h.firstpatch = h.oracle->heapstore;
    h.lastpatch = h.oracle->heapstore + h.oracle->size - 1;
    h.cmdused = 0;
    inccmdused();
    p_bottom(INIT);
}

celltype rawallocateslow(nattype b) {
    typeofstore &h = heapstore;
    if (h.firstfree <= h.lastfree) adjuststore(b);
    else initheap();
    // A store made just now may still lack room for a large body.
    while (uint64_t(h.firstfree) + 4 + b + 2 > h.lastfree) adjuststore(b);
    celltype x = h.firstfree + 4;
    h.firstfree += 4 + b;
    return x;
}

celltype allocateslow(unsigned k, nattype b) {
    celltype x = rawallocateslow(b);
    cellcons(x) = static_cast<uint16_t>(k);
    celllength(x) = (k == SYMK || k == WSYMK) ? static_cast<uint16_t>(b) : 0;
    memset(cellbody(x), 0, b);
    return x;
}

symtype mksym(const char *s) {
    size_t n = strlen(s) + 1;
    if (n > MAXSYMBODY) {
        std::string why = "mksym: a string of " + std::to_string(n - 1) +
                          " bytes exceeds the heap string limit of 65531 bytes";
        eject(why.c_str());
    }
    symtype x = allocate(SYMK, mincell(static_cast<nattype>(n)));
    memcpy(cellbody(x), s, n);
    return x;
}

namespace {

wsymtype wsymof(size_t n, const zchartype *z, const char *bytes) {
    if ((n + 1) * 4 > MAXSYMBODY) {
        std::string why = "mkwsym: a Z string of " + std::to_string(n) +
                          " characters exceeds the heap string limit of 16382 characters";
        eject(why.c_str());
    }
    wsymtype x = allocate(WSYMK, static_cast<nattype>((n + 1) * 4));
    zchartype *body = reinterpret_cast<zchartype *>(cellbody(x));
    for (size_t i = 0; i < n; i++) body[i] = z ? z[i] : static_cast<unsigned char>(bytes[i]);
    return x;
}

}  // namespace

wsymtype mkwsym(const zchartype *z) { return wsymof(zstrlen(z), z, nullptr); }
wsymtype mkwsymstr(const char *s) { return wsymof(strlen(s), nullptr, s); }

symtype symprintf(const char *format, ...) {
    va_list ap, again;
    va_start(ap, format);
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return mksym(text.c_str());
}

}  // namespace tarno
