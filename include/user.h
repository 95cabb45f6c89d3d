// The session of the main program: its options and settings, the window
// mode, the document name rules, start and end of a session, the heap
// image of a checked toolkit, the command libraries' services, and the
// processing of checked paragraphs.  The window records and the session's
// processes are the window library's (window.h); the root registry and the
// heap's hooks are the program's (registry.h).
#pragma once

#include <string>

#include "heap.h"
#include "page.h"
#include "window.h"

namespace tarno {

// ================================================================ options
// Process-wide settings; Boolean flags are FALSE until an option sets them.
extern Boolean bopt, eopt, popt, xopt, Popt;   // window modes (vopt: check.h)
extern Boolean Sopt, kopt, lopt, topt, zopt;   // jopt, Gopt: window.h
extern const char *fastimppath;   // the compiled toolkit's name; empty: none
extern Boolean ioptgiven;         // -I given: a peer is wanted
extern const char *Ioptarg;       // the text after -I
extern Boolean dbopt, ddopt, dhopt, diopt, dIopt, dOopt, dropt, dtopt, dvopt, dxopt;

// One option word: FALSE when the word is no option of this program (it is
// then kept for the specification window's troff).
Boolean evalopt(const char *word);
// The debug letters after the first two characters of the word, set (on)
// or cleared; FALSE at the first letter that is not a debug letter, those
// before it staying applied.
Boolean evaldDopt(const char *word, Boolean on);
// -w/-W with letters: only s, which sets wsopt to on.
Boolean evalwWopt(const char *word, Boolean on);
// Every option setting back to its default (for a fresh evaluation).
void resetoptions();

// ================================================================ window mode
// The wanted fields of the windows, connections and previewers and the
// typesetting flags, from the window mode options; FALSE when more than
// one mode was given (-P counts as -x).
Boolean setbrowsemode();
extern Boolean spectypesetwanted, errtypesetwanted;

// ================================================================ documents
// The document word's name rules.  On success the path found and the name
// without suffix; else nullptr after the refusal was reported.
char *documentpath(const char *word, std::string &name);
// The currency of a typeset file: stale when the document is newer, to the
// nanosecond.
enum currency { CURRENT = 0, NOTYPESET = 1, NODOCUMENT = 2, STALE = 3 };
currency ditcurrency(const char *docpath, const char *ditpath);
// TRUE when file a was modified after file b (both must exist).
Boolean newerfile(const char *a, const char *b);

// ================================================================ the session
// The troff map and the mark-up's map (an interim one where the
// installation lacks the file).
void loadsessionmaps();
extern Boolean donesetting;       // the end-of-document paragraph has been processed
extern Boolean toolkitloaded;     // the compiled toolkit's roots stand

// Starts the session (the refused options are given to the specification
// troff); a step that cannot be taken ends the run.
void startsession(int refused, char **argv);
[[noreturn]] void dontstartsession();
// The command libraries' services (cmd.h), from the session's windows and
// options; startsession fills them.
void fillcmdservices();
// Ends the session: acts only on what exists, and clears what it used, so
// that a second call does nothing.
void endsession();
// Loads the compiled toolkit named by fastimppath; TRUE when its roots stand.
Boolean loadtoolkit();
// Keeps the abstract syntax in the root document's ".k" image (-k).
void keepabstractsyntax(Boolean flawed);
void forgetinformals();
void filemenu();
// The trace lines of -g at the exit.
void exitstatistics();

// ================================================================ roots
// What the session asks of the root registry (the program's, registry.h),
// filled by installsessionhooks: every root step for one operation, and the
// roots of a heap image loaded and kept.
struct sessionregistrytype {
    void (*globalroots)(rootops op);
    void (*cuminroots)();
    void (*cumoutroots)();
};
extern sessionregistrytype sessionregistry;
// Local roots of a suspended command, ended by a null entry.
constexpr unsigned NGCLOCALS = 32;
extern celltype *gclocals[NGCLOCALS];

// Root procedures of modules still to come, with their variables and
// initial values.
void fwcheckroots(rootops op);
void browseroots(rootops op);
void scriptroots(rootops op);
void manageroots(rootops op);
void goaltableroot(rootops op);
void quantroots(rootops op);
void lemmaroots(rootops op);
void cutroots(rootops op);
void assroots(rootops op);
void intconroots(rootops op);
void intinvroots(rootops op);
void intvarroots(rootops op);
void iterationroots(rootops op);
void seqroots(rootops op);
void strenroots(rootops op);
void weakroots(rootops op);
void sourceroots(rootops op);
void testroots(rootops op);
void apiroots(rootops op);
extern celltype ctxtadec, untilpred, roottheorem;
extern celltype unknownscripts, missingscripts, badscripts, invalidscripts, validscripts;
extern celltype playresponse, goaltable, promptresponses, lemmaresponses, cutresponse;
extern celltype assresponse, intconresponse, intinvresponse, intvarresponse, variantresponse;
extern celltype seqresponse, strenresponse, weakresponse, sourceresponse, partdef, toschemasresponse;
extern celltype apicmd;

// ================================================================ paragraphs
// One checked paragraph of the checking loop: 1 to go on, 0 to leave it.
int processdef(celltype def);
// Every paragraph of every document gets its first site number.
void pitchdocs();
nattype pitchdefs(listtype defs, nattype first);
// Appends a result paragraph to the error document and shows it.
void putleft(celltype def, ordtype style, celltype cmd);
// The last list cell of the error document's paragraphs, and its root.
extern celltype lefttail;
void lefttailroot(rootops op);
// Announces a typeset file to the specification previewer.
void swdit(const char *file);
// Shows a paragraph in the error window.
void ewputdef(celltype def, ordtype style);
// One round of serving the previewers and the peer: 1 when one of them
// ended the session.  (Their requests are not served yet: nothing is ever
// ready.)
int service();
// The checking loop over the root document; TRUE when its end paragraph
// came, with flawed set from it.
Boolean checkingloop(Boolean &flawed);

}  // namespace tarno
