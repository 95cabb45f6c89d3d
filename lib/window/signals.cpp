// The signals of a session.  A handler only notes its signal: what it asks
// for (ending the session, or suspending a tactic) is done by safepoint,
// which the loops call between paragraphs and the waits call when a signal
// cuts them short.  The handlers are installed without restarting calls, so
// that every wait is cut short.
//
// A broken pipe is no signal to end on: a previewer, a relay or an outside
// filter that quits early only fails the writes to it (EPIPE), and each
// writer takes that as the end of its partner.  SIGPIPE is caught by a
// handler that does nothing rather than ignored, so that the children,
// whose handlers exec resets, start with its default.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "eject.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

namespace {

volatile sig_atomic_t terminating = 0;    // the termination signal noted, or 0
volatile sig_atomic_t interrupting = 0;   // interrupts noted since the last safe point

void install(int sig, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
}

// The end of a session on a termination signal: the half-written typeset
// specification goes, each previewer is told to quit, the session ends.
[[noreturn]] void terminatesession() {
    for (int sig : {SIGINT, SIGTERM, SIGPIPE}) signal(sig, SIG_IGN);
    if (spectroff.outfp != nullptr && specwindotdit != nullptr) {
        fpreport("formatting interrupted; removing %s\n", specwindotdit);
        unlink(specwindotdit);
        myfree(specwindotdit);
        specwindotdit = nullptr;
    }
    if (!quitted)
        for (proofconnection *p : {&errproof, &specproof, &dagproof}) {
            previewersend(p, "Q\n");
            dropconnection(p);
        }
    windowsession.endsession();
    // Not exit: its flush of a stalled troff's input would wait for good.
    fflush(stdout);
    fflush(stderr);
    _exit(1);
}

void answerinterrupt() {
    switch (machstatenow()) {
    case MS_RUNNING:
        setmachstate(MS_INTR, "interrupt");
        fptrace("Interrupt - suspending tactic\n");
        break;
    case MS_IDLE: fptrace("Interrupt ignored\n"); break;
    case MS_GC: fptrace("Interrupt during garbage collection ignored\n"); break;
    case MS_INTR: fptrace("Interrupt - heard you the last time\n"); break;
    default: eject("Unexpected machstate in interrupt");
    }
}

}  // namespace

void terminate(int sig) {
    signal(sig, SIG_IGN);
    terminating = sig;
}

void interrupt(int) { interrupting = interrupting + 1; }

namespace {

void brokenpipe(int) {}

}  // namespace

void catchterm() {
    for (int sig : {SIGINT, SIGTERM}) install(sig, terminate);
    install(SIGPIPE, brokenpipe);
    oncoredump(movecore);
    troffsignalled = safepoint;
}

void catchints() { install(SIGINT, interrupt); }

void safepoint() {
    if (terminating != 0) terminatesession();
    while (interrupting > 0) {
        interrupting = interrupting - 1;
        answerinterrupt();
    }
}

}  // namespace tarno
