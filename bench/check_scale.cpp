// Generated state-machine specifications (specgen.h) of 200 to 3,200
// paragraphs, each size twice the one before, and of 2,000 paragraphs.
// Before the runs each is converted once, after the toolkit's sections, by
// the installation's roffmark and optable into Unicode Z text; every run
// then takes the whole text from yyparsedef to its end-of-document
// paragraph, doing the token work between paragraphs that the checker will
// do.  The table gives the time per doubling (linear work stays near 2).
//
// The checking half joins when the checker runs whole paragraphs: BM_check
// will take the same text through cknextdef, counting the heap and the
// solver's passes per paragraph, and the table will set its time for 2,000
// paragraphs against BM_parse of the same text (see "checking" below).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "benchparse.h"
#include "parse.h"
#include "ratio.h"
#include "specgen.h"
#include "types.h"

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
// BM_check(n) goes here: the same text through cknextdef (the checker does
// its own token work), with the counters "heap per paragraph" and "solve
// passes per paragraph".  Its name in the table below is "BM_check/2000".

}  // namespace

BENCHMARK(BM_parse)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(2000)->Iterations(5)->Unit(
    benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto name = [](const char *bench, int n) { return std::string(bench) + "/" + std::to_string(n) + "/iterations:5"; };
    printf("\nTime per doubling of a generated specification (time at 2n / time at n; linear is 2):\n");
    for (int n = 200; n < 3200; n *= 2) {
        std::string what = "parse " + std::to_string(2 * n) + " / " + std::to_string(n) + " paragraphs";
        benchratio::ratio(what.c_str(), benchratio::growth(k, name("BM_parse", 2 * n), name("BM_parse", n)), "<= 2.2");
    }
    printf("Checking against parsing the same text, 2000 paragraphs (%zu bytes):\n", unicode(2000).size());
    benchratio::ratio("parse and check / parse alone",
                      benchratio::growth(k, name("BM_check", 2000), name("BM_parse", 2000)));
    benchmark::Shutdown();
    return 0;
}
