// Test installation trees for runs of tarno with its processes: the
// build's data, a link to each installed program, and in place of some of
// them the tests' stand-ins (shell scripts, the fake troff, or the logging
// wrapper, which logs each start and runs the installed program).  And a
// run of tarno that a test can watch and signal while it runs.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "child.h"

namespace windowtest {

struct tree {
    std::string root;   // what TARNO names
    std::string log;    // the logging wrapper's log
};

// A tree in a new directory of its own.
tree maketree();
// The program's place taken by a shell script (the text after "#!/bin/sh").
void script(const tree &t, const std::string &name, const std::string &text);
// By the fake troff (as troff and roffcopy), or by the logging wrapper.
void faketroff(const tree &t);
void logged(const tree &t, const std::string &name);
// The environment that runs programs of the tree with the logging wrapper.
std::vector<std::string> treeenv(const tree &t);

// The lines of the log, and those of one program.
std::vector<std::string> loglines(const tree &t, const std::string &name = "");

// tarno from the tree, in dir (documents along TARNOPATH=dir, TMP=dir/tmp).
testsupport::Outcome tarno(const tree &t, const std::string &dir, const std::vector<std::string> &args,
                           const std::vector<std::string> &env = {});

// A tarno that runs while the test watches its standard error, a pipe that
// holds a page: a run that writes more waits until the test reads, so that
// it is still at that point of its output when the test acts on it.
struct running {
    pid_t pid;
    int err;             // its standard error
    std::string seen;    // what it has written there so far
};
running start(const tree &t, const std::string &dir, const std::vector<std::string> &args,
              const std::vector<std::string> &env = {});
// Reads its standard error until the text shows (false after ms milliseconds).
bool waitfor(running &r, const std::string &text, int ms);
// Its end: the exit status (-1 for a signal), its standard error read to the end.
int finish(running &r);

// Whether a process has ended (gone, or a zombie), waiting up to ms for it.
bool ended(pid_t pid, int ms);
// Whether a process sleeps in a wait, waiting up to ms for it.
bool asleep(pid_t pid, int ms);

// The longest any wait of these tests lasts: far more than a loaded machine
// takes, spent only by a test that fails.
constexpr int LONGWAIT = 60000;

}  // namespace windowtest
