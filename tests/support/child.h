// Running a piece of code, or a program, in a child process and collecting
// what it wrote and how it ended.  Fatal paths abort, so tests of them run
// here rather than in the test process.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Outcome {
    int exitstatus = -1;   // the exit status, or -1 when a signal ended it
    int signal = 0;        // the signal that ended it, or 0
    std::string out;       // what it wrote on standard output
    std::string err;       // what it wrote on standard error
};

// Runs fn in a forked child whose standard input is `input` and whose standard
// output and error are captured; the child exits 0 when fn returns.
Outcome inchild(const std::function<void()> &fn, const std::string &input = "");

// Runs a program with an argument vector (argv[0] included) and optional
// extra environment entries ("NAME=value"; "NAME" alone unsets NAME).
Outcome runprogram(const std::vector<std::string> &argv, const std::string &input = "",
                   const std::vector<std::string> &env = {});

// Runs a body of GoogleTest assertions in a forked child (for code that
// changes process-wide state, such as the heap, or that may end the run) and
// fails the calling test, showing the child's output, when any of them failed.
void expectinchild(const std::function<void()> &fn);

}  // namespace testsupport
