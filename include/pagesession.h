// What the typesetting of scripts, printed proofs, the script manager and
// the index asks of the session: the texts of command cells, the list of
// cells selectable on the graph window's script manager page, the stream
// to the graph window's relay, and the check of a script file that the
// script manager needs.  The session fills the record when it starts; until
// then (and in tests that keep them) the defaults take the texts from the
// command table and select nothing.
#pragma once

#include <cstdio>
#include <string>

#include "page.h"

namespace tarno {

struct pagesessiontype {
    // The menu text of a command cell.
    std::string (*cmdname)(celltype cmd);
    // The label of a command cell in a proof: the menu text, "%s success
    // %d" for a tactic's success, "resume %s" for a resumed tactic.
    std::string (*cmdlabel)(celltype cmd);
    // Empties the graph window's list of selectable cells before a script
    // manager page; appends one cell to it.
    void (*ptmanageinit)();
    void (*ptmanage)(celltype cell);
    // Parses and checks the tactic file at path for the document: a door
    // onto a tacdef when it is sound, any other cell (a report, or bottom
    // when it could not be read) when not.
    celltype (*tacticfile)(const char *path, celltype doc);
};
extern pagesessiontype pagesession;

// The defaults of the record.
std::string tablecmdname(celltype cmd);
std::string tablecmdlabel(celltype cmd);

// The stream to the graph window's relay: the name of each newly written
// graph window file goes on it, one a line (null: no relay).
extern FILE *pacecatoutfp;

// The graph window's ring of typeset files: dwnewtmpfile advances it to
// its next file, emptied; dwtmpfile names the file now current.
void dwnewtmpfile();
const char *dwtmpfile();
// The file-switch line: tells the relay to show the current file next.  A
// relay that has gone gets nothing more (pacecatoutfp is closed).
void dwshowfile();
// Removes every file of the ring that was made.
void dwrmtmpfiles();

// ---------------------------------------------------------------- printed proofs and the manager
// The printed proof of a goal at a point size (a positive integral size:
// another is refused with a message and nothing is written); the script
// manager page.  Both go into the graph window on troff and are announced
// to the relay.
Boolean putproof(troffconnection *troff, celltype def, long size);
void putmanage(troffconnection *troff);
// TRUE when the tactic holds a skip anywhere.
Boolean astac(celltype tac);

// ---------------------------------------------------------------- scripts and code
// The lines after "-- Script %s" of a proof script file, and after
// "-- Code %s" of a derived code file, for the goal def.
void putscript(troffconnection *troff, celltype def);
void putcode(troffconnection *troff, celltype def);
// The steps of a goal's proof; the derived code of a refined goal.
listtype ppscript(celltype def);
celltype ppcode(celltype def);
// A copy (freed with myfree) with a backslash before each double quote,
// backslash and newline, so that it reads back as a quoted string of the
// tactic language.
char *escapestrs(const char *text);

// ---------------------------------------------------------------- tactics
// Precedence, associativity and fixity of a tactic.
prectype tacprec(celltype tac);
assoctype tacassoc(celltype tac);
fixitytype tacfixity(celltype tac);
// The shapes of an argument form, a binding, a binding list, a match
// pattern and a pattern list (each a block).
celltype pptaf(celltype taf);
celltype pptab(celltype tab);
celltype pptabs(listtype tabs);
celltype pppat(celltype pat);
celltype pppats(listtype pats);
// res after a blank and the text in double quotes.
listtype pptacsym(const char *text, listtype res);
// The selections of a command, the last first: a blank and a symbol zed's
// text quoted, or another zed's selection number (its site less one).
listtype ppzeds(listtype zeds);
// The tactic as one line of plain text.
void puttactic(troffconnection *troff, celltype tac);

// ---------------------------------------------------------------- index and informal text
// The index of an index paragraph: its lines go to the index builder,
// whose output joins the troff input of the connection.
void putindex(troffconnection *troff, celltype def);
// The text of an informal paragraph, unchanged.
void putinformal(troffconnection *troff, celltype def);
// The index builder started by putindex (rooted): "orv/bin/specindex".
extern const char *specindexpath;

}  // namespace tarno
