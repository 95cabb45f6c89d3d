// The window mode that decides which of the windows and their connections
// exist, and the error window's paragraphs.
#include "page.h"
#include "check.h"
#include "types.h"
#include "user.h"
#include "zlib.h"

namespace tarno {

Boolean spectypesetwanted = FALSE, errtypesetwanted = FALSE;

namespace {

// The window mode table: which of the specification's and the error
// window's parts are wanted under each mode option.
struct moderow {
    const Boolean *option;   // nullptr: the row of no mode option
    bool spectypeset, specwin, spectroff, specproof;
    bool errtypeset, errwin, errtroff, errproof;
};
const moderow moderows[] = {
    {&bopt, false, true, false, true, true, true, true, true},
    {&eopt, false, false, false, false, true, true, true, true},
    {&popt, true, true, true, true, false, false, false, false},
    {&vopt, false, false, false, false, false, false, false, false},
    {&xopt, true, true, true, true, true, true, true, true},
    {nullptr, true, false, true, false, false, false, false, false},
};

}  // namespace

Boolean setbrowsemode() {
    const moderow *row = &moderows[sizeof moderows / sizeof moderows[0] - 1];
    int given = 0;
    for (const moderow &r : moderows)
        if (r.option != nullptr && *r.option) {
            given++;
            row = &r;
        }
    spectypesetwanted = row->spectypeset;
    specwindow.wanted = row->specwin;
    spectroff.wanted = row->spectroff;
    specproof.wanted = row->specproof;
    errtypesetwanted = row->errtypeset;
    errwindow.wanted = row->errwin;
    errtroff.wanted = row->errtroff;
    errproof.wanted = row->errproof;
    dagwindow.wanted = dagtroff.wanted = dagproof.wanted = Popt;
    spectroff.marks = SCREEN;
    errtroff.marks = NONE;
    dagtroff.marks = PAPER;
    return given <= 1 ? TRUE : FALSE;
}

// The last list cell of the error document's paragraphs (bottom: not
// known), so that appending a paragraph does not walk the list.
celltype lefttail = 0;

void lefttailroot(rootops op) {
    if (op == INIT || op == GRAB) lefttail = bottom;
    else if (op == GC) collroot2(&lefttail);
}

void swdit(const char *) {
    // Told to the specification previewer once the protocol exists.
}

void ewputdef(celltype def, ordtype style) {
    // No peer yet: the paragraph always goes to the error troff connection,
    // which writes plain text to standard output while no error troff runs.
    putdef(&errtroff, def, style);
}

void putleft(celltype def, ordtype style, celltype cmd) {
    def = enbox(def);
    setdefcmd(def, cmd);
    celltype cell = mkconslist(def, nil);
    if (doc_defs(errordoc) == nil) {
        setdocdefs(errordoc, cell);
    } else {
        if (lefttail == bottom || lefttail == 0)
            for (lefttail = doc_defs(errordoc); conslist_tail(lefttail) != nil; lefttail = conslist_tail(lefttail)) {}
        setconslisttail(lefttail, cell);
    }
    lefttail = cell;
    setdefbase(def, doc_sitec(errordoc) + 1);
    if (defsite(def) == 0) ptdef(def, errordoc);
    setdocsitec(errordoc, doc_sitec(errordoc) + def_max(def));
    ewputdef(def, style);
}

}  // namespace tarno
