// The operations every part of the heap applies to a cell whatever its
// constructor: names, families, the fatal reports of a wrong constructor, and
// the per-kind rule over the field descriptors (visiting and replacing cell
// fields, equality, size counting, the debugging print).  Walks that follow
// the cell graph keep their own stack, so long lists do not exhaust the
// call stack.
#include <cinttypes>
#include <string>
#include <vector>

#include "eject.h"
#include "heap.h"
#include "internal.h"

namespace tarno {

// The header keeps the constructor in 15 bits beside the visit mark, and the
// family table is indexed by a byte.
static_assert(NCONS < MARKBIT, "constructor numbers must stay below the visit mark");
static_assert(NFAMILYSLOTS <= 256, "family numbers must fit familyof's bytes");

// Prints the number to stderr and ejects for 0 or anything above NCONS; otherwise returns the
// constructor's name from constable.
const char *hp_constext(unsigned k) {
    if (k == 0 || k > NCONS) {
        fprintf(stderr, "%s: bad constructor: %u\n", programname, k);
        eject("hp_constext failed");
    }
    return constable[k].name;
}

// hp_constext runs before eject, so a k outside 1..NCONS ejects there with its own report and
// never reaches this message.
void badord(unsigned k, const char *caller) {
    std::string why = std::string("bad abstract syntax (") + hp_constext(k) + ") in " + caller;
    eject(why.c_str());
}

namespace {

// Returns "?" for a kind outside 1..NCONS instead of ejecting, so reporting a corrupt cell cannot
// fail a second time inside hp_constext.
const char *kindname(celltype x) {
    unsigned k = kindof(x);
    return k >= 1 && k <= NCONS ? constable[k].name : "?";
}

}  // namespace

// Reports bottom by identity rather than by constructor. For a DOOR or WELD it also names the kind
// of the cell it opens onto, or "<door>" when the val field is 0.
void badcons(celltype x, const char *caller) {
    std::string what;
    if (x == bottom) what = "bottom";
    else {
        unsigned k = kindof(x);
        what = kindname(x);
        if (k == DOORK || k == WELDK) {
            celltype v = doorvalfield(x);
            what += std::string(" onto ") + (v == 0 ? "<door>" : kindname(v));
        }
    }
    std::string why = "bad abstract syntax (" + what + ") in " + caller;
    eject(why.c_str());
}

// A k above NCONS is reported through badord, which ejects.
nattype hp_cellbytes(unsigned k) {
    if (k > NCONS) badord(k, "hp_cellbytes");
    return cellbytes[k];
}

// Looks through at most one DOOR (via doorval) or WELD (via its val field) before reading the
// family, so the result describes the contents rather than the wrapper.
unsigned genotype(celltype x) {
    unsigned k = cellcons(x);
    if (k == DOORK) x = doorval(x);
    else if (k == WELDK) x = doorvalfield(x);
    k = cellcons(x);
    if (k > NCONS) eject("genotype failed");
    return familyof[k];
}

// Every ord field of a body holds a value of its enumeration family.
bool ordsvalid(const consdesc &d, const char *body) {
    // Each element is a 2-byte value at offset + 2*j, read with memcpy so the body needs no
    // alignment. The bounds are inclusive: with first 10 and last 12, the value 12 passes and 13
    // fails.
    for (unsigned f = 0; f < d.nfields; f++) {
        const fielddesc &fd = d.fields[f];
        if (fd.kind != FD_ORD) continue;
        const familydesc &e = familytable[fd.family];
        for (unsigned j = 0; j < fd.count; j++) {
            uint16_t v;
            memcpy(&v, body + fd.offset + 2 * j, 2);
            if (v < e.first || v > e.last) return false;
        }
    }
    return true;
}

// Built once, on the first call, through a function-local static. Entries below DOORK stay all
// zero.
const scanentry *scantable() {
    struct table {
        scanentry entry[NCONSTABLE] = {};
        table() {
            for (unsigned k = DOORK; k < NCONSTABLE; k++) {
                scanentry &e = entry[k];
                e.body = static_cast<uint16_t>(bodybytes[k]);
                // Every kind up to WSYMK is flagged known without a descriptor. DOOR and WELD get
                // one reference at word 1, which is byte 4 of the body, where their val field
                // sits.
                if (k <= WSYMK) {
                    e.flags = SCANKNOWN;
                    if (k == DOORK || k == WELDK) {
                        e.nrefs = 1;
                        e.word[0] = 1;
                    }
                    continue;
                }
                const consdesc &d = constable[k];
                // nrefs is stored in a byte, so a constructor with more references cannot be
                // described.
                if (d.nrefs > UINT8_MAX) eject("the scan table cannot describe a constructor");
                e.nrefs = static_cast<uint8_t>(d.nrefs);
                // Byte offsets become word indices, and only the first inlinerefs are kept: a
                // reference at byte 8 is stored as word 2.
                for (unsigned i = 0; i < d.nrefs && i < inlinerefs; i++) e.word[i] = static_cast<uint8_t>(d.refs[i] / 4);
                if (d.family != 0) e.flags |= SCANKNOWN;
                for (unsigned i = 0; i < d.nfields; i++)
                    if (d.fields[i].kind == FD_ORD) e.flags |= SCANORDS;
            }
        }
    };
    static const table t;
    return t.entry;
}

// ---------------------------------------------------------------- the per-kind rule
void hp_cellfun(celltype x, uint32_t (*fn)(uint32_t)) {
    // Each cell field is overwritten in place with fn's result, through the reference that
    // eachfieldref hands over.
    eachfieldref(x, [&](uint32_t &w) { w = fn(w); });
}

// proc only sees each field's value; the cell is not changed.
void hp_cellproc(celltype x, void (*proc)(uint32_t)) {
    eachfieldref(x, [&](uint32_t w) { proc(w); });
}

// Reverses the byte order of every NAT and INT word and every ORD half-word. Cell fields are left
// as they are.
void hp_cellswap(celltype x) {
    const consdesc &d = constable[kindof(x)];
    for (unsigned i = 0; i < d.nfields; i++) {
        const fielddesc &f = d.fields[i];
        for (unsigned j = 0; j < f.count; j++) {
            if (f.kind == FD_NAT || f.kind == FD_INT) cellword(x, f.offset + 4 * j) = __builtin_bswap32(cellword(x, f.offset + 4 * j));
            else if (f.kind == FD_ORD) cellhalf(x, f.offset + 2 * j) = __builtin_bswap16(cellhalf(x, f.offset + 2 * j));
        }
    }
}

// Compares the scalar fields of two cells of one constructor and hands the
// pairs of cell fields, in field order, to pair; FALSE at the first scalar
// difference.
template <typename Pair>
static Boolean scalarsequal(celltype x, celltype y, Pair pair) {
    // Takes the descriptor from x alone, so the caller must already know that y has the same
    // constructor.
    const consdesc &d = constable[kindof(x)];
    for (unsigned i = 0; i < d.nfields; i++) {
        const fielddesc &f = d.fields[i];
        for (unsigned j = 0; j < f.count; j++) {
            // ORD elements lie 2 bytes apart and all others 4. For a field at offset 8, element 2
            // is at 12 if ORD and at 16 otherwise.
            unsigned off = f.offset + (f.kind == FD_ORD ? 2 : 4) * j;
            switch (f.kind) {
            // Cell fields are only collected here; whether they are equal is decided by the
            // caller.
            case FD_CELL: pair(cellword(x, off), cellword(y, off)); break;
            case FD_NAT:
            case FD_INT:
                if (cellword(x, off) != cellword(y, off)) return FALSE;
                break;
            case FD_ORD:
                if (cellhalf(x, off) != cellhalf(y, off)) return FALSE;
                break;
            }
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- equality
Boolean equal(celltype x, celltype y) {
    // Pairs still to compare, in the order a recursive walk would reach them.
    std::vector<std::pair<celltype, celltype>> todo{{x, y}};
    std::vector<std::pair<celltype, celltype>> fields;
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        // The same reference is equal without looking inside, which also keeps shared subgraphs
        // from being compared twice.
        if (a == b) continue;
        unsigned ka = cellcons(a), kb = cellcons(b);
        if (ka != kb) return FALSE;
        switch (ka) {
        // A DOOR is compared by the values it opens onto. A DOOR and a plain cell always differ,
        // because their constructors differ.
        case DOORK: {
            celltype vb = doorval(b);
            celltype va = doorval(a);
            todo.push_back({va, vb});
            continue;
        }
        case WELDK: todo.push_back({doorvalfield(a), doorvalfield(b)}); continue;
        case SYMK:
            if (strcmp(symtext(a), symtext(b)) != 0) return FALSE;
            continue;
        case WSYMK:
            if (zzstrcmp(wsymtext(a), wsymtext(b)) != 0) return FALSE;
            continue;
        default:
            break;
        }
        fields.clear();
        if (!scalarsequal(a, b, [&](celltype fa, celltype fb) { fields.push_back({fa, fb}); })) return FALSE;
        // Pushed in reverse so that the first field is popped first, the same order a recursive
        // comparison would follow.
        for (size_t i = fields.size(); i-- > 0;) todo.push_back(fields[i]);
    }
    return TRUE;
}

// Compares the scalars of x and y themselves first, then each pair of cell fields with equal. Like
// scalarsequal, it assumes both cells have the same constructor.
Boolean hp_cellequal(celltype x, celltype y) {
    std::vector<std::pair<celltype, celltype>> fields;
    if (!scalarsequal(x, y, [&](celltype a, celltype b) { fields.push_back({a, b}); })) return FALSE;
    for (auto &[a, b] : fields)
        if (!equal(a, b)) return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------- marks and sizes
namespace {

// The visit mark shares the constructor half-word, which is why the static_assert keeps NCONS
// below MARKBIT.
inline bool marked(celltype x) { return (cellcons(x) & MARKBIT) != 0; }
inline void mark(celltype x) { cellcons(x) |= MARKBIT; }

// Set by cellssize before each walk and read by size.
sizetype sizemode = SIZEEAGER;

}  // namespace

// Descends only from marked cells, so it stops wherever size or printing did not reach. References
// of 0 are skipped.
void resetmarks(celltype x) {
    std::vector<celltype> todo{x};
    while (!todo.empty()) {
        celltype c = todo.back();
        todo.pop_back();
        if (c == 0 || !marked(c)) continue;
        // The mark is cleared before the switch so the switch sees the plain constructor.
        cellcons(c) &= ~MARKBIT;
        switch (cellcons(c)) {
        case DOORK:
        case WELDK:
            if (doorvalfield(c) != 0) todo.push_back(doorvalfield(c));
            break;
        case SYMK:
        case WSYMK: break;
        default: eachfieldref(c, [&](celltype f) { todo.push_back(f); });
        }
    }
}

nattype hp_cellsize(celltype x);

namespace {

// Counts each reachable cell once by marking it as it is taken, and leaves the marks set, so
// resetmarks must follow. A DOOR or WELD costs 12 bytes: a 4-byte header and an 8-byte body.
nattype size(celltype root) {
    nattype total = 0;
    std::vector<celltype> todo{root};
    while (!todo.empty()) {
        celltype c = todo.back();
        todo.pop_back();
        if (c == 0 || marked(c)) continue;
        mark(c);
        unsigned k = kindof(c);
        switch (k) {
        case DOORK:
        case WELDK:
            // In lazy mode a DOOR or WELD is marked but adds nothing, and what it opens onto is
            // not followed.
            if (sizemode == SIZELAZY) break;
            total += 12;
            if (doorvalfield(c) != 0) todo.push_back(doorvalfield(c));
            break;
        case SYMK:
        // A heap string costs its length plus the header: a SYM of length 8 counts 12.
        case WSYMK: total += celllength(c) + 4; break;
        default:
            total += bodysize(c) + 4;
            eachfieldref(c, [&](celltype f) { todo.push_back(f); });
        }
    }
    return total;
}

}  // namespace

// Sums only what x's fields reach, not x itself. Marks stay set from one field to the next, so a
// cell shared by two fields is counted once; the marks are not cleared here, and the mode is
// whatever was last set.
nattype hp_cellsize(celltype x) {
    nattype total = 0;
    eachfieldref(x, [&](celltype f) { total += size(f); });
    return total;
}

// Sets the mode, counts, then clears the marks, so the graph is left unmarked for the next walk.
nattype cellssize(celltype root, sizetype mode) {
    sizemode = mode;
    nattype n = size(root);
    resetmarks(root);
    return n;
}

// ---------------------------------------------------------------- the debugging print
const char *natstrrepr(nattype n) {
    // The static buffer is overwritten by the next call, so the result must be used before calling
    // again; the same holds for the other *strrepr functions.
    static char buf[32];
    snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(n));
    return buf;
}
const char *longstrrepr(long n) {
    static char buf[32];
    snprintf(buf, sizeof buf, "%ld", n);
    return buf;
}
const char *floatstrrepr(double d) {
    static std::string buf;
    // Measures first, then writes; size() + 1 leaves room for the terminator that std::string
    // keeps after its data.
    int n = snprintf(nullptr, 0, "%f", d);
    buf.assign(static_cast<size_t>(n), '\0');
    snprintf(buf.data(), buf.size() + 1, "%f", d);
    return buf.c_str();
}
const char *charstrrepr(int c) {
    static char buf[32];
    snprintf(buf, sizeof buf, "'%c'", c);
    return buf;
}

namespace {

// The printed form, written through a sink.  A frame is a cell whose fields
// are being printed, with the index of the next field word to print.
template <typename Sink>
void printcell(celltype root, Boolean openingdoors, Sink put) {
    struct Frame {
        celltype cell;
        unsigned field, element;   // the next field descriptor and array element
    };
    std::vector<Frame> stack;
    // Follows DOOR and WELD chains without marking them. An unopened DOOR prints as "<door>"
    // unless openingdoors is set. A cell already marked prints "!!!", so every cell reached a
    // second time, whether through sharing or a cycle, appears only once in full.
    auto start = [&](celltype x) {
        for (;;) {
            unsigned k = kindof(x);
            if (k == DOORK) {
                if (doorvalfield(x) == 0 && !openingdoors) {
                    put("<door>");
                    return;
                }
                x = doorval(x);
                continue;
            }
            if (k == WELDK) {
                x = doorvalfield(x);
                continue;
            }
            if (k == SYMK) {
                put("\"");
                put(symtext(x));
                put("\"");
                return;
            }
            if (k == WSYMK) {
                char *form = sprintzchars(wsymtext(x));
                put("\"");
                put(form);
                put("\"");
                myfree(form);
                return;
            }
            if (marked(x)) {
                put("!!!");
                return;
            }
            mark(x);
            put("(");
            put(hp_constext(k));
            // The cell's fields are printed later from this frame, and its ")" is written when the
            // frame runs out of fields.
            stack.push_back({x, 0, 0});
            return;
        }
    };
    start(root);
    while (!stack.empty()) {
        Frame &fr = stack.back();
        const consdesc &d = constable[kindof(fr.cell)];
        if (fr.field >= d.nfields) {
            put(")");
            stack.pop_back();
            continue;
        }
        put(" ");
        const fielddesc &f = d.fields[fr.field];
        unsigned j = fr.element;
        // The frame is advanced before the switch because start may push onto the stack and
        // invalidate the reference fr.
        if (++fr.element >= f.count) {
            fr.field++;
            fr.element = 0;
        }
        switch (f.kind) {
        case FD_CELL: start(cellword(fr.cell, f.offset + 4 * j)); break;
        case FD_NAT: put(natstrrepr(cellword(fr.cell, f.offset + 4 * j))); break;
        case FD_INT: put(longstrrepr(cellint(fr.cell, f.offset + 4 * j))); break;
        // ORD values are printed by name, since hp_constext looks enumeration values up in the
        // same constructor table.
        case FD_ORD: put(hp_constext(cellhalf(fr.cell, f.offset + 2 * j))); break;
        }
    }
}

// Clears the marks that printing set.  Printing does not mark DOORs and
// WELDs, so the walk goes through them whatever their state and stops only
// at an ordinary cell without a mark.
void clearprinted(celltype root) {
    std::vector<celltype> todo{root};
    while (!todo.empty()) {
        celltype c = todo.back();
        todo.pop_back();
        if (c == 0) continue;
        unsigned k = kindof(c);
        if (k == DOORK || k == WELDK) {
            todo.push_back(doorvalfield(c));
            continue;
        }
        if (!marked(c)) continue;
        cellcons(c) &= ~MARKBIT;
        if (k != SYMK && k != WSYMK) eachfieldref(c, [&](celltype f) { todo.push_back(f); });
    }
}

}  // namespace

// Prints and then clears the marks it set. It uses the same mark bit as size, so a print must not
// be interleaved with a size walk.
void putrepr(FILE *stream, celltype x, int (*putsfn)(const char *, FILE *), Boolean openingdoors) {
    printcell(x, openingdoors, [&](const char *s) { putsfn(s, stream); });
    clearprinted(x);
}

void putrepr(lineformat *stream, celltype x, int (*putsfn)(const char *, lineformat *), Boolean openingdoors) {
    printcell(x, openingdoors, [&](const char *s) { putsfn(s, stream); });
    clearprinted(x);
}

}  // namespace tarno
