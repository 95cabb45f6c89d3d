// The checking loop of a session: each checked paragraph processed by its
// kind, the signals acted on and the previewers served between paragraphs,
// the collection when the heap fills, and at the end of the document the
// site numbers of every document and the typeset specification.
#include <cstdio>
#include <unordered_set>

#include "audit.h"
#include "check.h"
#include "types.h"
#include "user.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

namespace {

window *const windows[] = {&errwindow, &specwindow, &dagwindow};

void audit(const char *when) {
    if (!dvopt) return;
    fprintf(stderr, "auditheap() %s...\n", when);
    auditheap();
}

// The end of the document: titles, site numbers, and what follows checking.
int enddocument(celltype def, ordtype style) {
    Boolean flawed = enddef_flawed(def) == TRUEBOOLE ? TRUE : FALSE;
    const char *title = flawed ? "Checking completed: some errors yet to eradicate" : "Checking completed: no errors reported";
    for (window *w : windows) w->ops.titlebar(w, title);
    if (errwindow.wanted) putleft(def, style, bottom);
    documents = enddef_docs(def);
    pitchdocs();
    if (spectypesetwanted) {
        printspec();
        swendspec();
    }
    donesetting = TRUE;
    if (quitted) return 1;
    // (The conjectures enter the goal table with the proof trees.)
    if (Sopt) {
        if (enddef_flawed(def) != FALSEBOOLE) fptrace("Scripts not played because of errors in specification.\n");
        else fptrace("playing proof scripts is not available yet\n");
    }
    if (!specwindow.wanted && !errwindow.wanted) return 0;
    // The graph window starts on the script manager's page.
    if (dagwindow.wanted) dpmanage(&dagwindow, bottom);
    return 1;
}

}  // namespace

int service() { return 0; }

int processdef(celltype def) {
    ordtype style = errtypesetwanted ? con::setstyle : con::asciistyle;
    switch (defkind(def)) {
    case con::tcdef:
        if (!specwindow.wanted) settcdefquiet(def, TRUEBOOLE);
        putleft(def, style, bottom);
        return 1;
    case con::reportdef:
    case con::tracedef:
    case con::yydef: putleft(def, style, bottom); return 1;
    case con::informaldef: ewputdef(def, style); return 1;
    case con::enddef: return enddocument(def, style);
    default: badcons(def, "processdef");
    }
}

nattype pitchdefs(listtype defs, nattype first) {
    for (celltype l = defs; l != nil; l = conslist_tail(l)) {
        celltype def = conslist_head(l);
        setdefbase(def, first);
        if (defquiet(def) != TRUEBOOLE) first += def_max(def);
    }
    return first;
}

void pitchdocs() {
    // Nothing here allocates a cell that could move another: the handled
    // set holds plain references.
    std::unordered_set<celltype> handled;
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        if (handled.count(doc) != 0) continue;
        nattype next = 1;
        for (celltype s = finddocbypath(symtext(doc_path(doc))); s != nil; s = conslist_tail(s)) {
            celltype section = conslist_head(s);
            handled.insert(section);
            next = pitchdefs(doc_defs(section), next);
            setdocsitec(section, next - 1);
        }
        handled.insert(doc);
    }
}

Boolean checkingloop(Boolean &flawed) {
    flawed = FALSE;
    for (;;) {
        celltype def = cknextdef();
        audit("after cknextdef()");
        bool end = defkind(def) == con::enddef;
        if (end) {
            flawed = enddef_flawed(def) == TRUEBOOLE ? TRUE : FALSE;
            catchints();
        }
        if (processdef(def) == 0 || end) {
            if (end) donesetting = TRUE;
            return end ? TRUE : FALSE;
        }
        safepoint();
        if (!quitted && service() != 0) {
            quitted = TRUE;
            if (!spectroff.wanted) return FALSE;
            fpreport("Formatting not yet complete.  Hit interrupt to abort.\n");
        }
        if (gcdue()) {
            for (window *w : windows)
                if (w->wanted && !quitted) w->ops.waitforgc(w);
            gc(hp_collectroots);
            for (window *w : windows)
                if (w->wanted && !quitted) w->ops.nowt(w);
        }
    }
}

}  // namespace tarno
