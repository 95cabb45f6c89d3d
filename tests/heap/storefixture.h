// The store's tests link the store alone, without the cell kinds: they build
// their cells here, straight from the layout tables, with the defaults the
// kinds' makers give the few constructors they use.  Also the printed form
// and a walk over the cells of the current space.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "heap.h"

namespace storetest {

using namespace tarno;

// The empty list and the natural 0 of these tests (the kinds' roots are not
// linked here).
inline celltype nil = 0;
inline celltype n_0 = 0;

// A cell of constructor k with the named fields set; other cell fields hold
// bottom, other scalars 0.  A constructor of a door-valued family comes
// behind a DOOR, of a weld-valued one behind a WELD.
inline celltype raw(unsigned k, std::initializer_list<std::pair<const char *, uint32_t>> set) {
    celltype x = mkcell(k);
    const consdesc &d = constable[k];
    for (unsigned i = 0; i < d.nfields; i++) {
        const fielddesc &f = d.fields[i];
        uint32_t v = f.kind == FD_CELL ? bottom : 0;
        for (auto &[name, value] : set)
            if (std::string(name) == f.name) v = value;
        for (unsigned j = 0; j < f.count; j++) {
            if (f.kind == FD_ORD) cellhalf(x, f.offset + 2 * j) = static_cast<uint16_t>(v);
            else cellword(x, f.offset + 4 * j) = v;
        }
    }
    char kind = familytable[d.family].valuekind;
    if (kind == 'd') return mkdoor(x);
    if (kind == 'w') return mkweld(x);
    return x;
}

inline celltype mknatbox(nattype v) { return raw(con::natbox, {{"val", v}}); }
inline celltype mkintbox(int32_t v) { return raw(con::intbox, {{"val", static_cast<uint32_t>(v)}}); }
inline celltype mkboolebox(ordtype b) { return raw(con::boolebox, {{"boole", b}}); }
inline celltype mknillist() { return raw(con::nillist, {}); }
inline celltype mkconslist(celltype head, celltype tail) { return raw(con::conslist, {{"head", head}, {"tail", tail}}); }
inline celltype mkpair(celltype l, celltype r) { return raw(con::pair, {{"left", l}, {"right", r}}); }
inline celltype mkword(celltype w) { return raw(con::word, {{"wsym", w}, {"zkeys", nil}, {"adecs", nil}}); }
inline celltype conslist_head(celltype x) { return cellword(x, 0); }
inline celltype conslist_tail(celltype x) { return cellword(x, 4); }
inline void setconslisthead(celltype x, celltype v) { cellword(x, 0) = v; }
inline void setconslisttail(celltype x, celltype v) { cellword(x, 4) = v; }
inline celltype pair_left(celltype x) { return cellword(x, 0); }
inline celltype pair_right(celltype x) { return cellword(x, 4); }

// The roots the kinds' root registry makes first: the empty list behind a
// DOOR and the natural 0.
inline void startstore() {
    nil = mknillist();     // the first allocation also initialises the store
    nil = mkdoor(nil);
    n_0 = mknatbox(0);
}

// The printed form of a cell, as the debugging print writes it.
inline std::string printed(celltype x, Boolean openingdoors = FALSE) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    putrepr(f, x, fputs, openingdoors);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// The printed form of a cell too long to compare as text (a structure of
// megabytes): its length and a digest of it (FNV-1a), with the doors
// opened.
inline std::string printeddigest(celltype x) {
    std::string s = printed(x, TRUE);
    uint64_t h = 14695981039346656037u;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211u;
    return std::to_string(s.size()) + " " + std::to_string(h) + "\n";
}

// Every cell of the current space, by walking the chunks' headers.
template <typename Fn>
void eachcell(Fn fn) {
    chunktype *c = heapstore.tospace == NURSERY ? heapstore.nursery : heapstore.oracle;
    for (; c != nullptr; c = c->nextchunk) {
        uint32_t p = c->heapstore;
        uint32_t end = c == heapstore.curchunk ? heapstore.firstfree : c->heapstore + c->size;
        while (p + 4 <= end) {
            celltype x = p + 4;
            if (cellcons(x) == MOVEDK) break;
            fn(x);
            p = x + bodysize(x);
        }
        if (c == heapstore.curchunk) break;
    }
}

}  // namespace storetest
