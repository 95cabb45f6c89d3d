// The root registry of the program: every module's root procedure in one
// fixed order (the rows of procs/tarno/roots.def), which is also the order
// of the roots in a heap image, with the heap's hooks of a session.  A
// program or test that runs the session's modules installs the hooks and
// starts the roots through it.
#pragma once

#include "heap.h"

namespace tarno {

// One step of the registry: the label SPACEC prints before it (none: no
// line), its root procedure and the number of roots it writes to an image.
struct rootstep {
    const char *label;
    void (*hook)(rootops op);
    unsigned count;
};
extern const rootstep rootsteps[];
extern const unsigned nrootsteps;
extern const unsigned nimageroots;   // the roots an image holds after bottom
// Every root step in order for one operation.
void globalroots(rootops op);
void hp_cuminroots();
void hp_cumoutroots();
// The collection roots of a session: every step's GC.
void sessionroots();
// The heap's hooks of a session (traces under -g and -db, the heap mode),
// and the session's access to the registry.
void installsessionhooks();

}  // namespace tarno
