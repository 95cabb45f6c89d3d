// Running code that is expected to end the run through eject: in a child,
// without a core dump, and with the program named "t", so that the line it
// reports can be compared as text.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>

#include "child.h"
#include "eject.h"

namespace testsupport {

// No core files from the aborts that follow, in this process and the
// children it starts.
inline void nocoredump() {
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

inline Outcome ejectinchild(const std::function<void()> &fn) {
    return inchild([&] {
        nocoredump();
        tarno::programname = "t";
        fn();
    });
}

// The first line of what a run wrote, newline included.
inline std::string firstline(const std::string &text) { return text.substr(0, text.find('\n') + 1); }

// The line eject writes for reason in a child run by ejectinchild.
inline std::string ejected(const std::string &reason) { return "t: " + reason + ".  Ejecting...\n"; }

}  // namespace testsupport
