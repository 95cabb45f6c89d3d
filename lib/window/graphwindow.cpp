// The graph window: its pages typeset onto the layout stage's connection
// (each into the next file of the graph ring, which the window's relay is
// told to show), the node names the stage reports back after a picture,
// and the site array that maps the window's selection numbers to the cells
// of the page it shows.
//
// A picture's node names come back on the stage's answer stream, where
// troff's answers come too: they are read as soon as the picture has been
// written, before anything else is asked of the stage, so that no answer
// is taken for a node name or a node name for an answer.
#include <cstdio>
#include <string>

#include "heap.h"
#include "types.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

proofviewtype proofviewmode = TREEVIEW;
nattype dagwinsitec = 0;

namespace {

// The identity of a node name "d" and a decimal door identity, its line's
// newline after it; 0 when the text is no such name.
didtype nodename(const std::string &text) {
    if (text.size() < 3 || text[0] != 'd' || text.back() != '\n') return 0;
    unsigned long long id = 0;
    for (size_t i = 1; i + 1 < text.size(); i++) {
        char c = text[i];
        if (c < '0' || c > '9') return 0;
        id = id * 10 + static_cast<unsigned>(c - '0');
        if (id > UINT32_MAX) return 0;
    }
    return static_cast<didtype>(id);
}

}  // namespace

didtype dwpitch() {
    std::string text;
    // Lines that are no answer at all the dialogue passes on by itself.
    while (takeanswer(&dagtroff, text)) {
        if (text == "End of dag\n") return 0;
        if (didtype id = nodename(text); id != 0) return id;
        fprintf(stderr, "Z:%s%s", text.c_str(), text.empty() || text.back() != '\n' ? "\n" : "");
        fflush(stderr);
    }
    return 0;
}

void pttree() {
    dagwinsitec = 0;
    for (didtype id; (id = dwpitch()) != 0;) {
        doortype door = hp_finddoor(id);
        setarrayitem(dagarray, ++dagwinsitec, door != 0 ? door : bottom);
    }
}

void ptgraph() { pttree(); }

void ptmanageinit() { dagwinsitec = 0; }

void ptmanage(celltype cell) { setarrayitem(dagarray, ++dagwinsitec, cell); }

void dwputprooftree(celltype goal) {
    if (!dagtroff.wanted) return;
    putprooftree(&dagtroff, goal);
    pttree();
}

void dwputgraph(celltype dec) {
    if (!dagtroff.wanted) return;
    putgraph(&dagtroff, dec);
    ptgraph();
}

void dwputmanage() {
    if (!dagtroff.wanted) return;
    putmanage(&dagtroff);
}

void dpmanage(window *w, celltype) {
    w->ops.wait(w);
    dwputmanage();
    if (dagwinsitec > 0) w->ops.select(w, "/dev/stdin", 0, nullptr, 0);
    else w->ops.nowt(w);
    proofviewmode = MANAGEVIEW;
}

}  // namespace tarno
