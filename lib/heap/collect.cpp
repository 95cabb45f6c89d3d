// The copying collector: forwarding through MOVED cells, the breadth-first
// scan of to-space (list spines copied whole, in order), the switch between
// the spaces, the door table's upkeep, the time spent collecting, and what
// every root procedure does.
#include <sys/resource.h>

#include <cstdlib>

#include "eject.h"
#include "heap.h"
#include "internal.h"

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

// Copies the cell at x (header hx, constructor k) out of from-space to the
// bump pointer ff and leaves the forwarding behind; ff and lf are
// to-space's bump pointer and bound, kept by the caller (in registers, where
// the caller's are locals).  Short bodies are copied word by word.
[[gnu::always_inline]] inline uint32_t copyout(uint32_t *hx, unsigned k, uint32_t &ff, uint32_t &lf, char *base) {
    const uint32_t header = hx[0];
    nattype b = bodybytes[k];
    if (b == 0) b = reinterpret_cast<const uint16_t *>(hx)[1];
    celltype y;
    if (uint64_t(ff) + 4 + b + 2 > lf) [[unlikely]] {
        heapstore.firstfree = ff;
        y = rawallocateslow(b);
        ff = heapstore.firstfree;
        lf = heapstore.lastfree;
    } else {
        y = ff + 4;
        ff += 4 + b;
    }
    TARNO_ASSERT(inallocspace(y) && !validptr(y));
    uint32_t *to = reinterpret_cast<uint32_t *>(base + y - 4);
    // Most cells: the header and up to four words.
    switch (b) {
    case 16: to[4] = hx[4]; [[fallthrough]];
    case 12: to[3] = hx[3]; [[fallthrough]];
    case 8: to[2] = hx[2]; [[fallthrough]];
    case 4:
        to[1] = hx[1];
        to[0] = header;
        break;
    default: memcpy(to, hx, 4 + b);
    }
    *reinterpret_cast<uint16_t *>(hx) = MOVEDK;
    hx[1] = y;
    return y;
}

// The list cells after a list cell just copied to y are copied right behind
// it, so that a list's spine lies in to-space in the order it is walked,
// head to tail, however the scan reaches it (a breadth-first scan alone
// would scatter the spines of nested lists across the space, and every
// later walk of them would pay in cache misses as the heap grows).  The
// tails so set already point into to-space, which the scan leaves as they
// are.
[[gnu::noinline]] void copyspine(uint32_t y, uint32_t &ff, uint32_t &lf, const uint8_t *map, uint8_t from, char *base) {
    constexpr unsigned tailword = 1;   // a list cell's body: head, tail
    for (;;) {
        uint32_t &tail = reinterpret_cast<uint32_t *>(base + y)[tailword];
        const uint32_t t = tail;
        if (map[t / pagesize] != from) return;
        uint32_t *ht = reinterpret_cast<uint32_t *>(base + t - 4);
        const unsigned k = reinterpret_cast<const uint16_t *>(ht)[0];
        if (k == MOVEDK) {
            tail = ht[1];
            return;
        }
        if (k != con::conslist) return;
        y = copyout(ht, k, ff, lf, base);
        tail = y;
    }
}

// Copies one cell out of from-space, or follows its forwarding.
[[gnu::always_inline]] inline uint32_t forward(uint32_t x, uint32_t &ff, uint32_t &lf, const uint8_t *map, uint8_t from,
                                               char *base) {
    if (map[x / pagesize] != from) return x;
    uint32_t *hx = reinterpret_cast<uint32_t *>(base + x - 4);
    // The header read once: the constructor (visit marks are clear while
    // collecting) and, for SYM and WSYM, the length.
    const unsigned k = reinterpret_cast<const uint16_t *>(hx)[0];
    if (k == MOVEDK) {
        TARNO_ASSERT(inallocspace(hx[1]));
        return hx[1];
    }
    TARNO_ASSERT(k <= NCONS);
    uint32_t y = copyout(hx, k, ff, lf, base);
    if (k == con::conslist) copyspine(y, ff, lf, map, from, base);
    return y;
}

// The copying state of one collection: to-space's bump pointer between the
// copying of the roots and the scan.
struct evacuation {
    uint32_t ff = 0, lf = 0;
    const uint8_t *map = nullptr;     // the page map
    uint8_t from = 0;                 // the label of the space evacuated

    void start(uint8_t label) {
        map = pagespace;
        from = label;
        ff = heapstore.firstfree;
        lf = heapstore.lastfree;
    }
    uint32_t root(uint32_t x) { return forward(x, ff, lf, map, from, heapbase); }

    // The scan of to-space from its first chunk: every cell-valued word of
    // every cell, the cells copied meanwhile included.  A word that refers
    // to from-space is not forwarded at once: its cell is prefetched and the
    // word waits in a short queue, and the words are forwarded first in,
    // first out (the order of copying stays breadth-first), by which time
    // the cell's header is mostly in the cache.
    void scan() {
        uint32_t f = ff, l = lf;
        const uint8_t *m = map;
        const uint8_t label = from;
        char *base = heapbase;
        constexpr unsigned depth = 16;   // a power of two
        uint32_t *queue[depth];
        unsigned head = 0, tail = 0;
        auto forwardone = [&] {
            uint32_t *w = queue[head++ % depth];
            *w = forward(*w, f, l, m, label, base);
        };
        auto visit = [&](uint32_t &w) {
            if (m[w / pagesize] != label) return;
            __builtin_prefetch(base + w - 4);
            if (tail - head == depth) forwardone();
            queue[tail++ % depth] = &w;
        };
        chunktype *c = heapstore.tospace == NURSERY ? heapstore.nursery : heapstore.oracle;
        uint32_t p = c->heapstore;
        for (;;) {
            if (c == heapstore.curchunk && p >= f) {
                // Scanned up to the bump pointer: the words still waiting
                // may copy more.
                if (head == tail) break;
                forwardone();
                continue;
            }
            const uint16_t k = *reinterpret_cast<uint16_t *>(base + p);
            if (k == MOVEDK) {
                if (c == heapstore.curchunk) {
                    if (head == tail) break;
                    forwardone();
                    continue;
                }
                c = c->nextchunk;
                if (c == nullptr) break;
                p = c->heapstore;
                continue;
            }
            celltype x = p + 4;
            uint32_t *words = reinterpret_cast<uint32_t *>(base + x);
            nattype b;
            if (k == DOORK || k == WELDK) {
                visit(words[1]);
                b = 8;
            } else if (k > WSYMK) {
                const consdesc &d = constable[k & 0x7fff];
                const uint16_t *refs = d.refs;
                for (unsigned i = 0, n = d.nrefs; i < n; i++) visit(words[refs[i] / 4]);
                b = bodybytes[k & 0x7fff];
            } else {
                b = bodysize(x);
            }
            p = x + b;
            TARNO_ASSERT(uint64_t(p) <= uint64_t(c->heapstore) + c->size);
        }
        TARNO_ASSERT(head == tail);
        heapstore.firstfree = f;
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
