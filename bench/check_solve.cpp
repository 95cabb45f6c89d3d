// Type checking one axiomatic paragraph of n components, n from 250 to
// 4,000 (each size twice the one before): declarations xi : ℙ ℕ,
// yi : ℙ ℕ and fi : ℙ (ℕ × ℕ), predicates xi = ∅ and yi = dom fi, after a
// small prelude and the generic constants ∅ and dom.  Each run checks the
// whole document in a fresh child process (the heap cannot be emptied in
// place) and times the check from the first paragraph to the end, which
// the large paragraph dominates.  The table gives the
// time per doubling of n (linear work stays near 2), and the passes of the
// phase loop and the solvers run per constraint.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "check.h"
#include "ratio.h"
#include "solve.h"
#include "types.h"
#include "registry.h"
#include "user.h"

using namespace tarno;

namespace {

const std::string LS = "\u2028", PS = "\u2029";

std::string file(const std::string &path) { return "\ue002\"" + path + "\" 0" + LS; }
std::string oper(const std::string &word, const std::string &token) { return "\ue007" + word + " " + token + LS; }
std::string zed(const std::string &text) { return "\u2500" + text + PS; }

std::string document(int n) {
    std::string t = file("/lib/prelude.z") + zed("section prelude") + oper("\u2119", "PRE") + oper("\u00d7", "I") +
                    zed("generic (\u2119 _)") + zed("generic 8 rightassoc (_ \u00d7 _)") + zed("[ \U0001d538 ]") +
                    "\u2577\u2115 : \u2119 \U0001d538" + PS;
    t += file("/s/spec.z") + zed("section spec");
    t += "\u2577\u2550 [X] \u2205 : \u2119 X" + LS + "|" + LS + "\u2205 = {x : X | false}" + PS;
    t += "\u2577\u2550 [X, Y] dom : \u2119 ((\u2119 (X \u00d7 Y)) \u00d7 (\u2119 X))" + PS;
    t += "\u2577";
    for (int i = 0; i < n; i++) {
        std::string k = std::to_string(i);
        t += (i == 0 ? "" : "; ") + std::string("x") + k + ", y" + k + " : \u2119 \u2115; f" + k +
             " : \u2119 (\u2115 \u00d7 \u2115)";
    }
    t += LS + "|" + LS;
    for (int i = 0; i < n; i++) {
        std::string k = std::to_string(i);
        t += (i == 0 ? "" : " \u2227 ") + std::string("x") + k + " = \u2205 \u2227 y" + k + " = dom f" + k;
    }
    return t + PS;
}

struct measured {
    double seconds;     // the check of the last paragraph
    double passes, calls, constraints;
    int reports;
};

// The whole document checked in a child; the figures come back through a
// pipe.
measured checkonce(int n) {
    char dir[] = "/tmp/checksolveXXXXXX";
    if (mkdtemp(dir) == nullptr) abort();
    std::string base = dir;
    FILE *spec = fopen((base + "/spec.z").c_str(), "w");
    fclose(spec);
    std::string input = base + "/input";
    FILE *in = fopen(input.c_str(), "w");
    std::string text = document(n);
    fwrite(text.data(), 1, text.size(), in);
    fclose(in);
    int fds[2];
    if (pipe(fds) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (freopen(input.c_str(), "r", stdin) == nullptr) _exit(2);
        setenv("TARNOPATH", base.c_str(), 1);
        globalroots(INIT);
        if (performspec("spec") != 1) _exit(3);
        measured m{0, 0, 0, 0, 0};
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            celltype def = cknextdef();
            unsigned k = kindof(doordefval(def));
            if (k == con::enddef) break;
            if (k == con::tcdef || k == con::reportdef) m.reports++;
        }
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        solvecounts &c = solvestatistics();
        m.passes = double(c.passes);
        m.calls = double(c.calls);
        m.constraints = double(c.constraints);
        if (write(fds[1], &m, sizeof m) != sizeof m) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    measured m{-1, 0, 0, 0, 0};
    if (read(fds[0], &m, sizeof m) != sizeof m) m.seconds = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    unlink(input.c_str());
    unlink((base + "/spec.z").c_str());
    rmdir(dir);
    return m;
}

void BM_check(benchmark::State &state) {
    measured m{};
    for (auto _ : state) {
        m = checkonce(static_cast<int>(state.range(0)));
        state.SetIterationTime(m.seconds);
    }
    state.counters["passes"] = m.passes;
    state.counters["calls/constraint"] = m.constraints > 0 ? m.calls / m.constraints : 0;
    state.counters["constraints"] = m.constraints;
    state.counters["reports"] = m.reports;
}

}  // namespace

BENCHMARK(BM_check)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char **argv) {
    setenv("TARNO", TARNO_ROOT, 0);
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto run = [](int n) { return "BM_check/" + std::to_string(n) + "/iterations:3/manual_time"; };
    printf("\nTime per doubling of the paragraph (time at 2n / time at n; linear is 2):\n");
    for (int n = 250; n < 4000; n *= 2) {
        std::string what = "check " + std::to_string(2 * n) + " / " + std::to_string(n) + " components";
        benchratio::ratio(what.c_str(), benchratio::growth(k, run(2 * n), run(n)), "<= 2.2");
    }
    printf("Phase-loop passes and solvers run per constraint, 4000 components: %.0f passes, %.2f calls\n",
           k.counter(run(4000), "passes"), k.counter(run(4000), "calls/constraint"));
    benchmark::Shutdown();
    return 0;
}
