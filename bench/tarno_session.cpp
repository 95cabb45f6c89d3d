// The main program on generated specifications of 500, 1,000 and 2,000
// paragraphs (state machines importing the standard toolkit, checked with
// the toolkit from source), each run a fresh process timed by the clock:
// tarno -v -l, which runs the preprocessor itself, against the pipeline
// zgather | zcheck on the same input; and tarno -l in the default mode,
// which also typesets the specification through GNU troff, against
// zgather | zpage through the same troff.  The table gives each against its
// pipeline (goal at most 1.2x) and the time per doubling of the document.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ratio.h"
#include "specgen.h"

namespace {

const int SIZES[] = {500, 1000, 2000};
const std::string root = BENCH_ROOT;
const std::string work = std::string(getenv("TMP") != nullptr ? getenv("TMP") : "/tmp") + "/bench_tarno_session";

// The directory of the document of n paragraphs, written once.
std::string document(int n) {
    std::string dir = work + "/" + std::to_string(n);
    std::string path = dir + "/spec.z";
    if (access(path.c_str(), R_OK) != 0) {
        mkdir(work.c_str(), 0755);
        mkdir(dir.c_str(), 0755);
        mkdir((dir + "/tmp").c_str(), 0755);
        std::ofstream(path) << specgen::specification(n);
    }
    return dir;
}

// Runs the stages as a pipeline (each stage's output the next one's input,
// the last one's and every standard error to /dev/null) in dir, with the
// session's environment; its wall time in seconds, -1 when a stage fails
// to run (the checkers' exit status 1 only says that the document has
// errors).
double pipeline(const std::vector<std::vector<std::string>> &stages, const std::string &dir) {
    std::vector<std::string> env = {"TARNO=" + root, "TARNOPATH=" + dir + ":" + root + "/orv/lib", "TMP=" + dir + "/tmp",
                                    "MARKUP=groff"};
    auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    for (size_t i = 0; i < stages.size(); i++) {
        int p[2] = {-1, -1};
        if (i + 1 < stages.size() && pipe2(p, O_CLOEXEC) != 0) return -1;
        int out = i + 1 < stages.size() ? p[1] : open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(in, 0);
            dup2(out, 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            if (chdir(dir.c_str()) != 0) _exit(126);
            for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
            std::vector<char *> argv;
            for (const std::string &a : stages[i]) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in);
        close(out);
        in = p[0];
        pids.push_back(pid);
    }
    bool ran = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) ran = false;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ran ? seconds : -1;
}

const std::string tarno = root + "/orv/bin/tarno", zgather = root + "/orv/bin/zgather";

void timed(benchmark::State &state, const std::vector<std::vector<std::string>> &stages) {
    std::string dir = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double seconds = pipeline(stages, dir);
        if (seconds < 0) {
            state.SkipWithError("a stage failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_tarnocheck(benchmark::State &state) { timed(state, {{tarno, "-v", "-l", "spec.z"}}); }
void BM_zcheck(benchmark::State &state) { timed(state, {{zgather, "spec"}, {ZCHECK, "spec"}}); }
void BM_tarnotypeset(benchmark::State &state) { timed(state, {{tarno, "-l", "spec.z"}}); }
void BM_zpage(benchmark::State &state) { timed(state, {{zgather, "spec"}, {ZPAGE, "-o", "z.dit", "spec"}}); }

void sizes(benchmark::internal::Benchmark *b) {
    for (int n : SIZES) b->Arg(n);
    b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_tarnocheck)->Apply(sizes);
BENCHMARK(BM_zcheck)->Apply(sizes);
BENCHMARK(BM_tarnotypeset)->Apply(sizes);
BENCHMARK(BM_zpage)->Apply(sizes);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto name = [](const char *bm, int n) {
        return std::string(bm) + "/" + std::to_string(n) + "/iterations:3/manual_time";
    };
    printf("\nGenerated specifications, each run a process:\n");
    for (int n : SIZES) {
        std::string size = std::to_string(n);
        benchratio::ratio(("tarno -v -l / zgather | zcheck, " + size).c_str(),
                          benchratio::growth(k, name("BM_tarnocheck", n), name("BM_zcheck", n)), "<= 1.2");
        benchratio::ratio(("tarno -l / zgather | zpage, " + size).c_str(),
                          benchratio::growth(k, name("BM_tarnotypeset", n), name("BM_zpage", n)), "<= 1.2");
    }
    for (int n : {1000, 2000})
        for (const char *bm : {"BM_tarnocheck", "BM_tarnotypeset"})
            benchratio::ratio((std::string(bm) + " per doubling to " + std::to_string(n)).c_str(),
                              benchratio::growth(k, name(bm, n), name(bm, n / 2)), "near 2");
    benchmark::Shutdown();
    return 0;
}
