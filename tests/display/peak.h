// The peak memory of a program run by a test.
#pragma once

#include <functional>

#include "child.h"

namespace testsupport {

// What a small program that holds no more than a few lines stays below, in
// kilobytes: about 19 MB with the sanitizers.  Reading 5 MB into memory
// whole takes it above.
constexpr long smallpeakkb = 30000;

// Calls `run`, which starts one program and waits for it, in a child process
// of its own, and returns the program's outcome with the peak resident
// memory of the program, in kilobytes, in `peakkb`.
Outcome withpeak(const std::function<Outcome()> &run, long &peakkb);

}  // namespace testsupport
