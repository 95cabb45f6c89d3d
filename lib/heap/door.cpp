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

struct doorlist {
    doortype door;
    doorlist *next;
};

doorlist *doortable[128];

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
    // The records of a store started afresh (after an image was loaded,
    // say) are given back, not dropped.
    for (doorlist *&bucket : doortable) {
        while (bucket != nullptr) {
            doorlist *r = bucket;
            bucket = r->next;
            free(r);
        }
    }
}

void hp_notedoor(doortype door) {
    doorlist *rec = static_cast<doorlist *>(malloc(sizeof(doorlist)));
    if (rec == nullptr) eject("malloc failed in mkdlist");
    doorlist *&bucket = doortable[doorid(door) & 127];
    rec->door = door;
    rec->next = bucket;
    bucket = rec;
}

void hp_gcdoortable() {
    for (doorlist *&bucket : doortable) {
        for (doorlist **link = &bucket; *link != nullptr;) {
            doorlist *r = *link;
            if (validptr(r->door)) {
                if (cellcons(r->door) != MOVEDK) {
                    // Left behind in from-space: nothing reached it.
                    *link = r->next;
                    free(r);
                    continue;
                }
                r->door = cellword(r->door, 0);
            }
            link = &r->next;
        }
    }
}

void hp_roomsizes(FILE *fp) {
    for (doorlist *bucket : doortable)
        for (doorlist *r = bucket; r != nullptr; r = r->next) {
            celltype v = doorvalfield(r->door);
            if (v == 0) continue;
            fprintf(fp, "%ld,%ld @ %ld (%s) = %ld\n", static_cast<long>(doorid(r->door) >> 26),
                    static_cast<long>(doorid(r->door) & 0x3ffffff), static_cast<long>(r->door), hp_constext(kindof(v)),
                    static_cast<long>(cellssize(v, SIZELAZY) + 8));
        }
}

void walkdoors() {
    for (doorlist *bucket : doortable)
        for (doorlist *r = bucket; r != nullptr; r = r->next)
            if (cellcons(r->door) == MOVEDK) fpdebug("moved door in walkdoors");
}

doortype hp_finddoor(didtype id) {
    for (doorlist *r = doortable[id & 127]; r != nullptr; r = r->next)
        if (doorid(r->door) == id) return r->door;
    return 0;
}

}  // namespace tarno
