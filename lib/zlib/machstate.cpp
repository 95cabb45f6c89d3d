// The machine state: whether a command is running and, when it has been
// suspended, why.  The SIGINT handler reads and writes it beside the main
// flow, so it is a sig_atomic_t read and written whole, and volatile so that
// a polling loop sees a change the handler made.
#include <csignal>

#include "eject.h"
#include "zlib.h"

namespace tarno {

namespace {

volatile std::sig_atomic_t machstate = MS_IDLE;

}  // namespace

machstatetype machstatenow() { return static_cast<machstatetype>(machstate); }

void setmachstate(machstatetype state, const char *who) {
    if (dmopt)
        fptrace("%s changes machstate from %s to %s\n", who, showstate(machstatenow()), showstate(state));
    machstate = state;
}

const char *showstate(machstatetype state) {
    switch (state) {
    case MS_IDLE: return "MS_IDLE";
    case MS_RUNNING: return "MS_RUNNING";
    case MS_GC: return "MS_GC";
    case MS_INTR: return "MS_INTR";
    }
    eject("Bad state in showstate");
}

}  // namespace tarno
