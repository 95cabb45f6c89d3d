// Bringing the toolkit into the heap: by checking its gathered sections
// (the prelude and the seven toolkit sections, as the preprocessor gathers them)
// as a session does without an image, and by loading the heap image kept
// from that check.  Each run is a fresh process (the heap is process-wide
// and an image loads only into an unused store), timed inside it; both
// ways must end with the same roots (the size of every root in registry
// order).  The table gives checking time as a multiple of loading time,
// each the fastest of its runs, with the page faults of the last run, and
// as a multiple of the floor of a load: the store started and the image
// file read into it, without a check.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "check.h"
#include "ratio.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;

namespace {

const std::string root = BENCH_ROOT;
const std::string work = std::string(getenv("TMP") != nullptr ? getenv("TMP") : "/tmp") + "/bench_tarno_image";

std::string readall(FILE *fp) {
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, fp)) > 0;) out.append(buffer, n);
    return out;
}

// The gathered toolkit as the session reads it on standard input.
const std::string &gathered() {
    static std::string path = [] {
        std::string p = work + "/toolkit.u";
        std::string cmd = "mkdir -p " + work + " && TARNO=" + root + " TARNOPATH=" + root +
                          "/orv/lib MARKUP=groff " + root + "/orv/bin/zgather toolkit > " + p;
        if (system(cmd.c_str()) != 0) {
            fprintf(stderr, "bench_tarno_image: cannot gather the toolkit\n");
            exit(1);
        }
        return p;
    }();
    return path;
}

struct outcome {
    double seconds = -1;
    long faults = 0;     // page faults taken meanwhile
    std::string roots;   // the size report of every root
};

long faultssofar() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt + ru.ru_majflt;
}

// Runs fn in a child with the gathered toolkit on standard input; fn's
// time and (when sizes is set) the roots' sizes afterwards come back
// through a pipe.
template <typename Fn> outcome inchild(Fn fn, bool sizes = true) {
    int p[2];
    if (pipe(p) != 0) return {};
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        if (freopen(gathered().c_str(), "r", stdin) == nullptr) _exit(2);
        setenv("TARNOPATH", (root + "/orv/lib").c_str(), 1);
        setenv("TARNO", root.c_str(), 1);
        installsessionhooks();
        long faults = faultssofar();
        auto start = std::chrono::steady_clock::now();
        if (!fn()) _exit(3);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        faults = faultssofar() - faults;
        // The size report goes to standard error: catch it in a file.
        std::string report;
        if (sizes) {
            FILE *file = tmpfile();
            fflush(stderr);
            int saved = dup(2);
            dup2(fileno(file), 2);
            globalroots(SPACEC);
            fflush(stderr);
            dup2(saved, 2);
            rewind(file);
            report = readall(file);
        }
        FILE *out = fdopen(p[1], "w");
        fprintf(out, "%.9f %ld\n%s", seconds, faults, report.c_str());
        fclose(out);
        _exit(0);
    }
    close(p[1]);
    FILE *in = fdopen(p[0], "r");
    std::string text = readall(in);
    fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome o;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return o;
    size_t nl = text.find('\n');
    char *end = nullptr;
    o.seconds = strtod(text.c_str(), &end);
    o.faults = strtol(end, nullptr, 10);
    o.roots = text.substr(nl + 1);
    return o;
}

// The session's start without an image, and the toolkit checked.
bool checktoolkit() {
    vopt = TRUE;
    setbrowsemode();
    globalroots(INIT);
    loadsessionmaps();
    if (!performspec("toolkit")) return false;
    Boolean flawed = FALSE;
    FILE *sink = fopen("/dev/null", "w");
    errtroff.outfp = sink;
    errtroff.outlp = writetofile(sink);
    errordoc = mkdoc(findword(reinterpret_cast<const zchartype *>(U"left_hand_window")), mksym("/dev/stdin"), 1);
    // The toolkit's own reports (while it has errors) are paragraphs like
    // the others: the work is the same.
    if (!checkingloop(flawed)) return false;
    // What keeping leaves of the documents.
    forgetinformals();
    return true;
}

const std::string &image() {
    static std::string path = [] {
        std::string p = work + "/toolkit.k";
        // A kept heap holds image offsets: nothing is measured after it.
        outcome o = inchild(
            [&] { return checktoolkit() && cumout(p.c_str(), 50, hp_cumoutroots, nullptr, hp_collectroots) == CUMWRITTEN; },
            false);
        if (o.seconds < 0) {
            fprintf(stderr, "bench_tarno_image: cannot keep the toolkit\n");
            exit(1);
        }
        return p;
    }();
    return path;
}

outcome checked, loaded;

template <typename Fn> void timed(benchmark::State &state, outcome &last, Fn fn) {
    for (auto _ : state) {
        last = inchild(fn);
        if (last.seconds < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    state.counters["faults"] = static_cast<double>(last.faults);
}

void BM_checksource(benchmark::State &state) { timed(state, checked, checktoolkit); }

void BM_loadimage(benchmark::State &state) {
    const std::string &path = image();
    timed(state, loaded, [&] { return cumin(path.c_str(), 50, hp_cuminroots, nullptr) == CUMREAD; });
}

// The floor of any load that reads the image into the store: the store
// started with the oracle of the image's size and the whole file read into
// it, nothing checked, relocated or grabbed.
outcome floored;
void BM_readimage(benchmark::State &state) {
    const std::string &path = image();
    for (auto _ : state) {
        floored = inchild(
            [&] {
                int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                struct stat st;
                if (fd < 0 || fstat(fd, &st) != 0) return false;
                size_t n = static_cast<size_t>(st.st_size);
                heapstore.oraclesize = imageoraclesize(static_cast<nattype>(n));
                initheap();
                char *to = heapbase + heapstore.oracle->heapstore;
                for (size_t done = 0; done < n;) {
                    ssize_t r = pread(fd, to + done, n - done, static_cast<off_t>(done));
                    if (r <= 0) return false;
                    done += static_cast<size_t>(r);
                }
                return close(fd) == 0;
            },
            false);
        if (floored.seconds < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(floored.seconds);
    }
    state.counters["faults"] = static_cast<double>(floored.faults);
}

}  // namespace

// The fastest of the runs, which a busy machine disturbs least (a run of a
// few milliseconds is often preempted on a loaded machine).
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_checksource)->Iterations(1)->Repetitions(10)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadimage)->Iterations(1)->Repetitions(30)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readimage)->Iterations(1)->Repetitions(30)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    // Gathered once here: a child that found it not yet gathered would
    // gather it again for itself.
    gathered();
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nThe toolkit (%zu bytes gathered) into the heap:\n", readall(fopen(gathered().c_str(), "r")).size());
    if (checked.roots != loaded.roots) printf("  the roots differ after checking and after loading\n");
    else printf("  the same roots after checking and after loading\n");
    benchratio::ratio("check time / load time",
                      benchratio::growth(k, "BM_checksource/iterations:1/repeats:10/manual_time_min",
                                         "BM_loadimage/iterations:1/repeats:30/manual_time_min"),
                      ">= 20");
    benchratio::ratio("check time / image file read into the store alone (the floor)",
                      benchratio::growth(k, "BM_checksource/iterations:1/repeats:10/manual_time_min",
                                         "BM_readimage/iterations:1/repeats:30/manual_time_min"));
    benchmark::Shutdown();
    return 0;
}
