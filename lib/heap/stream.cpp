// The binary cell stream: a graph of cells written as records, breadth-first
// from the root, cell references replaced by record offsets, DOORs sent open
// or closed by the stream's mode; and the reader, which checks a whole stream
// before any of it becomes cells.
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <cstdint>
#include <vector>

#include "eject.h"
#include "heap.h"
#include "internal.h"

namespace tarno {

namespace {

// A DOOR travels open when it is opened and its serial reaches the threshold.
bool sentopen(celltype door, didtype threshold) {
    return doorvalfield(door) != 0 && (doorid(door) & 0x3ffffffu) >= threshold;
}

void putbyte(int c, FILE *fp) {
    if (putc(c, fp) == EOF) eject("fwrite failed in patch_to_stream");
}

}  // namespace

void binout(FILE *fp, celltype root, biotype mode) {
    const didtype threshold = delays[mode].delay;
    // Number the reachable cells breadth-first; the source cells are only read.
    std::vector<celltype> order{root};
    std::vector<uint32_t> offsets{4};
    std::unordered_map<celltype, uint32_t> record{{root, 0}};
    uint32_t next = 4 + 4 + bodysize(root);
    auto reach = [&](celltype x) {
        if (record.emplace(x, static_cast<uint32_t>(order.size())).second) {
            order.push_back(x);
            offsets.push_back(next);
            next += 4 + bodysize(x);
        }
    };
    for (size_t i = 0; i < order.size(); i++) {
        celltype x = order[i];
        switch (kindof(x)) {
        case DOORK:
            if (sentopen(x, threshold)) reach(doorvalfield(x));
            break;
        case WELDK: reach(doorvalfield(x)); break;
        case SYMK:
        case WSYMK: break;
        default: eachfieldref(x, [&](celltype w) { reach(w); });
        }
    }
    auto recordat = [&](celltype x) { return offsets[record.at(x)]; };

    nattype written = 0;
    std::vector<char> body;
    for (celltype x : order) {
        unsigned k = kindof(x);
        nattype b = bodysize(x);
        putbyte(k >> 8, fp);
        putbyte(k & 0xff, fp);
        if (k == SYMK || k == WSYMK) {
            putbyte(b >> 8, fp);
            putbyte(b & 0xff, fp);
        }
        body.assign(cellbody(x), cellbody(x) + b);
        auto patch = [&](unsigned off, uint32_t value) { memcpy(body.data() + off, &value, 4); };
        switch (k) {
        case DOORK: patch(4, sentopen(x, threshold) ? recordat(doorvalfield(x)) : 0); break;
        case WELDK: patch(4, recordat(doorvalfield(x))); break;
        case SYMK:
        case WSYMK: break;
        default: {
            const consdesc &d = constable[k];
            for (unsigned i = 0; i < d.nrefs; i++) patch(d.refs[i], recordat(cellword(x, d.refs[i])));
        }
        }
        if (b != 0 && fwrite(body.data(), 1, b, fp) != b) eject("fwrite failed in patch_to_stream");
        written += 2 + b;
    }
    putbyte(0, fp);
    putbyte(1, fp);
    hp_hooks.binoutwrote(written);
}

namespace {

struct Received {
    unsigned cons;
    nattype length;     // body bytes
    uint32_t offset;    // stream offset
    size_t at;          // start of the body in the byte buffer
};

// The stream is read with the FILE locked once for the whole stream.
int readbyte(FILE *fp) { return getc_unlocked(fp); }

// Reads the records of one stream; FALSE when the stream is malformed (an
// unknown constructor, a bad length, or an end inside a record).
Boolean readrecords(FILE *fp, std::vector<Received> &recs, std::vector<char> &bytes) {
    uint32_t offset = 4;
    for (;;) {
        int hi = readbyte(fp);
        if (hi == EOF) return TRUE;
        int lo = readbyte(fp);
        if (lo == EOF) return FALSE;
        unsigned k = static_cast<unsigned>(hi << 8 | lo);
        if (k == MOVEDK) return TRUE;
        // Heap kinds and cell constructors; enumeration values make no cells.
        if (k == 0 || k > NCONS || (k >= 6 && constable[k].family == 0)) return FALSE;
        nattype b;
        if (k == SYMK || k == WSYMK) {
            int h = readbyte(fp), l = readbyte(fp);
            if (h == EOF || l == EOF) return FALSE;
            b = static_cast<nattype>(h << 8 | l);
            if (b < 4 || b % 4 != 0) return FALSE;
        } else {
            b = k == DOORK || k == WELDK ? 8 : mincell(hp_cellbytes(k));
        }
        size_t at = bytes.size();
        bytes.resize(at + b);
        if (b != 0 && fread_unlocked(bytes.data() + at, 1, b, fp) != b) return FALSE;
        if (k == SYMK && memchr(bytes.data() + at, 0, b) == nullptr) return FALSE;
        if (k == WSYMK) {
            uint32_t last;
            memcpy(&last, bytes.data() + at + b - 4, 4);
            if (last != 0) return FALSE;
        }
        recs.push_back({k, b, offset, at});
        offset += 4 + b;
    }
}

}  // namespace

celltype binin(FILE *fp) {
    if (heapstore.firstfree > heapstore.lastfree) initheap();
    // The buffers keep their memory from stream to stream.
    static std::vector<Received> recs;
    static std::vector<char> bytes;
    static std::vector<uint32_t> recordat;
    static std::vector<celltype> cells;
    recs.clear();
    bytes.clear();
    flockfile(fp);
    Boolean whole = readrecords(fp, recs, bytes);
    funlockfile(fp);
    if (!whole || recs.empty()) return 0;

    // Every reference must name the offset of a received record: the
    // records by offset, a word of the stream to a slot.
    constexpr uint32_t none = UINT32_MAX;
    recordat.assign(recs.back().offset / 4 + 1, none);
    for (size_t i = 0; i < recs.size(); i++) recordat[recs[i].offset / 4] = static_cast<uint32_t>(i);
    auto record = [&](uint32_t offset) {
        return offset % 4 == 0 && offset / 4 < recordat.size() ? recordat[offset / 4] : none;
    };
    auto word = [&](const Received &r, unsigned off) {
        uint32_t v;
        memcpy(&v, bytes.data() + r.at + off, 4);
        return v;
    };
    auto eachref = [&](const Received &r, auto visit) {
        switch (r.cons) {
        case DOORK:
            if (word(r, 4) != 0) visit(4u);
            break;
        case WELDK: visit(4u); break;
        case SYMK:
        case WSYMK: break;
        default: {
            const consdesc &d = constable[r.cons];
            for (unsigned i = 0; i < d.nrefs; i++) visit(static_cast<unsigned>(d.refs[i]));
        }
        }
    };
    for (const Received &r : recs) {
        bool sound = true;
        eachref(r, [&](unsigned off) { sound &= record(word(r, off)) != none; });
        if (r.cons > WSYMK) sound &= ordsvalid(constable[r.cons], bytes.data() + r.at);
        // A DOOR or WELD opens onto a cell, never onto another DOOR or WELD.
        if (sound && (r.cons == DOORK || r.cons == WELDK) && word(r, 4) != 0) {
            unsigned inner = recs[record(word(r, 4))].cons;
            sound &= inner != DOORK && inner != WELDK;
        }
        if (!sound) return 0;
    }

    // Build the cells, then turn offsets into cells; DOORs and WELDs that
    // this process knows by id are the table's cells.
    cells.resize(recs.size());
    for (size_t i = 0; i < recs.size(); i++) {
        const Received &r = recs[i];
        celltype x = rawallocate(r.length);
        cellcons(x) = static_cast<uint16_t>(r.cons);
        celllength(x) = (r.cons == SYMK || r.cons == WSYMK) ? static_cast<uint16_t>(r.length) : 0;
        memcpy(cellbody(x), bytes.data() + r.at, r.length);
        cells[i] = x;
    }
    auto known = [&](celltype x) {
        unsigned k = cellcons(x);
        if (k != DOORK && k != WELDK) return x;
        doortype d = hp_finddoor(doorid(x));
        if (d != 0) return d;
        hp_notedoor(x);
        return x;
    };
    for (size_t i = 0; i < recs.size(); i++) {
        const Received &r = recs[i];
        celltype x = cells[i];
        bool door = r.cons == DOORK || r.cons == WELDK;
        eachref(r, [&](unsigned off) {
            celltype target = cells[record(word(r, off))];
            cellword(x, off) = door ? target : known(target);
        });
    }
    return known(cells[0]);
}

}  // namespace tarno
