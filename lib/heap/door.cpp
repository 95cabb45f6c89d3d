// Doors and welds: identity cells with a level and a serial number, and the
// door table that finds every DOOR and WELD of this process by its id.
#include <cstdlib>

#include "eject.h"
#include "heap.h"

namespace tarno {

delaytype delays[5] = {
    {1024, 1}, {16384, 1024}, {262144, 16384}, {4194304, 262144}, {67108864, 4194304},
};
unsigned doorslevel = 0;

namespace {

// The door table: 128 buckets, each a list of records, newest first.  The
// records lie in one array that grows by doubling and whose records are
// reused through a free list, linked by index (0 ends a list; record 0 is
// never used): a table of many doors costs a few pages, and its sweep after
// each collection walks memory that lies together.
struct doorlist {
    doortype door;
    uint32_t next;
};

uint32_t doortable[128];
doorlist *records = nullptr;
uint32_t nrecords = 1;      // records used or freed so far (record 0 unused)
uint32_t capacity = 0;
uint32_t freerecords = 0;   // the free list

uint32_t newrecord() {
    if (freerecords != 0) {
        uint32_t r = freerecords;
        freerecords = records[r].next;
        return r;
    }
    if (nrecords >= capacity) {
        uint32_t more = capacity == 0 ? 1024 : 2 * capacity;
        void *grown = capacity >= (uint32_t(1) << 30) ? nullptr : realloc(records, size_t(more) * sizeof(doorlist));
        if (grown == nullptr) eject("malloc failed in mkdlist");
        records = static_cast<doorlist *>(grown);
        capacity = more;
    }
    return nrecords++;
}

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

celltype doorval(doortype door) {
    celltype v = doorvalfield(door);
    if (v != 0) return v;
    // An unopened door: ask the peer for its contents.
    FILE *in = hp_hooks.doorinfp();
    FILE *out = hp_hooks.dooroutfp();
    if (in == nullptr || out == nullptr) hp_lockeddoor();
    hp_hooks.openingdoor(door);
    fprintf(out, "S%ld\n", static_cast<long>(static_cast<int32_t>(doorid(door))));
    fflush(out);
    v = binin(in);
    if (v == 0) hp_lockeddoor();
    doorvalfield(door) = v;
    return v;
}

void hp_initdoortable() {
    // Every record is free again (their memory is kept for the doors to come).
    for (uint32_t &bucket : doortable) bucket = 0;
    nrecords = 1;
    freerecords = 0;
}

void hp_notedoor(doortype door) {
    uint32_t r = newrecord();
    uint32_t &bucket = doortable[doorid(door) & 127];
    records[r] = {door, bucket};
    bucket = r;
}

void hp_gcdoortable() {
    for (uint32_t &bucket : doortable) {
        for (uint32_t *link = &bucket; *link != 0;) {
            const uint32_t i = *link;
            doorlist &r = records[i];
            if (validptr(r.door)) {
                if (cellcons(r.door) != MOVEDK) {
                    // Left behind in from-space: nothing reached it.
                    *link = r.next;
                    r.next = freerecords;
                    freerecords = i;
                    continue;
                }
                r.door = cellword(r.door, 0);
            }
            link = &r.next;
        }
    }
}

void hp_roomsizes(FILE *fp) {
    for (uint32_t bucket : doortable)
        for (uint32_t i = bucket; i != 0; i = records[i].next) {
            const doortype d = records[i].door;
            celltype v = doorvalfield(d);
            if (v == 0) continue;
            fprintf(fp, "%ld,%ld @ %ld (%s) = %ld\n", static_cast<long>(doorid(d) >> 26),
                    static_cast<long>(doorid(d) & 0x3ffffff), static_cast<long>(d), hp_constext(kindof(v)),
                    static_cast<long>(cellssize(v, SIZELAZY) + 8));
        }
}

void walkdoors() {
    for (uint32_t bucket : doortable)
        for (uint32_t i = bucket; i != 0; i = records[i].next)
            if (cellcons(records[i].door) == MOVEDK) fpdebug("moved door in walkdoors");
}

doortype hp_finddoor(didtype id) {
    for (uint32_t i = doortable[id & 127]; i != 0; i = records[i].next)
        if (doorid(records[i].door) == id) return records[i].door;
    return 0;
}

}  // namespace tarno
