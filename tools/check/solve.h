// The solver's own switches and counts, for the tests and the benchmark.
#pragma once

#include <cstdint>

#include "check.h"

namespace tarno {

// The epoch of the checker's state: raised by every change a waiting
// constraint could depend on (bindings, resolved declarations).  A
// constraint that said "not yet" at the current epoch is not run again.
uint64_t solveepoch();
void raisesolveepoch();

// The skip of constraints already answered at the current epoch; on unless
// a test switches it off (the results must not differ).
void setsolveskip(bool on);

// Counts since the last reset: passes of the phase loop, solvers run (or
// skipped as if run) and constraints given to solve.
struct solvecounts {
    uint64_t passes = 0;
    uint64_t calls = 0;
    uint64_t skipped = 0;
    uint64_t constraints = 0;
};
solvecounts &solvestatistics();

}  // namespace tarno
