// Allocation of small cells (natbox: 4-byte header, 4-byte body) against
// operator new of structs of the same size:
//   warm  memory reused: batches of 32768 (256 KB of cells), each followed
//         by its reclamation, timed with it: a collection with nothing live
//         for the heap, a delete of every struct for new;
//   cold  fresh memory: batches of a million, nothing reclaimed (the store
//         grows, new's structs are kept).
// The ratios printed at the end are the heap's rate over new's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cells.h"
#include "ratio.h"

namespace {

constexpr int64_t batch = 1000000;
constexpr int64_t warmbatch = 32768;

struct Small {
    uint32_t header;
    uint32_t val;
};

void noroots() {}

void startheap() {
    static bool started = false;
    if (started) return;
    started = true;
    tarno::initheapsize(1024);
    tarno::mknatbox(0);   // the first allocation initialises the store
}

void BM_HeapWarm(benchmark::State &state) {
    startheap();
    tarno::gc(noroots);
    for (auto _ : state) {
        for (uint32_t i = 0; i < warmbatch; i++) benchmark::DoNotOptimize(tarno::mknatbox(i));
        tarno::gc(noroots);
    }
    state.SetItemsProcessed(state.iterations() * warmbatch);
}

void BM_NewWarm(benchmark::State &state) {
    std::vector<Small *> kept(warmbatch);
    for (auto _ : state) {
        for (uint32_t i = 0; i < warmbatch; i++) {
            kept[i] = new Small{375, i};
            benchmark::DoNotOptimize(kept[i]);
        }
        for (Small *p : kept) delete p;
    }
    state.SetItemsProcessed(state.iterations() * warmbatch);
}

void BM_HeapCold(benchmark::State &state) {
    startheap();
    for (auto _ : state)
        for (uint32_t i = 0; i < batch; i++) benchmark::DoNotOptimize(tarno::mknatbox(i));
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_NewCold(benchmark::State &state) {
    for (auto _ : state)
        for (uint32_t i = 0; i < batch; i++) benchmark::DoNotOptimize(new Small{375, i});
    state.SetItemsProcessed(state.iterations() * batch);
}

}  // namespace

BENCHMARK(BM_HeapWarm)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewWarm)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeapCold)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewCold)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nSmall-cell allocation against new of the same size:\n");
    benchratio::ratio("warm (memory reused), medians of five", benchratio::speed(k, "BM_HeapWarm/iterations:1000/repeats:5_median", "BM_NewWarm/iterations:1000/repeats:5_median"), ">= 5x");
    benchratio::ratio("cold (fresh memory)", benchratio::speed(k, "BM_HeapCold/iterations:10", "BM_NewCold/iterations:10"));
    benchmark::Shutdown();
    return 0;
}
