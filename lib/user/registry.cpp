// The root registry: every module's root procedure in one fixed order,
// which is also the order of the roots in a heap image, so that a root
// added anywhere but at its place makes older images unreadable.  Each
// step's number of image roots is a constant here, and their sum is what
// an image must hold.  Also the heap's hooks of a session and the table of
// local roots of a suspended command.
#include "check.h"
#include "lex.h"
#include "list.h"
#include "page.h"
#include "parse.h"
#include "types.h"
#include "univ.h"
#include "user.h"
#include "zlib.h"

namespace tarno {

celltype *gclocals[NGCLOCALS] = {};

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

}  // namespace

constexpr rootstep rootsteps[] = {
    {nullptr, heapstep, 0},
    {nullptr, basestep, 2},
    {"symtable ", symtableroot, 1},
    {"tuple ", tupleroots, 1},
    {"univ ", uuroots, 1},
    {"doc ", docroots, 2},
    {nullptr, corestep, ncoreroots},
    {"tokscopes ", tokscopesroots, 1},
    {"kits ", kitsstep, nkitsroots},
    {"fwcheck ", fwcheckroots, 2},
    {"parsedef ", parsedefroots, 1},
    {"puttype ", puttyperoots, 2},
    {"shapes ", shapesroots, 1},
    {nullptr, fmtstep, 0},
    {"zeorzm ", zeorzmroots, 2},
    {"browse ", browseroots, 2},
    {"script ", scriptroots, 5},
    {"manage ", manageroots, 1},
    {"goaltable ", goaltableroot, 1},
    {"quantroots ", quantroots, 1},
    {"lemmaroots ", lemmaroots, 1},
    {"cutroots ", cutroots, 1},
    {"assroots ", assroots, 1},
    {"intconroots ", intconroots, 1},
    {"intinvroots ", intinvroots, 1},
    {"intvarroots ", intvarroots, 1},
    {"iterationroots ", iterationroots, 1},
    {"seqroots ", seqroots, 1},
    {"strenroots ", strenroots, 1},
    {"weakroots ", weakroots, 1},
    {"sourceroots ", sourceroots, 1},
    {"testroots ", testroots, 2},
    {"apiroots ", apiroots, 1},
};
constexpr unsigned NROOTSTEPS = sizeof rootsteps / sizeof rootsteps[0];
static_assert(NROOTSTEPS == 33);
const unsigned nrootsteps = NROOTSTEPS;

namespace {
constexpr unsigned sumroots() {
    unsigned n = 0;
    for (const rootstep &s : rootsteps) n += s.count;
    return n;
}
}  // namespace
constexpr unsigned nimageroots = sumroots();
static_assert(sumroots() == 99, "a root added or dropped changes the layout of every heap image");

namespace {

// The cells of a session that no image holds: the scratch roots of the
// syntax operations and the windows' cells.
void sessionscratch(rootops op) {
    jokerenvroots(op == GC ? GC : INIT);
    windowroots(op);
}

}  // namespace

void globalroots(rootops op) {
    for (const rootstep &s : rootsteps) {
        if (op == SPACEC && s.label != nullptr) fptrace("%s", s.label);
        s.hook(op);
    }
    if (op == INIT) {
        sessionscratch(INIT);
        hp_hooks.collectroots = sessionroots;
    }
}

void hp_cumoutroots() { globalroots(STASH); }

void hp_cuminroots() {
    globalroots(GRAB);
    sessionscratch(GRAB);
    checkroots(INIT);
    hp_hooks.collectroots = sessionroots;
}

void sessionroots() {
    tuple = bottom;
    globalroots(GC);
    sessionscratch(GC);
    gclexstate();
    checkroots(GC);
    for (unsigned i = 0; i < NGCLOCALS && gclocals[i] != nullptr; i++) collroot2(gclocals[i]);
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
}

}  // namespace tarno
