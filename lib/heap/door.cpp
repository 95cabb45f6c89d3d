// Doors and welds: identity cells with a level and a serial number, and the
// door table that finds every DOOR and WELD of this process by its id.
#include <iterator>
#include <vector>

#include "eject.h"
#include "heap.h"

namespace tarno {

delaytype delays[5] = {
    {1024, 1}, {16384, 1024}, {262144, 16384}, {4194304, 262144}, {67108864, 4194304},
};
unsigned doorslevel = 0;

namespace {

// Every door and weld of the process in one of 128 buckets by id, newest
// last.  A collection sweeps them all, so they are kept as arrays: the
// sweep reads them in order and closes up the gaps in place.
std::vector<doortype> doortable[128];

// The serial of an id is its low 26 bits; the level stands above them.
constexpr didtype lastserial = (didtype(1) << 26) - 1;

doortype mkidcell(unsigned k, celltype x, biotype cls) {
    // A serial past the last would run into the level bits and give a door
    // the id of another (or 0): two doors with one id would corrupt every
    // exchange with a peer.
    if (delays[cls].nextdid >= lastserial) eject("door serial numbers exhausted: 67108863 doors in one process");
    doortype d = allocate(k, 8);
    doorid(d) = (doorslevel << 26) + ++delays[cls].nextdid;
    doorvalfield(d) = x;
    hp_notedoor(d);
    return d;
}

}  // namespace

doortype mkdoorcell(celltype x, biotype cls) { return mkidcell(DOORK, x, cls); }
doortype mkweldcell(celltype x, biotype cls) { return mkidcell(WELDK, x, cls); }
doortype mkdoor(celltype x) { return mkdoorcell(x, BIOLAZY); }
doortype mkweld(celltype x) { return mkweldcell(x, BIOLAZY); }

void hp_lockeddoor() { eject("binin() failed"); }

celltype dooropen(doortype door) {
    // An unopened door: ask the peer for its contents.
    FILE *in = hp_hooks.doorinfp();
    FILE *out = hp_hooks.dooroutfp();
    if (in == nullptr || out == nullptr) hp_lockeddoor();
    hp_hooks.openingdoor(door);
    fprintf(out, "S%ld\n", static_cast<long>(static_cast<int32_t>(doorid(door))));
    fflush(out);
    celltype v = binin(in);
    if (v == 0) hp_lockeddoor();
    doorvalfield(door) = v;
    return v;
}

void hp_initdoortable() {
    for (std::vector<doortype> &bucket : doortable) bucket.clear();
}

void hp_notedoor(doortype door) { doortable[doorid(door) & 127].push_back(door); }

void hp_notedoors(const doortype *doors, size_t n) {
    // Each bucket grows once for the whole batch.
    size_t count[std::size(doortable)] = {};
    for (size_t i = 0; i < n; i++) count[doorid(doors[i]) & 127]++;
    for (size_t b = 0; b < std::size(doortable); b++)
        if (count[b] != 0) doortable[b].reserve(doortable[b].size() + count[b]);
    for (size_t i = 0; i < n; i++) doortable[doorid(doors[i]) & 127].push_back(doors[i]);
}

void hp_gcdoortable() {
    for (std::vector<doortype> &bucket : doortable) {
        size_t kept = 0;
        for (doortype d : bucket) {
            if (validptr(d)) {
                // Left behind in from-space: nothing reached it.
                if (cellcons(d) != MOVEDK) continue;
                d = cellword(d, 0);
            }
            bucket[kept++] = d;
        }
        bucket.resize(kept);
    }
}

void hp_roomsizes(FILE *fp) {
    for (const std::vector<doortype> &bucket : doortable)
        for (auto r = bucket.rbegin(); r != bucket.rend(); ++r) {
            celltype v = doorvalfield(*r);
            if (v == 0) continue;
            fprintf(fp, "%ld,%ld @ %ld (%s) = %ld\n", static_cast<long>(doorid(*r) >> 26),
                    static_cast<long>(doorid(*r) & 0x3ffffff), static_cast<long>(*r), hp_constext(kindof(v)),
                    static_cast<long>(cellssize(v, SIZELAZY) + 8));
        }
}

void walkdoors() {
    for (const std::vector<doortype> &bucket : doortable)
        for (doortype d : bucket)
            if (cellcons(d) == MOVEDK) fpdebug("moved door in walkdoors");
}

doortype hp_finddoor(didtype id) {
    const std::vector<doortype> &bucket = doortable[id & 127];
    for (auto r = bucket.rbegin(); r != bucket.rend(); ++r)
        if (doorid(*r) == id) return *r;
    return 0;
}

}  // namespace tarno
