// The heap a benchmark runs on: started once per process with the roots the
// makers take their defaults from.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "cells.h"

namespace benchheap {

// TRUE the first time only, when the heap has just been started.
inline bool startheap() {
    using namespace tarno;
    static bool started = false;
    if (started) return false;
    started = true;
    nil = mknillist();   // the first allocation also initialises the store
    nil = mkdoor(nil);
    n_0 = mknatbox(0);
    documents = nil;
    return true;
}

// The benchmark's timed runs of run(copy), each followed by forget()
// outside the timing; a first run, untimed, grows the heap to what the
// text needs.
template <typename Run, typename Forget>
void eachrun(benchmark::State &state, std::string &copy, Run run, Forget forget) {
    run(copy);
    forget();
    for (auto _ : state) {
        benchmark::DoNotOptimize(run(copy));
        state.PauseTiming();
        forget();
        state.ResumeTiming();
    }
}

}  // namespace benchheap
