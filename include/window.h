// The family of processes of a session: the listening socket the previewers
// connect back to, the preprocessor whose output the checker reads, a troff
// per window and the graph stage, and per window a relay that feeds the
// typeset file to its previewer.  Children are started with fork and execv
// (never a shell); every descriptor the program keeps is close-on-exec, so
// that a child holds only its standard descriptors.
//
// And the signals of a session: the handlers only note a signal; the
// program acts on it at its safe points (between paragraphs, and wherever it
// waits: for troff, a previewer's connection, a child's end).
#pragma once

#include <csignal>
#include <cstdio>
#include <sys/types.h>

#include "pagesession.h"  // pacecatoutfp: the names of new graph files, to the graph relay
#include "user.h"

namespace tarno {

// ---------------------------------------------------------------- the listening socket
extern int sd;              // the listening socket; -1 when there is none
extern char sockarg[64];    // the previewers' connection argument, "127.0.0.1!port"

// The port of the i-th try (0 to 15) for a process id: 1028 to 2047.
int listenport(pid_t pid, int i);
// Binds sd on the loopback address at the first port of the process id's
// sixteen that is free and listens; none free is fatal.
void initsocks();
// The next connection on sd from a process of our own user on the loopback
// address; any other is closed unanswered and the wait goes on.  -1 when
// accept fails.
int acceptpreviewer();

// ---------------------------------------------------------------- the processes
extern pid_t swtroffpid;    // the specification troff

// Runs the preprocessor to completion on the document name (without its
// suffix) and makes its output standard input; a failing preprocessor ends
// the run.
void forkzgather(const char *name);
// The specification troff, given the refused options argv[1..refused].
void forkspectroff(int refused, char **argv);
void forkerrtroff();
void forkspecproof();
void forkerrproof();
// (The graph stage and the graph window's previewer come with the graph
// typesetting's ring of files.)

// ---------------------------------------------------------------- the specification window
// Typesets a paragraph onto the specification troff; its page (65535: none).
nattype swputdef(celltype def, ordtype style);
// Typesets the root file's sections into the specification window.
void printspec();
// Finishes the specification troff when it runs; a second call does nothing.
void swendspec();

// ---------------------------------------------------------------- signals
// SIGINT, SIGTERM and SIGPIPE to terminate; the fatal signals to the fatal
// path.  Installed without restarting calls, so that a wait is cut short.
void catchterm();
// SIGINT to interrupt (once checking has ended).
void catchints();
// The handlers: each only notes its signal.
void terminate(int sig);
void interrupt(int sig);
// Acts on the signals noted: after a termination signal the session ends
// here (never returning); an interrupt is answered by the machine state.
void safepoint();

}  // namespace tarno
