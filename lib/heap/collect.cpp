// The copying collector: forwarding through MOVED cells, the breadth-first
// scan of to-space (list spines copied whole, in order), the switch between
// the spaces, the door table's upkeep, the time spent collecting, and what
// every root procedure does.
#include <sys/resource.h>

#include <bit>
#include <cstdlib>

#include "eject.h"
#include "heap.h"
#include "internal.h"
#include "scan.h"

namespace tarno {

namespace {

struct timeval gctime = {0, 0};

void cputime(struct timeval &user, struct timeval &sys) {
    struct rusage ru;
    if (getrusage(RUSAGE_SELF, &ru) != 0) eject("getrusage failed in gc");
    user = ru.ru_utime;
    sys = ru.ru_stime;
}

void addtime(struct timeval &total, const struct timeval &from, const struct timeval &to) {
    total.tv_sec += to.tv_sec - from.tv_sec;
    total.tv_usec += to.tv_usec - from.tv_usec;
    while (total.tv_usec >= 1000000) {
        total.tv_usec -= 1000000;
        total.tv_sec++;
    }
    while (total.tv_usec < 0) {
        total.tv_usec += 1000000;
        total.tv_sec--;
    }
}

// Where copies go: to-space's bump pointer, and the last value of it at
// which any short cell still fits (lastfree less the 16 bytes of a header
// and a 12-byte body and the 2 spare bytes that every chunk keeps), so that
// the copy of a short cell makes one test of room.
struct tospace {
    uint32_t ff;
    uint32_t fits;
};

// The state of one collection's copying besides the bump pointer: the
// region, the page map (from-space is the pages labelled From, a template
// parameter so that the test is against a constant).
struct copying {
    char *base;
    const uint8_t *map;
};

// The body size of a cell of from-space, from its header.
[[gnu::always_inline]] inline nattype bodyof(uint32_t header) {
    const nattype b = bodybytes[header & 0x7fff];
    return b != 0 ? b : header >> 16;
}

// Moves a cell of 8 to 16 bytes (a body of up to 12 bytes, most cells) as
// its first 8 bytes and its last 8, which overlap unless the cell is 16
// bytes long: two fixed moves and no branch on the size, reading and
// writing nothing outside the cell.
[[gnu::always_inline]] inline void moveshort(char *to, const uint32_t *hx, nattype bytes) {
    const char *from = reinterpret_cast<const char *>(hx);
    memcpy(to, from, 8);
    memcpy(to + bytes - 8, from + bytes - 8, 8);
}

// Leaves the forwarding to y in the cell at hx.
[[gnu::always_inline]] inline uint32_t forwardto(uint32_t *hx, uint32_t y) {
    TARNO_ASSERT(inallocspace(y) && !validptr(y));
    *reinterpret_cast<uint16_t *>(hx) = MOVEDK;
    hx[1] = y;
    return y;
}

// Copies the cell at hx (its header already read, its body b bytes) to the
// bump pointer and leaves the forwarding behind.
[[gnu::always_inline]] inline uint32_t copycell(const copying &c, tospace &t, uint32_t *hx, uint32_t header, nattype b) {
    uint32_t at = t.ff;
    if (b <= 12 && at <= t.fits) [[likely]] {
        moveshort(c.base + at, hx, 4 + b);
    } else {
        if (uint64_t(at) + 4 + b > uint64_t(t.fits) + 16) {
            heapstore.firstfree = at;
            at = rawallocateslow(b) - 4;
            t.fits = heapstore.lastfree - 18;
        }
        memcpy(c.base + at, hx, 4 + b);
    }
    t.ff = at + 4 + b;
    return forwardto(hx, at + 4);
}

// For every constructor whose body has a fixed size of up to 12 bytes, the
// bytes of its cell, header included; 0 for the others and for the heap
// kinds, the MOVED header among them.  One load of it tells the copy of a
// cell of from-space both that the cell is not forwarded yet and how much
// to move, by the short path.
struct shortsizes {
    uint8_t bytes[NCONSTABLE];
};
constexpr shortsizes shortcells = [] {
    shortsizes t{};
    for (unsigned k = WSYMK + 1; k < NCONSTABLE; k++)
        if (bodybytes[k] <= 12) t.bytes[k] = static_cast<uint8_t>(4 + bodybytes[k]);
    return t;
}();

// The list cells after a list cell just copied to y are copied right behind
// it, so that a list's spine lies in to-space in the order it is walked,
// head to tail, however the scan reaches it (a breadth-first scan alone
// would scatter the spines of nested lists across the space, and every
// later walk of them would pay in cache misses as the heap grows).  The
// tails so set already point into to-space, which the scan leaves as they
// are.
template <uint8_t From>
[[gnu::always_inline]] inline tospace copyspine(const copying &c, tospace t, uint32_t y) {
    constexpr unsigned tailword = 1;   // a list cell's body: head, tail
    for (;;) {
        uint32_t &tail = reinterpret_cast<uint32_t *>(c.base + y)[tailword];
        const uint32_t x = tail;
        if (c.map[x / pagesize] != From) return t;
        uint32_t *hx = reinterpret_cast<uint32_t *>(c.base + x - 4);
        const uint32_t header = hx[0];
        if ((header & 0xffff) == MOVEDK) {
            tail = hx[1];
            return t;
        }
        if ((header & 0xffff) != con::conslist) return t;
        y = copycell(c, t, hx, header, bodybytes[con::conslist]);
        tail = y;
    }
}

// The word w, a reference to a cell of from-space: the cell's new address
// (copied now, or already).
template <uint8_t From>
[[gnu::always_inline]] inline void forwardfrom(const copying &c, tospace &t, uint32_t &w) {
    uint32_t *hx = reinterpret_cast<uint32_t *>(c.base + w - 4);
    const uint32_t header = hx[0];
    TARNO_ASSERT((header & 0x7fff) <= NCONS);
    const nattype bytes = shortcells.bytes[header & 0x7fff];
    uint32_t y;
    if (bytes != 0 && t.ff <= t.fits) [[likely]] {
        moveshort(c.base + t.ff, hx, bytes);
        y = forwardto(hx, t.ff + 4);
        t.ff += bytes;
    } else if ((header & 0xffff) == MOVEDK) {
        TARNO_ASSERT(inallocspace(hx[1]));
        w = hx[1];
        return;
    } else {
        y = copycell(c, t, hx, header, bodyof(header));
    }
    w = y;
    if ((header & 0xffff) == con::conslist) t = copyspine<From>(c, t, y);
}

// The same for any word: only a reference into from-space changes.
template <uint8_t From>
[[gnu::always_inline]] inline void forward(const copying &c, tospace &t, uint32_t &w) {
    if (c.map[w / pagesize] == From) forwardfrom<From>(c, t, w);
}

// The scan of to-space from its first chunk, a Cheney scan: every
// cell-valued word of every cell, the cells copied meanwhile included,
// until the scan meets the bump pointer.  A closed chunk ends in filler (a
// MOVED header), where the scan goes on at the next chunk's start; the bump
// pointer lies in the chunk being filled.  Each cell is scanned by the
// case of the catalogue's generated scan for its shape of body, with the
// body's size and the offsets of its cell-valued words as constants.
//
// What bounds a collection is the wait for the headers of the cells it
// copies, not its instructions: a word that refers to from-space is not
// forwarded at once, its cell is prefetched and the word waits in a short
// queue, and the words are forwarded first in, first out (so the order of
// copying stays breadth-first), by which time the header is mostly in the
// cache.
template <uint8_t From>
tospace scanfrom(const copying c, tospace t, chunktype *chunk) {
    // The words of a cell join the queue as the scan meets them; after
    // each cell the oldest are forwarded until depth wait, so the queue has
    // room for depth words and those of the largest cell.
    constexpr unsigned depth = 16;
    constexpr unsigned room = std::bit_ceil(depth + MAXSCANREFS);
    uint32_t queue[room];   // region offsets of the waiting words
    unsigned head = 0, tail = 0;
    auto forwardone = [&] {
        forwardfrom<From>(c, t, *reinterpret_cast<uint32_t *>(c.base + queue[head++ % room]));
    };
    auto visit = [&](uint32_t &w) __attribute__((always_inline)) {
        const uint32_t x = w;
        if (c.map[x / pagesize] != From) return;
        __builtin_prefetch(c.base + x - 4);
        queue[tail++ % room] = static_cast<uint32_t>(reinterpret_cast<char *>(&w) - c.base);
    };
    uint32_t p = chunk->heapstore;
    for (;;) {
        if (p == t.ff) {
            // Scanned up to the bump pointer: the words still waiting may
            // copy more.
            if (head == tail) break;
            forwardone();
            continue;
        }
        uint32_t *cell = reinterpret_cast<uint32_t *>(c.base + p);
        const uint32_t header = cell[0];
        // The heap kinds: a DOOR's or WELD's value, a SYM's or WSYM's
        // length, and a closed chunk's filler, whose size takes the scan to
        // the next chunk's start.
        auto other = [&](unsigned k) -> uint32_t {
            switch (k) {
            case DOORK:
            case WELDK: visit(cell[2]); return bodybytes[DOORK];
            case SYMK:
            case WSYMK: return header >> 16;
            case MOVEDK:
                chunk = chunk->nextchunk;
                TARNO_ASSERT(chunk != nullptr);
                return chunk->heapstore - p - 4;
            default: eject("bad cell kind in the collector's scan");
            }
        };
        TARNO_ASSERT((header & 0x7fff) <= NCONS);
        p += 4 + scanbody(header & 0x7fff, cell + 1, visit, other);
        while (tail - head > depth) forwardone();
        TARNO_ASSERT(uint64_t(p) <= uint64_t(chunk->heapstore) + chunk->size);
    }
    return t;
}

// The evacuation of one collection: the roots are forwarded one by one,
// then the scan copies the rest.
struct evacuation {
    copying c{};
    tospace t{};
    uint8_t from = 0;

    void start(uint8_t label) {
        c = {heapbase, pagespace};
        t = {heapstore.firstfree, heapstore.lastfree - 18};
        from = label;
    }
    uint32_t root(uint32_t x) {
        if (from == spacelabel(NURSERY)) forward<spacelabel(NURSERY)>(c, t, x);
        else forward<spacelabel(ORACLE)>(c, t, x);
        return x;
    }
    void scan() {
        chunktype *first = heapstore.tospace == NURSERY ? heapstore.nursery : heapstore.oracle;
        t = from == spacelabel(NURSERY) ? scanfrom<spacelabel(NURSERY)>(c, t, first)
                                         : scanfrom<spacelabel(ORACLE)>(c, t, first);
        heapstore.firstfree = t.ff;
    }
};

evacuation evac;

// Walks the cells of the space being allocated in, from its first chunk to
// firstfree, reading headers as they stand (cells appended meanwhile are
// walked too).
template <typename Visit>
void walkspace(Visit visit) {
    chunktype *c = heapstore.tospace == NURSERY ? heapstore.nursery : heapstore.oracle;
    while (c != nullptr) {
        uint32_t p = c->heapstore;
        for (;;) {
            if (c == heapstore.curchunk && p >= heapstore.firstfree) return;
            if (*reinterpret_cast<uint16_t *>(heapbase + p) == MOVEDK) break;
            celltype x = p + 4;
            visit(x);
            p = x + bodysize(x);
            TARNO_ASSERT(uint64_t(p) <= uint64_t(c->heapstore) + c->size);
        }
        if (c == heapstore.curchunk) return;
        c = c->nextchunk;
    }
}

}  // namespace

void sweeper(uint32_t (*op)(uint32_t)) {
    walkspace([&](celltype x) {
        switch (kindof(x)) {
        case DOORK:
        case WELDK: doorvalfield(x) = op(doorvalfield(x)); break;
        case SYMK:
        case WSYMK: break;
        default: hp_cellfun(x, op);
        }
    });
}

void sweepcells(void (*fn)(celltype)) {
    walkspace([&](celltype x) { fn(x); });
}

void collroot2(celltype *root) { *root = evac.root(*root); }

void flipallocspace() {
    typeofstore &h = heapstore;
    switch (h.tospace) {
    case NURSERY:
        h.tospace = ORACLE;
        h.bytesused = 0;
        if (h.flipping) {
            if (stressing()) stressopen(h.oracle);
            h.freechunks = h.oracle;
            takechunk();
        } else {
            // Allocation resumes where the oracle's contents end.
            h.firstfree = h.firstfreeinoracle;
            h.lastfree = h.lastfreeinoracle;
            for (chunktype *c = h.oracle; c != nullptr; c = c->nextchunk) {
                h.bytesused += c->size;
                if (h.firstfree >= c->heapstore && h.firstfree <= c->heapstore + c->size) {
                    h.curchunk = c;
                    h.freechunks = c->nextchunk;
                    break;
                }
            }
        }
        break;
    case ORACLE:
        if (!h.flipping) {
            h.firstfreeinoracle = h.firstfree;
            h.lastfreeinoracle = h.lastfree;
        }
        if (stressing() && h.flipping) stressopen(h.nursery);
        h.freechunks = h.nursery;
        h.tospace = NURSERY;
        h.bytesused = 0;
        takechunk();
        break;
    default: eject("Bad space in flipallocspace");
    }
}

uint32_t heapepoch = 0;

void gc(void (*rootsfn)()) {
    heapepoch++;
    typeofstore &h = heapstore;
    if (h.firstfree > h.lastfree) initheap();
    hp_hooks.gcbegin(kilo(bytesinuse()));
    deccmdused();
    nattype kept = h.cmdused;
    struct timeval u0, s0, u1, s1;
    cputime(u0, s0);
    uint8_t from = spacelabel(h.tospace);
    flipallocspace();
    evac.start(from);
    rootsfn();
    p_bottom(GC);
    evac.scan();
    hp_gcdoortable();
    if (h.flipping && inusepercent() > 60) expandstore(0);
    if (stressing()) stressfromspace();
    nattype bytes = bytesinuse();
    if (!h.flipping) {
        flipallocspace();
        fitnursery(bytes);
    }
    cputime(u1, s1);
    addtime(gctime, u0, u1);
    addtime(gctime, s0, s1);
    h.cmdused = kept;
    inccmdused();
    hp_hooks.gcend(kilo(bytes));
}

Boolean gcdue() {
    if (inusepercent() > 75) return TRUE;
    static unsigned safepoints = 0;
    return stressing() && ++safepoints % gcstressevery == 0 ? TRUE : FALSE;
}

float timeingc() {
    struct timeval u, s;
    cputime(u, s);
    double total = u.tv_sec + s.tv_sec + (u.tv_usec + s.tv_usec) / 1e6;
    double ingc = gctime.tv_sec + gctime.tv_usec / 1e6;
    return total > 0 ? static_cast<float>(ingc * 100 / total) : 0.0f;
}

void rootop(rootops op, celltype *root) {
    switch (op) {
    case INIT: break;
    case GC: collroot2(root); break;
    case STASH: cumoutroot(*root); break;
    case GRAB: *root = cuminroot(); break;
    case SPACEC: fprintf(stderr, "root occupies %d bytes\n", static_cast<int>(cellssize(*root, SIZEEAGER))); break;
    }
}

}  // namespace tarno
