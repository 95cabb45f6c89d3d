// The heap's bulk operations on graphs of live small cells (44 bytes an
// element: a list cell, a pair, a natbox and a SYM): collection against
// memcpy of the same bytes, the fastest collection against the fastest
// copy, copying the live data in every iteration (in the non-flipping mode
// each iteration builds the graph afresh in the nursery, untimed, since the
// oracle is never collected); binary stream writing and reading; loading a
// heap image against rebuilding the same cells with makers, and the reading
// of the image file alone against the same (the floor of any load); and a
// document's collections between its paragraphs, by the growth per doubling
// of the document.  Built twice, for the non-flipping and the flipping
// mode; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cells.h"
#include "ratio.h"

using namespace tarno;

namespace {

int elements = 100000;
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

// The live graph of state.range(0) elements, collected once; its bytes.
nattype livegraph(const benchmark::State &state) {
    start();
    elements = static_cast<int>(state.range(0));
    live = build();
    gc(roots);
    return livebytes();
}

// The graph of the other benchmarks again, once a sized run is done.
void restoregraph(benchmark::State &state, nattype bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    elements = 100000;
    live = build();
}

// Collection of graphs of 100000 and 1000000 elements (4.4 and 44 MB).
void BM_Collect(benchmark::State &state) {
    nattype bytes = livegraph(state);
    // In the flipping mode, collections until both spaces have held the
    // graph at the size the store settles at: the growth of the store and
    // the first touch of its fresh memory are not the collection's work.
    if (FLIPPING)
        for (int i = 0; i < 3; i++) gc(roots);
    double best = 1e30;
    for (auto _ : state) {
        if (!FLIPPING) {
            state.PauseTiming();
            live = build();
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        gc(roots);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["live_MB"] = bytes / 1e6;
    state.counters["fastest_s"] = best;
    restoregraph(state, bytes);
}

// The baseline: memcpy of as many bytes as the collection copies.
void BM_Memcpy(benchmark::State &state) {
    nattype bytes = livegraph(state);
    std::vector<char> a(bytes, 1), b(bytes, 0);
    double best = 1e30;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["fastest_s"] = best;
    restoregraph(state, bytes);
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

// The floor of a load: the image file read whole into fresh memory (asked
// for in large pages, as the store's is), without a check or a relocation.
void BM_ImageRead(benchmark::State &state) {
    std::string path = imagepath();
    inchild([&] {
        start();
        cumout(path.c_str(), 50, stash, nullptr, roots);
    });
    for (auto _ : state) state.SetIterationTime(inchild([&] {
        int fd = open(path.c_str(), O_RDONLY);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) _exit(1);
        size_t n = static_cast<size_t>(st.st_size), huge = size_t(2) << 20;
        char *m = static_cast<char *>(mmap(nullptr, n + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        char *at = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(m) + huge - 1) & ~uintptr_t(huge - 1));
        madvise(at, n, MADV_HUGEPAGE);
        for (size_t done = 0; done < n;) {
            ssize_t r = pread(fd, at + done, n - done, static_cast<off_t>(done));
            if (r <= 0) _exit(1);
            done += static_cast<size_t>(r);
        }
        benchmark::DoNotOptimize(at[n / 2]);
        close(fd);
    }));
    unlink(path.c_str());
}

// A document being checked, from the main program's 1 MB start: paragraphs
// that each keep 20 list cells (400 bytes) for good and make three times as
// much garbage, with a collection between paragraphs whenever the space is
// more than 75% in use.  Each run in a fresh process, on a store nothing has
// used.  Linear work doubles with the paragraphs; in the non-flipping mode
// every collection scans the whole oracle, so this is what the growth policy
// keeps linear.
void BM_Document(benchmark::State &state) {
    const int paragraphs = static_cast<int>(state.range(0));
    for (auto _ : state) state.SetIterationTime(inchild([&] {
        if (nil != 0) _exit(1);   // the store is in use already
        hp_hooks.flipping = mode;
        initheapsize(1024);
        nil = mkdoor(mknillist());
        n_0 = mknatbox(0);
        live = nil;
        for (int p = 0; p < paragraphs; p++) {
            for (int i = 0; i < 20; i++) live = mkconslist(mknatbox(i), live);
            for (int i = 0; i < 60; i++) mkpair(mknatbox(i), bottom);
            if (inusepercent() > 75) gc(roots);
        }
    }));
}

// The same cells made by the makers, in a fresh process as the load is: the
// store started and the graph built.
void BM_Rebuild(benchmark::State &state) {
    for (auto _ : state) state.SetIterationTime(inchild([] { start(); }));
}

// The fastest of the runs of each size, which a busy machine disturbs least.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

// The document runs come first, in children of a process whose store is
// still unused; then the image and stream runs: in the non-flipping mode every
// collection run leaves its copies in the oracle, which is never collected,
// and an image keeps the whole oracle.
BENCHMARK(BM_Document)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(64000)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageLoad)->UseManualTime()->Iterations(1)->Repetitions(10)->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageRead)->UseManualTime()->Iterations(1)->Repetitions(10)->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild)->UseManualTime()->Iterations(1)->Repetitions(10)->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond);
// The collections of one size, each timed alone (in the non-flipping mode
// each leaves its copy in the oracle for good, hence fewer).
constexpr int collections = FLIPPING ? 40 : 10;
const std::string iterations = std::to_string(collections);
BENCHMARK(BM_Collect)->Arg(100000)->Arg(1000000)->Iterations(collections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Arg(100000)->Arg(1000000)->Iterations(collections)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\n%s mode:\n", FLIPPING ? "Flipping" : "Non-flipping");
    for (const char *n : {"100000", "1000000"}) {
        std::string what = std::string("collection of ") + n + " elements against memcpy";
        // The fastest collection against the fastest copy: on a busy
        // machine the fastest run is the one least disturbed.
        const std::string run = std::string("BM_Collect/") + n + "/iterations:" + iterations,
                          base = std::string("BM_Memcpy/") + n + "/iterations:" + iterations;
        const double a = k.counter(run, "fastest_s"), b = k.counter(base, "fastest_s");
        benchratio::ratio(what.c_str(), a > 0 && b > 0 ? b / a : -1, FLIPPING ? ">= 0.15x" : nullptr);
    }
    auto fresh = [](const char *name) { return std::string(name) + "/iterations:1/repeats:10/manual_time_min"; };
    benchratio::ratio("image load against rebuilding with makers",
                      benchratio::speed(k, fresh("BM_ImageLoad"), fresh("BM_Rebuild")), ">= 5x");
    benchratio::ratio("image file read alone (the floor) against rebuilding",
                      benchratio::speed(k, fresh("BM_ImageRead"), fresh("BM_Rebuild")));
    for (long n = 8000; n < 64000; n *= 2) {
        std::string what = "document of " + std::to_string(n) + " to " + std::to_string(2 * n) + " paragraphs";
        auto run = [](long m) { return "BM_Document/" + std::to_string(m) + "/iterations:1/repeats:5/manual_time_min"; };
        benchratio::ratio(what.c_str(), benchratio::growth(k, run(2 * n), run(n)), "<= 2.2");
    }
    double read = k.counter("BM_StreamRead", "bytes_per_second");
    printf("  %-58s %8.1f MB/s  (wanted >= 100 MB/s)\n", "binin", read / 1e6);
    benchmark::Shutdown();
    return 0;
}
