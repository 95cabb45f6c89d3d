// Routing of fatal signals onto the fatal path.  The core file of a fault is
// written in the program's directory of the source tree when TARNOSRC names
// one.
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "eject.h"

namespace tarno {

namespace {

constexpr int fatalsignals[] = {SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGALRM};

const char *signaltext(int sig) {
    switch (sig) {
    case SIGQUIT: return "quit";
    case SIGILL: return "illegal instruction";
    case SIGBUS: return "bus error";
    case SIGFPE: return "arithmetic exception";
    case SIGSEGV: return "memory fault";
    case SIGALRM: return "time-out waiting for troff - check format strings";
    case SIGSYS: return "bad argument to system call";
    default: return "movecore caught signal unexpectedly";
    }
}

}  // namespace

void oncoredump(void (*handler)(int)) {
    for (int sig : fatalsignals) signal(sig, handler == nullptr ? SIG_DFL : handler);
}

void movecore(int sig) {
    oncoredump(nullptr);
    if (const char *src = getenv("TARNOSRC")) {
        std::string dir = std::string(src) + "/procs/" + programname;
        if (chdir(dir.c_str()) != 0) {
            // Stay where we are: the core file lands in the old directory.
        }
    }
    if (sig == SIGABRT) {
        // eject has already reported; end with SIGQUIT, whose default action
        // dumps core in the directory chosen above.
        kill(getpid(), SIGQUIT);
        for (;;) sleep(3600);
    }
    eject(signaltext(sig));
}

}  // namespace tarno
