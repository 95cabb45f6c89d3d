// Phrase checks: 1,000 checks of a small expression ("x + 1", of any type)
// against a small toolkit document, each through the mark-up command,
// against 1,000 starts of the mark-up command alone on a phrase file (the
// same stand-in command, which gives its input back, with the same
// arguments and pipe).  The ratio is the time per check over the time per
// start: what the checker adds to the process start (clearing the symbol
// table, reinstalling the templates, parsing and checking) should stay
// small beside it (goal at most 1.5x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "benchheap.h"
#include "check.h"
#include "registry.h"
#include "user.h"
#include "ratio.h"
#include "types.h"
#include "zlib.h"

extern char **environ;

using namespace tarno;

namespace {

const std::string LS = "\u2028", PS = "\u2029";

std::string document() {
    std::string t = "\ue002\"/lib/prelude.z\" 0" + LS + "\u2500section prelude" + PS + "\ue007\u2119 PRE" + LS +
                    "\ue007\u00d7 I" + LS + "\ue007+ I" + LS + "\u2500generic (\u2119 _)" + PS +
                    "\u2500generic 8 rightassoc (_ \u00d7 _)" + PS + "\u2500function 30 leftassoc (_ + _)" + PS +
                    "\u2500[ \U0001d538 ]" + PS + "\u2577\u2115 : \u2119 \U0001d538" + PS +
                    "\u2577_ + _ : \u2119 ((\U0001d538 \u00d7 \U0001d538) \u00d7 \U0001d538)" + PS;
    t += "\ue002\"/s/spec.z\" 0" + LS + "\u2500section spec" + PS + "\u2577\u2550 [X] \u2205 : \u2119 X" + PS +
         "\u2500[ A ]" + PS + "\u2577x : \u2115; s : \u2119 A" + PS;
    return t;
}

namespace fs = std::filesystem;

// An installation root of the benchmark's own: the stand-in mark-up
// command, the build's data linked in.
struct scratch {
    fs::path root;
    std::string command, phrase;
    scratch() {
        root = fs::temp_directory_path() / ("phrasebench" + std::to_string(getpid()));
        fs::create_directories(root / "orv/bin");
        fs::create_directory_symlink(fs::path(BENCH_ROOT) / "orv/lib", root / "orv/lib");
        command = (root / "orv/bin/markup").string();
        std::ofstream(command) << "#!/bin/sh\nexec cat \"$3\"\n";
        fs::permissions(command, fs::perms::owner_all);
        phrase = (root / "phrase").string();
        std::ofstream(phrase) << "x + 1";
        setenv("TARNO", root.c_str(), 1);
        setenv("TMP", root.c_str(), 1);
    }
    ~scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

scratch &place() {
    static scratch s;
    return s;
}

celltype spec() { return finddoc(reinterpret_cast<const zchartype *>(U"spec")); }

void start() {
    place();
    if (!benchheap::startheap()) return;
    globalroots(INIT);
    installschemalookup();
    encoding = UTF8;
    static std::string text = document();
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    pushlexstate("bench", fp, tok::DOCSTART);
    initst();
    docstkpush(bottom, bottom);
    while (kindof(doordefval(cknextdef())) != con::enddef) {
    }
    poplexstate();
}

void BM_phrase(benchmark::State &state) {
    start();
    for (auto _ : state) {
        celltype doc = spec();
        celltype def = cknextterm("x + 1", mkvartype(), doc_env(doc), doc, bottom);
        if (def == bottom || kindof(doordefval(def)) != con::termdef) state.SkipWithError("the phrase did not check");
        state.PauseTiming();
        if (inusepercent() > 50) gc(hp_collectroots);
        state.ResumeTiming();
    }
}

// The command started as the phrase checks start it, its output read to
// the end.
void BM_command(benchmark::State &state) {
    scratch &s = place();
    std::string mud = "/s/spec.spec.mud";
    char *argv[] = {const_cast<char *>("markup"), const_cast<char *>("-z"), mud.data(), s.phrase.data(), nullptr};
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) state.SkipWithError("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t pid;
        if (posix_spawn(&pid, s.command.c_str(), &actions, nullptr, argv, environ) != 0)
            state.SkipWithError("the command did not start");
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buffer[256];
        while (read(fds[0], buffer, sizeof buffer) > 0) {
        }
        close(fds[0]);
        int status;
        waitpid(pid, &status, 0);
    }
}

}  // namespace

BENCHMARK(BM_phrase)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_command)->Iterations(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nA phrase check against starting the mark-up command alone:\n");
    benchratio::ratio("check of \"x + 1\" / start of the command",
                      benchratio::growth(k, "BM_phrase/iterations:1000", "BM_command/iterations:1000"), "<= 1.5");
    benchmark::Shutdown();
    return 0;
}
