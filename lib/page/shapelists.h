// The shape lists the builders assemble: a vector of shapes in written
// order becomes a list of new cells, and a list already built is appended
// to a vector shape by shape.
#pragma once

#include <vector>

#include "page.h"
#include "pagechars.h"

namespace tarno {

// The characters the builders write.
using namespace pagechars;

inline listtype listof(const std::vector<celltype> &shapes, listtype tail = nil) {
    listtype l = tail;
    for (size_t i = shapes.size(); i-- > 0;) l = mkconslist(shapes[i], l);
    return l;
}

inline void pushshapes(std::vector<celltype> &v, listtype shapes) {
    for (listtype l = shapes; l != nil; l = conslist_tail(l)) v.push_back(conslist_head(l));
}

inline celltype blockof(const std::vector<celltype> &shapes) { return mkblockshape(listof(shapes)); }

// The debugging letter z: one trace text per selectable item.
inline void tracez(const char *text) {
    if (dzopt) fptrace("%s", text);
}

// A joker named in a pattern: its name, "as" and a break before the rest.
inline void pushasjoker(std::vector<celltype> &v, celltype name) {
    v.push_back(ppname(name));
    v.push_back(texts2shape("%cas%c", HALFEM, HALFEM));
    v.push_back(SH_IBREAK06);
}

// The text of a quantifier (∃, ∃ with a subscript 1, ∀) followed by a
// sixth-em space; another value ends the run with the caller's text.
// Visits the text shapes of a shape tree in written order, the blocks
// walked with a stack of their rests so that nesting takes no C++ frames;
// breaks are skipped and any other cell is badcons(caller).
template <typename F> void fortextshapes(celltype shape, const char *caller, F text) {
    std::vector<listtype> rests;
    for (;;) {
        switch (kindof(shape)) {
        case con::textshape: text(shape); break;
        case con::breakshape:
        case con::ibreakshape: break;
        case con::blockshape: rests.push_back(blockshape_shapes(shape)); break;
        default: badcons(shape, caller);
        }
        while (!rests.empty() && rests.back() == nil) rests.pop_back();
        if (rests.empty()) return;
        shape = conslist_head(rests.back());
        rests.back() = conslist_tail(rests.back());
    }
}

celltype quantifiershape(ordtype qnt, const char *caller);

// A half-em space and the spot, then the break before the part in scope.
inline void pushspot(std::vector<celltype> &v) {
    v.push_back(texts2shape("%c%c", HALFEM, SPOT));
    v.push_back(SH_IBREAK16);
}

// The shape, in parentheses when inparens (a joker of one item).
inline void pushparened(std::vector<celltype> &v, celltype shape, bool inparens) {
    if (inparens) v.push_back(text2shape("("));
    v.push_back(shape);
    if (inparens) v.push_back(text2shape(")"));
}

// Building along the right spine (spines.cpp).  termlevel and predlevel
// build one level of a term or predicate; the part a level builds last
// is asked for through lastterm or lastpred, which may leave it for the
// loop to build as the next level.  A trace written after that part goes
// through traceafter.  While a holdwhole lives, every part is built in
// place: a loop along the left operands builds its lower levels so.
celltype termlevel(celltype term);
celltype predlevel(celltype pred, Boolean indlogs);
celltype lastterm(celltype term);
celltype lastpred(celltype pred, Boolean indlogs);
void traceafter(const char *text);
class holdwhole {
public:
    holdwhole();
    ~holdwhole();
    holdwhole(const holdwhole &) = delete;
    holdwhole &operator=(const holdwhole &) = delete;

private:
    bool armed;
};

// Appends the layout of a report or interaction paragraph.
void ppreport(std::vector<celltype> &v, celltype def);

}  // namespace tarno
