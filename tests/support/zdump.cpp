// The dumper with sharing labels, the freshness walk and the snapshot.
// Walks use explicit stacks: fixtures may hold long chains.
#include "zdump.h"

#include "encodings.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zsupport {

using namespace tarno;

namespace {

// DOOR and WELD are the two kinds whose content is read through doorval.
bool isdoor(celltype x) { return kindof(x) == DOORK || kindof(x) == WELDK; }
// The cell a reference stands for: a DOOR's or WELD's content.
celltype content(celltype x) { return isdoor(x) ? doorval(x) : x; }
// Words are welded and sections doored; both are printed by their names and never walked into.
bool isword(celltype x) { return kindof(x) == WELDK && kindof(doorval(x)) == con::word; }
bool isdoc(celltype x) { return kindof(x) == DOORK && kindof(doorval(x)) == con::doc; }
std::string text(const zchartype *z) { return utf8(z); }

// Calls fn(field, value, islink) on each cell-valued field of x's content.
template <typename Fn>
void eachcellfield(celltype x, Fn fn) {
    celltype c = content(x);
    unsigned k = kindof(c);
    // Kinds up to WSYMK have no field table and no cell fields.
    if (k <= WSYMK) return;
    const consdesc &d = constable[k];
    for (unsigned i = 0; i < d.nfields; i++) {
        const fielddesc &f = d.fields[i];
        if (f.kind != FD_CELL) continue;
        // A cell field with several slots has them four bytes apart from its offset.
        for (unsigned j = 0; j < f.count; j++) fn(f, cellword(c, f.offset + 4 * j), f.role == FR_LINK);
    }
}

bool leaf(celltype x) {
    unsigned k = kindof(x);
    return x == bottom || x == nil || isword(x) || isdoc(x) || k == SYMK || k == WSYMK;
}

// A walk over the cells reached from root (through links too when
// links is true), each visited once; fn(x) returns false to stop the walk.
template <typename Fn>
void walk(celltype root, bool links, Fn fn) {
    // Each cell is visited once, even when it is shared or lies on a cycle; the walk goes depth
    // first and takes a cell's last field first.
    std::unordered_set<celltype> seen;
    std::vector<celltype> stack = {root};
    while (!stack.empty()) {
        celltype x = stack.back();
        stack.pop_back();
        if (leaf(x) || !seen.insert(x).second) continue;
        if (!fn(x)) return;
        eachcellfield(x, [&](const fielddesc &, celltype v, bool link) {
            if (links || !link) stack.push_back(v);
        });
    }
}

// The cells reached from root through fields that are not links.
std::unordered_set<celltype> owned(celltype root) {
    std::unordered_set<celltype> cells;
    walk(root, false, [&](celltype x) { return cells.insert(x).second; });
    return cells;
}

class dumper {
public:
    // refs counts the times each owned cell is met in the fields of owned cells, links included,
    // plus once for the root; a count above one makes it labelled.
    explicit dumper(celltype root) : mine(owned(root)) {
        // A cell is labelled when it is met more than once: through the
        // fields of the cells printed in full, or as the root.
        refs[root]++;
        for (celltype x : mine)
            eachcellfield(x, [&](const fielddesc &, celltype v, bool) {
                if (mine.count(v)) refs[v]++;
            });
    }

    std::string run(celltype root) {
        print(root);
        return out;
    }

private:
    std::unordered_set<celltype> mine;
    std::unordered_map<celltype, int> refs;
    std::unordered_map<celltype, int> labels;
    std::unordered_set<celltype> printed;
    std::string out;

    int label(celltype x) {
        // Labels are numbered 1, 2, … in the order cells first ask for one, and a cell keeps its
        // number.
        auto [it, made] = labels.emplace(x, static_cast<int>(labels.size()) + 1);
        return it->second;
    }

    void shortform(celltype x) {
        celltype c = content(x);
        unsigned k = kindof(c);
        out += "<";
        out += hp_constext(k);
        // The declaration kinds from vardec up to onedec, but for incldec, asdec and wilddec, are
        // shown with their spelling.
        if (k >= con::vardec && k < con::onedec && k != con::incldec && k != con::asdec && k != con::wilddec) {
            celltype word, decors;
            if (namespelling(decname(x), &word, &decors)) out += " \"" + text(wsymtext(word_wsym(word))) + "\"";
        } else if (k == con::fix && fix_word(c) != bottom) {
            out += " \"" + text(wsymtext(word_wsym(fix_word(c)))) + "\"";
        }
        out += ">";
    }

    // Iterative printing: the stack holds cells still to print or text.
    void print(celltype root) {
        struct item {
            celltype x;
            bool link;
            std::string text;   // printed as it stands when x is 0
        };
        // An item with x of 0 is text to print; all others are cells. Parts are pushed in reverse
        // so they pop in order.
        std::vector<item> stack = {{root, false, ""}};
        while (!stack.empty()) {
            item it = stack.back();
            stack.pop_back();
            if (it.x == 0) {
                out += it.text;
                continue;
            }
            celltype x = it.x;
            if (x == bottom) { out += "_"; continue; }
            if (x == nil) { out += "[]"; continue; }
            if (isword(x)) { out += "\"" + text(wsymtext(word_wsym(x))) + "\""; continue; }
            if (isdoc(x)) { out += "<doc \"" + text(wsymtext(word_wsym(doc_word(x)))) + "\">"; continue; }
            unsigned k = kindof(x);
            if (k == SYMK) { out += "'" + std::string(symtext(x)) + "'"; continue; }
            if (k == WSYMK) { out += "'" + text(wsymtext(x)) + "'"; continue; }
            // A cell outside the owned set is shown only in short form.
            if (!mine.count(x)) { shortform(x); continue; }
            bool shared = refs[x] > 1;
            if (printed.count(x) || it.link) {
                // Met again, or a link to a cell printed in full elsewhere.
                out += "#" + std::to_string(label(x)) + "#";
                continue;
            }
            printed.insert(x);
            if (shared) out += "#" + std::to_string(label(x)) + "=";
            celltype c = content(x);
            unsigned ck = kindof(c);
            std::vector<item> parts;
            if (ck == con::conslist) {
                out += "[";
                bool first = true;
                for (celltype l = c; l != nil; l = conslist_tail(l)) {
                    // A tail met more than once ends the list, e.g. [a . #1=[b c]], so its
                    // elements print once under its own label.
                    if (l != c && refs[l] > 1) {
                        // A tail shared with another list: printed as a list of its own.
                        parts.push_back({0, false, " . "});
                        parts.push_back({l, false, ""});
                        break;
                    }
                    if (!first) parts.push_back({0, false, " "});
                    first = false;
                    parts.push_back({conslist_head(l), false, ""});
                }
                parts.push_back({0, false, "]"});
            } else {
                out += "(";
                out += hp_constext(ck);
                const consdesc &d = constable[ck];
                for (unsigned i = 0; i < d.nfields; i++) {
                    const fielddesc &f = d.fields[i];
                    for (unsigned j = 0; j < f.count; j++) {
                        std::string fname = std::string(" ") + f.name;
                        if (f.count > 1) fname += "[" + std::to_string(j) + "]";
                        fname += "=";
                        if (f.kind == FD_CELL) {
                            celltype v = cellword(c, f.offset + 4 * j);
                            // Empty cell fields and zero-valued number fields are left out;
                            // ordinal fields are half-words two bytes apart and integer fields
                            // print signed.
                            if (v == bottom || v == nil) continue;
                            parts.push_back({0, false, fname});
                            parts.push_back({v, f.role == FR_LINK, ""});
                        } else {
                            uint32_t v = f.kind == FD_ORD ? cellhalf(c, f.offset + 2 * j) : cellword(c, f.offset + 4 * j);
                            if (v == 0) continue;
                            if (f.kind == FD_INT) parts.push_back({0, false, fname + std::to_string(static_cast<int32_t>(v))});
                            else parts.push_back({0, false, fname + std::to_string(v)});
                        }
                    }
                }
                parts.push_back({0, false, ")"});
            }
            for (auto p = parts.rbegin(); p != parts.rend(); ++p) stack.push_back(*p);
        }
    }
};

}  // namespace

std::string utf8(const zchartype *zchars) {
    // The string runs to its first zero character.
    return testsupport::encode(std::u32string(reinterpret_cast<const char32_t *>(zchars)), nullptr);
}

std::string spelling(celltype word) { return utf8(wsymtext(word_wsym(word))); }

std::string dump(celltype root) { return dumper(root).run(root); }

// A binder is an owned door whose content is of the declaration family.
std::vector<celltype> binders(celltype root) {
    std::vector<celltype> decs;
    for (celltype x : owned(root))
        if (kindof(x) == DOORK && familyof[kindof(doorval(x))] == fam::dec) decs.push_back(x);
    return decs;
}

std::string freshness(celltype copy, celltype source) { return freshness(copy, binders(source)); }

std::string freshness(celltype copy, const std::vector<celltype> &b) {
    std::unordered_set<celltype> bound(b.begin(), b.end());
    std::string found;
    // The copy is walked through links too, so a reference bound to a source declaration is found;
    // the walk stops at the first binder met, and sections are not walked into.
    walk(copy, true, [&](celltype x) {
        if (!bound.count(x)) return true;
        found = hp_constext(kindof(doorval(x)));
        celltype word, decors;
        // Inclusions have no name, so only their kind is reported.
        if (kindof(doorval(x)) != con::incldec && namespelling(decname(x), &word, &decors))
            found += " " + text(wsymtext(word_wsym(word)));
        found = "the copy reaches the source's " + found + "\n";
        return false;
    });
    return found;
}

}  // namespace zsupport
