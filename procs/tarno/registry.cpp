// The root registry: every module's root procedure in one fixed order,
// which is also the order of the roots in a heap image.  The steps are the
// rows of roots.def; each module defines its own root procedure, and the
// sum of the steps' image roots is what an image must hold.  Also the
// heap's hooks of a session.
#include "check.h"
#include "lex.h"
#include "list.h"
#include "page.h"
#include "parse.h"
#include "registry.h"
#include "types.h"
#include "univ.h"
#include "user.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

namespace {

#define TARNO_COUNT_ROOT(r) +1
constexpr unsigned ncoreroots = 0 TARNO_CORE_ROOTS(TARNO_COUNT_ROOT);
constexpr unsigned nkitsroots = 0 TARNO_KITS_ROOTS(TARNO_COUNT_ROOT);
#undef TARNO_COUNT_ROOT
static_assert(ncoreroots == 10 && nkitsroots == 49);

void heapstep(rootops op) {
    if (op == INIT) initheap();
}

void basestep(rootops op) {
    p_nil(op);
    p_n_0(op);
    if (op == INIT) nil = mkdoor(nil);
}

void corestep(rootops op) {
    if (op != INIT) {
        coreroots(op);
        return;
    }
    // The checker's context stack and its cells outside the image start
    // here too.
    checkroots(INIT);
    initcoreroots();
}

void kitsstep(rootops op) {
    if (op == INIT) initkitsroots();
    else kitsroots(op);
}

// The text shape cache is neither written to an image nor measured.
void fmtstep(rootops op) {
    if (op == INIT) initfmtroots();
    else if (op == GC) gcfmtroots();
}

// Cells of a session that no image holds: made afresh when the store
// starts and when an image is loaded, and collected; keeping an image
// writes nothing of them.
template <void (*proc)(rootops)>
void scratch(rootops op) {
    if (op == INIT || op == GRAB) proc(INIT);
    else if (op == GC) proc(GC);
}
void jokerenvstep(rootops op) { scratch<jokerenvroots>(op); }
void windowstep(rootops op) { scratch<windowroots>(op); }
void lefttailstep(rootops op) { scratch<lefttailroot>(op); }

// The lexers' queued tokens, the checker's context stack and the local
// roots of a suspended command are collected; the checker's stack starts
// afresh when an image is loaded (corestep starts it with the store).
void sessionstep(rootops op) {
    if (op == GRAB) {
        checkroots(INIT);
    } else if (op == GC) {
        gclexstate();
        checkroots(GC);
        for (unsigned i = 0; i < NGCLOCALS && gclocals[i] != nullptr; i++) collroot2(gclocals[i]);
    }
}

}  // namespace

constexpr rootstep rootsteps[] = {
#define ROOTSTEP(label, procedure, count) {label, procedure, count},
#include "roots.def"
#undef ROOTSTEP
};
const unsigned nrootsteps = sizeof rootsteps / sizeof rootsteps[0];

namespace {
constexpr unsigned sumroots() {
    unsigned n = 0;
    for (const rootstep &s : rootsteps) n += s.count;
    return n;
}
}  // namespace
constexpr unsigned nimageroots = sumroots();
static_assert(sumroots() == 99, "a root added or dropped changes the layout of every heap image");

void globalroots(rootops op) {
    for (const rootstep &s : rootsteps) {
        if (op == SPACEC && s.label != nullptr) fptrace("%s", s.label);
        s.hook(op);
    }
    if (op == INIT) hp_hooks.collectroots = sessionroots;
}

void hp_cumoutroots() { globalroots(STASH); }

void hp_cuminroots() {
    globalroots(GRAB);
    hp_hooks.collectroots = sessionroots;
}

void sessionroots() {
    tuple = bottom;
    globalroots(GC);
}

namespace {

Boolean flipping() { return dtopt; }
void expanding(nattype K) {
    if (gopt) fptrace("expanding to %ldK bytes...\n", static_cast<long>(K));
}
void gcbegin(nattype K) {
    if (gopt) fptrace("garbage collecting %ldK bytes...", static_cast<long>(K));
}
// The end of the line gcbegin started, so without the program's name.
void gcend(nattype K) {
    if (!gopt) return;
    fprintf(stderr, "%ldK bytes in use\n", static_cast<long>(K));
    fflush(stderr);
}
void openingdoor(doortype door) {
    if (dbopt) fptrace("door %ld,%ld... ", static_cast<long>(doorid(door) >> 26), static_cast<long>(doorid(door) & 0x3ffffff));
}
void binoutwrote(nattype n) {
    if (dbopt) fptrace("binout %ld bytes\n", static_cast<long>(n));
}
// No peer yet: door contents have nowhere to come from.
FILE *nopeer() { return nullptr; }

}  // namespace

void installsessionhooks() {
    hp_hooks = {flipping, expanding, gcbegin, gcend, openingdoor, binoutwrote, nopeer, nopeer, sessionroots};
    sessionregistry = {globalroots, hp_cuminroots, hp_cumoutroots};
}

}  // namespace tarno
