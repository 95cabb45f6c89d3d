// The generic rebuild of syntax, driven by the catalogue's child table: every
// operation that makes a new tree from an old one (the plain copy, and the
// operations that rebind, ground, replace, instantiate and apply unifiers)
// is an Op of rebuild() with its own small rules in hooks.
//
// rebuild() walks the tree after its parts with an explicit stack, so that
// long lists and conjunctions nested to any depth cost no C++ frames.  For a
// node of constructor k it decides each field in record order through
// Op::field: rebuild the value (children and binders of the syntax, by the
// child table), carry it, set another value, or leave the maker's default;
// lists (conslist cells) are rebuilt element by element in order.  Then
// Op::make builds the node (by default the generic maker with the field
// values, see makenode).  Op::before may answer for a node in advance (a
// lookup: a replacement, a substitute, a renewed joker) or refuse it.
//
// Operations with scopes have three more hooks.  An Op::field that takes a
// fifth argument sees the values decided so far for the node's earlier
// fields (a binder's result, before the fields it scopes are decided).
// Op::renew makes a node new even when nothing beneath it changed, and
// Op::after sees the result of every node that before() let in, made or
// kept, and may close the scopes the node opened.  Under keepsame, a list
// whose elements changed is new only up to its last changed element and
// shares the source's rest.
//
// Walks whose order is observable (site numbering, free declarations,
// matching) are written out by hand instead.
#pragma once

#include <vector>

#include "zlibinternal.h"

namespace tarno {

enum fieldaction : uint8_t {
    FA_REBUILD,   // rebuild the value (bottom and nil stay as they are)
    FA_CARRY,     // the same value
    FA_SET,       // the value the hook put in its argument
    FA_DEFAULT,   // the maker's default (bottom, 0, or what the maker computes)
};

// The content of a value: through a DOOR or WELD.
inline celltype contentcell(celltype x) {
    unsigned k = kindof(x);
    if (k == DOORK) return doorval(x);
    if (k == WELDK) return doorvalfield(x);
    return x;
}

// The raw value of field i of a body.
inline uint32_t fieldvalue(celltype body, const fielddesc &f) {
    return f.kind == FD_ORD ? cellhalf(body, f.offset) : cellword(body, f.offset);
}

// The action a field's role asks for: walks go into children and binders of
// the syntax; flags, data and parts outside the syntax (operator templates,
// connectives, numbers) are carried; links and derived fields take the
// maker's default.
inline fieldaction roleaction(const consdesc &c, unsigned i) {
    if (c.walk >> i & 1) return FA_REBUILD;
    switch (c.fields[i].role) {
    case FR_CHILD:
    case FR_BIND:
    case FR_FLAG:
    case FR_DATA: return FA_CARRY;
    default: return FA_DEFAULT;
    }
}

// A new node of constructor k: the maker applied to the values of its
// argument fields, then the fields in carried (a bit per field index) that
// are not arguments written as given.  Arrays are carried from the source
// body src.
celltype makenode(unsigned k, const uint32_t *vals, uint32_t carried, celltype src);

// The defaults of an Op: every field by its role, a new node always.
struct rebuildbase {
    // When set, a node none of whose rebuilt or set fields changed is the
    // source itself (and so is a list none of whose elements changed).
    bool keepsame = false;
    celltype before(celltype, unsigned) { return 0; }
    fieldaction field(celltype, unsigned k, unsigned i, uint32_t &) { return roleaction(constable[k], i); }
    celltype make(celltype src, unsigned k, const uint32_t *vals, uint32_t carried) {
        return makenode(k, vals, carried, contentcell(src));
    }
    bool renew(celltype, unsigned) { return false; }
    celltype after(celltype, unsigned, celltype result) { return result; }
};

template <typename Op>
celltype rebuild(Op &op, celltype root) {
    struct frame {
        celltype src;      // the node (a DOOR for door families); for a list, its first cell
        celltype at;       // the body; for a list, the cell whose element is being rebuilt
        celltype rest;     // for a list: the source cells after the last changed element
        uint32_t nchanged; // for a list: the elements up to and including the last changed one
        uint32_t base;     // the first of its values in vals
        uint32_t carried;  // fields whose values are to be written
        uint16_t k;        // constructor; 0 for a list
        uint8_t fi;        // the field (or list element) being decided
        bool pending;      // result holds the value of field fi
        bool changed;
    };
    std::vector<frame> stack;
    std::vector<uint32_t> vals;
    celltype result = 0;

    // Starts the rebuild of x; true when its result is known at once.
    auto enter = [&](celltype x) -> bool {
        if (x == bottom || x == nil) {
            result = x;
            return true;
        }
        celltype body = contentcell(x);
        unsigned k = kindof(body);
        if (k == con::conslist) {
            stack.push_back({x, x, x, 0, static_cast<uint32_t>(vals.size()), 0, 0, 0, false, false});
            return false;
        }
        if (k <= WSYMK || !familytable[familyof[k]].syntax) {
            result = x;
            return true;
        }
        celltype r = op.before(x, k);
        if (r != 0) {
            result = r;
            return true;
        }
        stack.push_back({x, body, 0, 0, static_cast<uint32_t>(vals.size()), 0, static_cast<uint16_t>(k), 0, false,
                         false});
        vals.resize(vals.size() + constable[k].nfields);
        return false;
    };

    if (enter(root)) return result;
    for (;;) {
        frame &f = stack.back();
        if (f.k == 0) {
            // A list: its elements in order, then a new list of their results.
            if (f.pending) {
                vals.push_back(result);
                bool same = result == conslist_head(f.at);
                f.at = conslist_tail(f.at);
                if (!same) {
                    f.changed = true;
                    f.rest = f.at;
                    f.nchanged = static_cast<uint32_t>(vals.size() - f.base);
                }
                f.pending = false;
            }
            if (f.at != nil) {
                f.pending = true;
                enter(conslist_head(f.at));
                continue;
            }
            if (op.keepsame && !f.changed) {
                result = f.src;
            } else {
                listbuilder l;
                size_t end = op.keepsame ? f.base + f.nchanged : vals.size();
                for (size_t i = f.base; i < end; i++) l.add(vals[i]);
                result = l.finish(op.keepsame ? f.rest : nil);
            }
        } else {
            const consdesc &c = constable[f.k];
            uint32_t *v = vals.data() + f.base;
            if (f.pending) {
                if (result != fieldvalue(f.at, c.fields[f.fi])) f.changed = true;
                v[f.fi] = result;
                f.carried |= 1u << f.fi;
                f.fi++;
                f.pending = false;
            }
            bool descended = false;
            while (f.fi < c.nfields) {
                const fielddesc &d = c.fields[f.fi];
                uint32_t raw = fieldvalue(f.at, d);
                uint32_t value = raw;
                fieldaction a;
                if constexpr (requires { op.field(f.src, f.k, f.fi, value, v); })
                    a = op.field(f.src, f.k, f.fi, value, v);
                else
                    a = op.field(f.src, f.k, f.fi, value);
                if (a == FA_REBUILD) {
                    f.pending = true;
                    enter(raw);
                    descended = true;
                    break;
                }
                if (a == FA_DEFAULT) {
                    v[f.fi] = d.kind == FD_CELL ? bottom : 0;
                } else {
                    if (a == FA_SET && value != raw) f.changed = true;
                    v[f.fi] = a == FA_SET ? value : raw;
                    f.carried |= 1u << f.fi;
                }
                f.fi++;
            }
            if (descended) continue;
            bool keep = op.keepsame && !f.changed && !op.renew(f.src, f.k);
            result = op.after(f.src, f.k, keep ? f.src : op.make(f.src, f.k, v, f.carried));
        }
        vals.resize(stack.back().base);
        stack.pop_back();
        if (stack.empty()) return result;
        stack.back().pending = true;
    }
}

}  // namespace tarno
