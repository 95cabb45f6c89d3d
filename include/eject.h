// The fatal path shared by every program: internal errors end the run through
// eject(), fatal signals reach it through movecore().
#pragma once

namespace tarno {

// Set once by each program's main procedure.
extern const char *programname;   // put in front of fatal messages and reports
extern const char *bugsbox;       // mailbox fatal errors are mailed to; null: no mail
extern void (*atend)();           // end-of-session hook run on the fatal path

// The bug mailbox of this installation (a build setting).  The main program
// sets bugsbox to it only when the site marker exists.
extern const char *const configuredbugsbox;

// Reports the reason (a text without a final full stop), mails it when
// bugsbox is set, runs atend and aborts so that a core file remains.
[[noreturn]] void eject(const char *reason);

// The handler of the fatal signals: moves into the source tree (TARNOSRC)
// and ends the run through eject with a word for the signal.
[[noreturn]] void movecore(int sig);

// Installs handler (or the default action when null) for SIGQUIT, SIGILL,
// SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS and SIGALRM, in this order.
void oncoredump(void (*handler)(int));

// The one-line description of the build and environment that goes with every
// bug report; overwritten by the next call.
const char *releasedetails();

}  // namespace tarno
