// Conversion speed of the mark-up converters on generated documents that
// carry every key they use (so no run draws a report):
// - in the process, through runmarkup from a document file to /dev/null, at
//   three sizes doubling twice (the time per doubling shows linear growth);
// - as whole programs on a file of about 5 MB, against cat on the same file,
//   output to /dev/null, the two run in turn in each round so that both see
//   the same load on the machine (medians of fifteen rounds);
// - as whole programs on documents of 5,000, 10,000 and 20,000 sections, each
//   section importing the one before and defining and using a key, with the
//   time per doubling and the peak memory per section.
// The table after the runs gives the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "markup.h"
#include "ratio.h"

using namespace tarno;

extern char **environ;

namespace {

// A paragraph of the generated document: its number stands between the two
// texts.
struct paragraphform {
    const char *before;
    const char *after;
};

// The head, then N paragraphs that take the three forms in turn.
std::string document(int paragraphs, const char *head, const paragraphform (&forms)[3]) {
    std::string d = head;
    for (int i = 0; i < paragraphs; i++) {
        const paragraphform &f = forms[i % 3];
        d += f.before + std::to_string(i) + f.after;
    }
    return d;
}

std::string latexdocument(int paragraphs) {
    static const paragraphform forms[3] = {
        {"\\begin{schema}{Op",
         "}\n\\Delta State \\\\\nx?, y_1 : \\nat\n\\where\n"
         "known' = known \\cup \\{x?\\} \\\\\ny_1 \\in \\power known^2 - 1\n\\end{schema}\n"},
        {"Some informal text about paragraph ", ", with $a < b$ in it.\n\n"},
        {"\\begin{zed}\nS", " == \\{ x : \\nat | x < 10 @ x * x \\}\n\\end{zed}\n"},
    };
    return document(paragraphs,
                    "\\begin{zsection} \\SECTION prelude \\end{zsection}\n"
                    "%%Zinchar \\cup U+222A\n%%Zinchar \\in U+2208\n%%Zchar \\nat U+2115\n"
                    "%%Zprechar \\power U+2119\n%%Zchar \\Delta U+0394\n%%Zinchar \\where U+007C\n"
                    "%%Zchar \\{ U+007B\n%%Zchar \\} U+007D\n"
                    "\\begin{zsection} \\SECTION spec \\parents prelude \\end{zsection}\n",
                    forms);
}

std::string troffdocument(int paragraphs) {
    static const paragraphform forms[3] = {
        {".ZS Op", "\nDELTAState\nx?, y^1: nat\n.ZM\n"
                   "known' = known cup {x?}\ny^1 mem power known \\(mu 2 - 1\n.ZE\n"},
        {"Some informal text about paragraph ", ", with a < b in it.\n.PP\n"},
        {".ZH\nS", " == { x: nat | x < 10 @ x * x }\n.ZE\n"},
    };
    return document(paragraphs,
                    ".ZH\nsection prelude\n.ZE\n.Zo cup U+222A\n.Zo mem U+2208\n.Zo nat U+2115\n"
                    ".Zo power U+2119\n.ZH\nsection spec parents prelude\n.ZE\n",
                    forms);
}

// A command or word name for a section's key: letters only.
std::string letters(int n) {
    std::string s;
    do {
        s += static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n > 0);
    return s;
}

// N sections after a prelude of a few keys: section k imports section k-1,
// defines a key of its own and uses its parent's key and a prelude key.
std::string latexsections(int sections) {
    std::string d = "\\begin{zsection} \\SECTION prelude \\end{zsection}\n"
                    "%%Zchar \\nat U+2115\n%%Zinchar \\cup U+222A\n%%Zprechar \\power U+2119\n";
    std::string parent = "prelude", parentkey = "nat";
    for (int k = 0; k < sections; k++) {
        std::string name = "s" + letters(k), key = "k" + letters(k);
        d += "\\begin{zsection} \\SECTION " + name + " \\parents " + parent + " \\end{zsection}\n";
        d += "%%Zchar \\" + key + " U+03B1\n";
        d += "\\begin{zed}\nx == \\" + parentkey + " \\cup \\power \\nat\n\\end{zed}\n";
        parent = name;
        parentkey = key;
    }
    return d;
}

std::string troffsections(int sections) {
    std::string d = ".ZH\nsection prelude\n.ZE\n.Zo nat U+2115\n.Zo cup U+222A\n.Zo power U+2119\n";
    std::string parent = "prelude", parentkey = "nat";
    for (int k = 0; k < sections; k++) {
        std::string name = "s" + letters(k), key = "k" + letters(k);
        d += ".ZH\nsection " + name + " parents " + parent + "\n.ZE\n";
        d += ".Zo " + key + " U+03B1\n";
        d += ".ZH\nx == " + parentkey + " cup power nat\n.ZE\n";
        parent = name;
        parentkey = key;
    }
    return d;
}

// The generated documents live as files in a scratch folder of the run.
std::string scratch;
std::vector<std::string> written;

std::string writedocument(const std::string &name, const std::string &text) {
    std::string path = scratch + "/" + name;
    FILE *fp = fopen(path.c_str(), "w");
    if (fp == nullptr || fwrite(text.data(), 1, text.size(), fp) != text.size()) abort();
    fclose(fp);
    written.push_back(path);
    return path;
}

const std::string &documentfile(markupkind kind, int paragraphs) {
    static std::string paths[2][8];
    static int sizes[2][8];
    for (int i = 0; i < 8; i++) {
        if (sizes[kind][i] == paragraphs) return paths[kind][i];
        if (sizes[kind][i] != 0) continue;
        sizes[kind][i] = paragraphs;
        std::string n = std::to_string(paragraphs);
        paths[kind][i] = kind == LATEXMARKUP ? writedocument("doc" + n + ".tex", latexdocument(paragraphs))
                                             : writedocument("doc" + n + ".ms", troffdocument(paragraphs));
        return paths[kind][i];
    }
    abort();
}

const std::string &sectionsfile(markupkind kind, int sections) {
    static std::string paths[2][8];
    static int sizes[2][8];
    for (int i = 0; i < 8; i++) {
        if (sizes[kind][i] == sections) return paths[kind][i];
        if (sizes[kind][i] != 0) continue;
        sizes[kind][i] = sections;
        std::string n = std::to_string(sections);
        paths[kind][i] = kind == LATEXMARKUP ? writedocument("sect" + n + ".tex", latexsections(sections))
                                             : writedocument("sect" + n + ".ms", troffsections(sections));
        return paths[kind][i];
    }
    abort();
}

long filesize(const std::string &path) {
    FILE *fp = fopen(path.c_str(), "r");
    fseek(fp, 0, SEEK_END);
    long n = ftell(fp);
    fclose(fp);
    return n;
}

// Runs a program to its end with standard output and error on /dev/null;
// its peak resident size in kilobytes, or -1 when it failed.
long spawnandwait(const std::vector<std::string> &argv) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status;
    struct rusage ru;
    if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ru.ru_maxrss;
}

// A child's peak size counts what it held before it became the program, so
// the programs are started by a small process forked before any document
// is made; it takes argument vectors on one pipe and answers on another.
int torunner = -1, fromrunner = -1;

bool readall(int fd, void *to, size_t n) {
    char *p = static_cast<char *>(to);
    while (n > 0) {
        ssize_t got = read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool writeall(int fd, const void *from, size_t n) {
    const char *p = static_cast<const char *>(from);
    while (n > 0) {
        ssize_t put = write(fd, p, n);
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

void startrunner() {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) abort();
    pid_t pid = fork();
    if (pid < 0) abort();
    if (pid == 0) {
        close(requests[1]);
        close(answers[0]);
        for (uint32_t argc; readall(requests[0], &argc, sizeof argc);) {
            std::vector<std::string> argv(argc);
            for (std::string &a : argv) {
                uint32_t len;
                if (!readall(requests[0], &len, sizeof len)) _exit(1);
                a.resize(len);
                if (!readall(requests[0], a.data(), len)) _exit(1);
            }
            long kb = spawnandwait(argv);
            if (!writeall(answers[1], &kb, sizeof kb)) _exit(1);
        }
        _exit(0);
    }
    close(requests[0]);
    close(answers[1]);
    torunner = requests[1];
    fromrunner = answers[0];
}

long runwhole(const std::vector<std::string> &argv) {
    auto argc = static_cast<uint32_t>(argv.size());
    if (!writeall(torunner, &argc, sizeof argc)) return -1;
    for (const std::string &a : argv) {
        auto len = static_cast<uint32_t>(a.size());
        if (!writeall(torunner, &len, sizeof len) || !writeall(torunner, a.data(), len)) return -1;
    }
    long kb;
    return readall(fromrunner, &kb, sizeof kb) ? kb : -1;
}

std::string program(markupkind kind) {
    return std::string(BENCH_ROOT) + "/orv/bin/" + (kind == LATEXMARKUP ? "rararor" : "roffmark");
}

// ---------------------------------------------------------------- runs

void inprocess(benchmark::State &state, markupkind kind) {
    const std::string &path = documentfile(kind, static_cast<int>(state.range(0)));
    FILE *out = fopen("/dev/null", "w");
    FILE *err = fopen("/dev/null", "w");
    for (auto _ : state)
        if (runmarkup(kind, {"bench", path}, stdin, out, err) != 0) state.SkipWithError("conversion failed");
    fclose(out);
    fclose(err);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * filesize(path)));
}

void BM_rararor(benchmark::State &state) { inprocess(state, LATEXMARKUP); }
void BM_roffmark(benchmark::State &state) { inprocess(state, TROFFMARKUP); }

constexpr int wholeparagraphs = 60000;   // about 5 MB of LaTeX, 4 MB of troff

void whole(benchmark::State &state, const std::string &prog, const std::string &path) {
    long kb = 0;
    for (auto _ : state)
        if ((kb = runwhole({prog, path})) < 0) state.SkipWithError("program failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * filesize(path)));
    state.counters["peak_kB"] = static_cast<double>(kb);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each round runs cat, then the program, on the same file; the time of the
// run is the program's, the counters the medians of both and their ratio.
void versuscat(benchmark::State &state, markupkind kind) {
    const std::string &path = documentfile(kind, wholeparagraphs);
    std::vector<double> cat, prog;
    long kb = 0;
    for (auto _ : state) {
        double t0 = seconds();
        if (runwhole({"cat", path}) < 0) state.SkipWithError("cat failed");
        double t1 = seconds();
        if ((kb = runwhole({program(kind), path})) < 0) state.SkipWithError("program failed");
        double t2 = seconds();
        cat.push_back(t1 - t0);
        prog.push_back(t2 - t1);
        state.SetIterationTime(t2 - t1);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * filesize(path)));
    state.counters["peak_kB"] = static_cast<double>(kb);
    state.counters["cat_ms"] = median(cat) * 1e3;
    state.counters["program_ms"] = median(prog) * 1e3;
    state.counters["vs_cat"] = median(cat) / median(prog);
}

void BM_versuscat_rararor(benchmark::State &state) { versuscat(state, LATEXMARKUP); }
void BM_versuscat_roffmark(benchmark::State &state) { versuscat(state, TROFFMARKUP); }

void sections(benchmark::State &state, markupkind kind) {
    whole(state, program(kind), sectionsfile(kind, static_cast<int>(state.range(0))));
}
void BM_sections_rararor(benchmark::State &state) { sections(state, LATEXMARKUP); }
void BM_sections_roffmark(benchmark::State &state) { sections(state, TROFFMARKUP); }

void table(const benchratio::keeper &k) {
    using namespace benchratio;
    printf("\nIn the process, time per doubling of the document:\n");
    for (const char *conv : {"BM_rararor", "BM_roffmark"}) {
        std::string c = conv;
        ratio((c + " 30000 / 15000 paragraphs").c_str(), growth(k, c + "/30000", c + "/15000"), "<= 2.2x");
        ratio((c + " 60000 / 30000 paragraphs").c_str(), growth(k, c + "/60000", c + "/30000"), "<= 2.2x");
    }
    printf("\nWhole programs against cat on the same file (%d paragraphs):\n", wholeparagraphs);
    const char *rounds = "/iterations:15/manual_time";
    ratio("rararor rate / cat rate, medians", k.counter(std::string("BM_versuscat_rararor") + rounds, "vs_cat"),
          ">= 0.3x");
    ratio("roffmark rate / cat rate, medians", k.counter(std::string("BM_versuscat_roffmark") + rounds, "vs_cat"),
          ">= 0.3x");
    printf("\nSections, time per doubling and peak memory:\n");
    for (const char *conv : {"BM_sections_rararor", "BM_sections_roffmark"}) {
        std::string c = conv;
        // The runs of a minimum time carry it in their names.
        auto run = [&c](int n) { return c + "/" + std::to_string(n) + "/min_time:1.000"; };
        ratio((c + " 10000 / 5000 sections").c_str(), growth(k, run(10000), run(5000)), "<= 2.2x");
        ratio((c + " 20000 / 10000 sections").c_str(), growth(k, run(20000), run(10000)), "<= 2.2x");
        for (int n : {5000, 10000, 20000}) {
            double kb = k.counter(run(n), "peak_kB");
            if (kb >= 0)
                printf("  %-58s %8.0f bytes\n", (c + " peak memory per section at " + std::to_string(n)).c_str(),
                       kb * 1024 / n);
        }
        double small = k.counter(run(5000), "peak_kB"), large = k.counter(run(20000), "peak_kB");
        // What 15,000 more sections add, the program's own start-up size aside.
        if (small >= 0 && large >= 0)
            printf("  %-58s %8.0f bytes\n", (c + " added peak memory per added section").c_str(),
                   (large - small) * 1024 / 15000);
    }
}

}  // namespace

BENCHMARK(BM_rararor)->Arg(15000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_roffmark)->Arg(15000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_versuscat_rararor)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_versuscat_roffmark)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sections_rararor)->Arg(5000)->Arg(10000)->Arg(20000)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sections_roffmark)->Arg(5000)->Arg(10000)->Arg(20000)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    char folder[] = "/tmp/benchmarkXXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    scratch = folder;
    setenv("TARNO", BENCH_ROOT, 1);   // roffmark reads its special-character table there
    startrunner();
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    table(k);
    benchmark::Shutdown();
    close(torunner);
    wait(nullptr);
    for (const std::string &path : written) unlink(path.c_str());
    rmdir(scratch.c_str());
    return 0;
}
