// Allocation of ten million small cells (natbox: 4-byte header, 4-byte body)
// against operator new of structs of the same size, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "cells.h"

namespace {

constexpr int64_t cells = 10000000;

struct Small {
    uint32_t header;
    uint32_t val;
};

void BM_HeapNatbox(benchmark::State &state) {
    tarno::initheapsize(1024);
    uint32_t i = 0;
    for (auto _ : state) {
        tarno::celltype x = tarno::mknatbox(i++);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewStruct(benchmark::State &state) {
    uint32_t i = 0;
    for (auto _ : state) {
        Small *s = new Small{375, i++};   // kept, as heap cells are until a collection
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_HeapNatbox)->Iterations(cells)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NewStruct)->Iterations(cells)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
