// The three window records with their previewer and troff connections, the
// neutral operations of a window that is not wanted, the windows' cells,
// and the settings and state the processes share with the session.  Until
// the previewer protocol is built every window has the neutral operations;
// the modes that want a previewer do not start.
#include "window.h"

namespace tarno {

Boolean jopt = FALSE;
const char *Gopt = "-G0";
char *specwindotdit = nullptr, *errwindotdit = nullptr;
Boolean quitted = FALSE;

namespace {

void noend() {}
int nothingready() { return 0; }

}  // namespace

windowsessiontype windowsession = {noend, nothingready};

proofconnection specproof{FALSE, nullptr, -1, 0}, errproof{FALSE, nullptr, -1, 0}, dagproof{FALSE, nullptr, -1, 0};
troffconnection spectroff{}, errtroff{}, dagtroff{}, predtroff{};

namespace {

void neutralselect(window *, const char *, int, const int *, int) {}
celltype neutralselected(window *) { return bottom; }
void neutraltext(window *, const char *) {}
void neutral(window *) {}
int neutralmenuhit(window *, const char **, const char **, const char *) { return -1; }
char *neutraldialogue(window *, const char *, const char *) { return nullptr; }
// The previewer's default answer to a switch request.
int neutralswitch(window *, const char *, const char *, const char *, const char *) { return 8388607; }
void neutralmoan(window *, celltype) {}

}  // namespace

constexpr windowops neutralops = {neutralselect, neutralselected, neutraltext, neutraltext,    neutral,      neutral,
                                  neutral,       neutralmenuhit,  neutraldialogue, neutralswitch, neutralmoan, neutral};

window specwindow{neutralops, &specproof, FALSE, 0, 0};
window errwindow{neutralops, &errproof, FALSE, 0, 0};
window dagwindow{neutralops, &dagproof, FALSE, 0, 0};
celltype dagarray = 0;

void windowroots(rootops op) {
    for (window *w : {&specwindow, &errwindow, &dagwindow}) {
        if (op == INIT || op == GRAB) w->boingstack = nil;
        else if (op == GC) collroot2(&w->boingstack);
    }
    for (window *w : {&specwindow, &errwindow, &dagwindow}) {
        if (op == INIT || op == GRAB) w->dfltcmdtext = mksym("");
        else if (op == GC) collroot2(&w->dfltcmdtext);
    }
}

}  // namespace tarno
