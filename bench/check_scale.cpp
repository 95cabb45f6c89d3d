// Generated state-machine specifications (specgen.h) of 200 to 3,200
// paragraphs, each size twice the one before, and of 2,000 paragraphs.
// Before the runs each is converted once, after the toolkit's sections, by
// the installation's roffmark and optable into Unicode Z text.  BM_parse
// takes the whole text from yyparsedef to its end-of-document paragraph,
// doing the token work between paragraphs that the checker does; BM_check
// takes the same text through cknextdef to the end paragraph, each run in
// a child of its own (the heap cannot be emptied in place), starting with
// the heap of a new process and collecting between paragraphs as the
// checker does.  The tables give the time per doubling (linear work stays
// near 2), the heap in use and the solver's passes per paragraph, the time
// the collections took, and the time of checking 2,000 paragraphs against
// parsing them alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "benchparse.h"
#include "check.h"
#include "parse.h"
#include "ratio.h"
#include "solve.h"
#include "specgen.h"
#include "types.h"
#include "registry.h"
#include "user.h"

using namespace tarno;

extern char **environ;

namespace {

const char *const kit[] = {"prelude",          "set_toolkit",      "relation_toolkit", "function_toolkit",
                           "number_toolkit",   "sequence_toolkit", "standard_toolkit"};

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs an installed program with stdin and stdout redirected to files;
// true when it ends with status 0.
bool run(const std::string &program, const std::vector<std::string> &args, const std::string &in,
         const std::string &out) {
    std::vector<std::string> env = {std::string("TARNO=") + BENCH_ROOT};
    for (char **e = environ; *e != nullptr; e++)
        if (std::string(*e).rfind("TARNO=", 0) != 0) env.push_back(*e);
    std::vector<char *> argv, envp;
    std::string path = std::string(BENCH_ROOT) + "/orv/bin/" + program;
    argv.push_back(path.data());
    std::vector<std::string> rest = args;
    for (std::string &a : rest) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    int status = -1;
    bool ok = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0 &&
              waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

// The Unicode text of the toolkit and a specification of that many
// paragraphs, made once per size; empty when a conversion failed.
const std::string &unicode(int paragraphs) {
    static std::map<int, std::string> made;
    auto it = made.find(paragraphs);
    if (it != made.end()) return it->second;
    const char *tmp = getenv("TMP");
    std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/benchspecXXXXXX";
    std::string &text = made[paragraphs];
    if (mkdtemp(dir.data()) == nullptr) return text;
    std::string marked = dir + "/spec.z", converted = dir + "/spec.u", listed = dir + "/spec.o";
    {
        std::ofstream out(marked, std::ios::binary);
        for (const char *s : kit) out << slurp(std::string(BENCH_ROOT) + "/orv/lib/" + s + ".z");
        out << specgen::specification(paragraphs);
    }
    if (run("roffmark", {}, marked, converted) && run("optable", {converted}, "/dev/null", listed)) text = slurp(listed);
    for (const std::string &f : {marked, converted, listed}) unlink(f.c_str());
    rmdir(dir.c_str());
    return text;
}

struct counts {
    size_t paragraphs = 0, reports = 0;
};

// The whole text through the parse driver, with the token work between
// paragraphs.
counts parsewhole(std::string &copy) {
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    pushlexstate("spec", fp, tok::DOCSTART);
    initst();
    counts c;
    for (;;) {
        celltype def = yyparsedef();
        unsigned k = kindof(doordefval(def));
        if (k == con::enddocdef) break;
        c.paragraphs++;
        if (k == con::yydef) c.reports++;
        yytokenwork(def);
    }
    poplexstate();   // the driver closed the stream
    return c;
}

void forget() {
    yyforgetsections();
    yyclearfixs();
    parsedefroots(INIT);
    gc(benchparse::roots);
}

void BM_parse(benchmark::State &state) {
    benchparse::start();
    std::string copy = unicode(static_cast<int>(state.range(0)));
    if (copy.empty()) {
        state.SkipWithError("the conversion by roffmark and optable failed");
        return;
    }
    counts c = parsewhole(copy);   // grows the heap to what the text needs
    forget();
    for (auto _ : state) {
        std::string text = copy;
        benchmark::DoNotOptimize(c = parsewhole(text));
        state.PauseTiming();
        forget();
        state.ResumeTiming();
    }
    state.counters["delivered"] = static_cast<double>(c.paragraphs);
    state.counters["syntax reports"] = static_cast<double>(c.reports);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size()));
}

// ---------------------------------------------------------------- checking

struct checkfigures {
    double seconds = -1, gcseconds = 0;
    double collections = 0, paragraphs = 0, reports = 0, heap = 0, passes = 0;
};

std::chrono::steady_clock::time_point gcstart;
checkfigures *current = nullptr;

// The whole text through cknextdef in a child; the figures come back
// through a pipe.
checkfigures checkonce(const std::string &text) {
    int fds[2];
    if (pipe(fds) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        static checkfigures f;
        current = &f;
        hp_hooks.gcbegin = [](nattype) { gcstart = std::chrono::steady_clock::now(); };
        hp_hooks.gcend = [](nattype) {
            current->collections++;
            current->gcseconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - gcstart).count();
        };
        std::string copy = text;
        auto start = std::chrono::steady_clock::now();
        globalroots(INIT);
        installschemalookup();
        encoding = UTF8;
        FILE *fp = fmemopen(copy.data(), copy.size(), "r");
        pushlexstate("spec", fp, tok::DOCSTART);
        initst();
        docstkpush(bottom, bottom);
        for (;;) {
            unsigned k = kindof(doordefval(cknextdef()));
            if (k == con::enddef) break;
            if (k == con::tcdef || k == con::reportdef) f.reports++;
        }
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (listtype d = documents; d != nil; d = conslist_tail(d)) f.paragraphs += length(doc_defs(conslist_head(d)));
        f.heap = static_cast<double>(bytesinuse());
        f.passes = static_cast<double>(solvestatistics().passes);
        if (write(fds[1], &f, sizeof f) != sizeof f) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    checkfigures f;
    if (read(fds[0], &f, sizeof f) != sizeof f) f.seconds = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return f;
}

void BM_check(benchmark::State &state) {
    const std::string &text = unicode(static_cast<int>(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("the conversion by roffmark and optable failed");
        return;
    }
    checkfigures f;
    for (auto _ : state) {
        f = checkonce(text);
        if (f.seconds < 0) {
            state.SkipWithError("the check failed");
            return;
        }
        state.SetIterationTime(f.seconds);
    }
    state.counters["paragraphs"] = f.paragraphs;
    state.counters["reports"] = f.reports;
    state.counters["heap/paragraph"] = f.heap / f.paragraphs;
    state.counters["passes/paragraph"] = f.passes / f.paragraphs;
    state.counters["collections"] = f.collections;
    state.counters["gc share"] = f.gcseconds / f.seconds;
}

}  // namespace

#define SIZES ->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(2000)
// The checks first: each forks from a process whose heap is not yet made.
BENCHMARK(BM_check) SIZES->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse) SIZES->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    setenv("TARNO", BENCH_ROOT, 0);
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto name = [](const char *bench, int n) {
        return std::string(bench) + "/" + std::to_string(n) +
               (std::string(bench) == "BM_check" ? "/iterations:1/manual_time" : "/iterations:5");
    };
    for (const char *bench : {"BM_parse", "BM_check"}) {
        printf("\nTime per doubling of a generated specification, %s (time at 2n / time at n; linear is 2):\n",
               bench + 3);
        for (int n = 200; n < 3200; n *= 2) {
            std::string what = std::string(bench + 3) + " " + std::to_string(2 * n) + " / " + std::to_string(n) + " paragraphs";
            benchratio::ratio(what.c_str(), benchratio::growth(k, name(bench, 2 * n), name(bench, n)), "<= 2.2");
        }
    }
    printf("\nPer paragraph (checked paragraphs of the toolkit and the specification):\n");
    for (int n = 200; n <= 3200; n *= 2) {
        std::string run = name("BM_check", n);
        printf("  %5d: %6.0f paragraphs, %7.0f heap bytes, %5.2f solve passes, %3.0f collections taking %4.1f%% of the time\n", n,
               k.counter(run, "paragraphs"), k.counter(run, "heap/paragraph"), k.counter(run, "passes/paragraph"),
               k.counter(run, "collections"), 100 * k.counter(run, "gc share"));
    }
    printf("\nChecking against parsing the same text, 2000 paragraphs (%zu bytes), check %.0f ms:\n", unicode(2000).size(),
           1000 * k.seconds(name("BM_check", 2000)));
    benchratio::ratio("parse and check / parse alone", benchratio::growth(k, name("BM_check", 2000), name("BM_parse", 2000)));
    benchmark::Shutdown();
    return 0;
}
