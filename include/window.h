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

#include "heap.h"
#include "page.h"
#include "pagesession.h"  // pacecatoutfp: the names of new graph files, to the graph relay

namespace tarno {

// ---------------------------------------------------------------- settings
// Set by the session's options; read by the processes.
extern Boolean jopt;              // -j: the copying layout stage
extern const char *Gopt;          // the whole -G word, "-G0" by default
// The windows' typeset files (null while there is none).
extern char *specwindotdit, *errwindotdit;
// A previewer or the peer ended the session.
extern Boolean quitted;

// ---------------------------------------------------------------- the session above
// What the processes ask of the session that started them: its end (on a
// termination signal, or when the preprocessor fails), and one round of
// serving the previewers and the peer (1 when one of them ended the
// session).  The session fills the record when it starts; until then the
// end does nothing more and nothing is ever ready.
struct windowsessiontype {
    void (*endsession)();
    int (*service)();
};
extern windowsessiontype windowsession;

// ---------------------------------------------------------------- window records
// A window's previewer: its lines are read from infd, requests written on
// outfp; pacecatpid is the relay that feeds it the window's typeset file.
struct proofconnection {
    Boolean wanted;
    FILE *outfp;
    int infd;
    pid_t pacecatpid;
};

struct window;
struct windowops {
    void (*select)(window *w, const char *doc, int number, const int *more, int nmore);
    celltype (*selected)(window *w);
    void (*inform)(window *w, const char *text);
    void (*titlebar)(window *w, const char *text);
    void (*nowt)(window *w);
    void (*wait)(window *w);
    void (*waitforgc)(window *w);
    int (*menuhit)(window *w, const char **items, const char **reasons, const char *dflt);
    char *(*dialogue)(window *w, const char *prompt, const char *dflt);
    int (*switcher)(window *w, const char *a, const char *b, const char *c, const char *d);
    void (*showmoan)(window *w, celltype def);
    void (*endwindow)(window *w);
};

struct window {
    windowops ops;
    proofconnection *proof;
    Boolean wanted;
    celltype dfltcmdtext;   // SYM: the menu item offered first
    celltype boingstack;    // the jump-back stack
};

// The operations of a window that is not wanted (and, until the previewer
// protocol is built, of every window).
extern const windowops neutralops;
extern window specwindow, errwindow, dagwindow;
extern proofconnection specproof, errproof, dagproof;
extern troffconnection spectroff, errtroff, dagtroff, predtroff;
// The windows' cells: INIT sets them, GC collects them.
void windowroots(rootops op);
// The graph window's site array (an array cell: the cells of its sites).
extern celltype dagarray;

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

// ---------------------------------------------------------------- previewers
// Writes a request to a wanted window's previewer and flushes it; FALSE
// when there is no connection, or when the write fails, which means the
// previewer has quit: its connection is then dropped.
Boolean previewersend(proofconnection *p, const char *text);
// Closes the connection to a window's previewer (when there is one).
void dropconnection(proofconnection *p);

// ---------------------------------------------------------------- the processes
extern pid_t swtroffpid;    // the specification troff
// The specification is typeset into a temporary file of ours, made when the
// document's own typeset file could not be written: the end of the session
// removes it.
extern Boolean specdittemporary;

// Runs the preprocessor to completion on the document name (without its
// suffix) and makes its output standard input; a failing preprocessor ends
// the run.
void forkzgather(const char *name);
// The specification troff, given the refused options argv[1..refused].
void forkspectroff(int refused, char **argv);
void forkerrtroff();
void forkspecproof();
void forkerrproof();
// The graph window's layout stage, writing into the first file of the graph
// ring, and its previewer behind the relay that is fed the names of the
// ring's files on pacecatoutfp.
void forkdag();
void forkdagproof();

// ---------------------------------------------------------------- the specification window
// Typesets a paragraph onto the specification troff; its page (65535: none).
nattype swputdef(celltype def, ordtype style);
// Typesets the root file's sections into the specification window.
void printspec();
// Finishes the specification troff when it runs; a second call does nothing.
void swendspec();

// ---------------------------------------------------------------- the graph window
// Which page the graph window shows.
enum proofviewtype { TREEVIEW = 0, TEXTVIEW = 1, DEPENDVIEW = 2, MANAGEVIEW = 3 };
extern proofviewtype proofviewmode;
// The cells of the page's sites: dagarray's items 1 to dagwinsitec.
extern nattype dagwinsitec;

// The next node name the layout stage reports for the picture just
// written: its door identity, 0 at the picture's end (or the stage's).
didtype dwpitch();
// The site array rebuilt from the node names of a proof tree, of a
// dependency graph; emptied before a script manager page, and one cell
// appended for each of its entries.
void pttree();
void ptgraph();
void ptmanageinit();
void ptmanage(celltype cell);
// The pages of the graph window: a goal's proof tree and a declaration's
// dependency graph (their node names read back into the site array at
// once), and the script manager.
void dwputprooftree(celltype goal);
void dwputgraph(celltype dec);
void dwputmanage();
// The script manager shown in the window (the command's performance).
void dpmanage(window *w, celltype cmd);

// ---------------------------------------------------------------- signals
// SIGINT and SIGTERM to terminate; the fatal signals to the fatal path.
// Installed without restarting calls, so that a wait is cut short.  A
// broken pipe ends nothing: the write into it fails.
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
