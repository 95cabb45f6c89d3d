// The heap's bulk operations on a graph of a few megabytes of live cells:
// collection throughput (MB of live data per second), binary stream writing
// and reading, and loading a heap image against rebuilding the same cells
// with makers.  Built twice, for the non-flipping and the flipping mode.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "cells.h"

using namespace tarno;

namespace {

constexpr int elements = 100000;
celltype live = 0;

Boolean mode() { return FLIPPING ? TRUE : FALSE; }

void roots() {
    collroot2(&nil);
    collroot2(&n_0);
    collroot2(&live);
}
void stash() {
    rootop(STASH, &nil);
    rootop(STASH, &n_0);
    rootop(STASH, &live);
}
void grab() {
    rootop(GRAB, &nil);
    rootop(GRAB, &n_0);
    rootop(GRAB, &live);
}

celltype build() {
    celltype l = nil;
    for (int i = 0; i < elements; i++) l = mkconslist(mkpair(mknatbox(i), mksym("cell")), l);
    return l;
}

void start() {
    if (nil != 0) return;
    hp_hooks.flipping = mode;
    initheapsize(1024);
    nil = mkdoor(mknillist());
    n_0 = mknatbox(0);
    documents = nil;
    live = build();
}

nattype livebytes() { return cellssize(live, SIZEEAGER); }

// The bytes of the live graph's stream.
std::string livestream() {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    binout(f, live, BIOEAGER);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

void BM_Collect(benchmark::State &state) {
    start();
    nattype bytes = livebytes();
    for (auto _ : state) gc(roots);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_StreamWrite(benchmark::State &state) {
    start();
    // The stream's size, once; then the writing into a sink that keeps nothing.
    size_t n = livestream().size();
    FILE *sink = fopen("/dev/null", "wb");
    for (auto _ : state) binout(sink, live, BIOEAGER);
    fclose(sink);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_StreamRead(benchmark::State &state) {
    start();
    std::string bytes = livestream();
    for (auto _ : state) {
        FILE *in = fmemopen(bytes.data(), bytes.size(), "rb");
        benchmark::DoNotOptimize(binin(in));
        fclose(in);
        state.PauseTiming();
        gc(roots);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Times fn in a fresh child process (a heap image loads only into an unused
// store) and returns the seconds it took there.
template <typename Fn>
double inchild(Fn fn) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto t0 = std::chrono::steady_clock::now();
        fn();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (write(fds[1], &s, sizeof s) != sizeof s) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double s = 0;
    if (read(fds[0], &s, sizeof s) != sizeof s) s = 0;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return s;
}

std::string imagepath() {
    const char *tmp = getenv("TMP");
    return std::string(tmp ? tmp : "/tmp") + "/bench_heap_" + std::to_string(getpid()) + ".k";
}

void BM_ImageLoad(benchmark::State &state) {
    std::string path = imagepath();
    inchild([&] {
        start();
        cumout(path.c_str(), 50, stash, nullptr, roots);
    });
    for (auto _ : state) state.SetIterationTime(inchild([&] {
        hp_hooks.flipping = mode;
        cumin(path.c_str(), 50, grab, nullptr);
    }));
    unlink(path.c_str());
}

void BM_Rebuild(benchmark::State &state) {
    start();
    for (auto _ : state) state.SetIterationTime(inchild([] { live = build(); }));
}

}  // namespace

BENCHMARK(BM_Collect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
