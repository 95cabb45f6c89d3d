// Generated specifications of 1,000, 2,000, 4,000 and 8,000 paragraphs
// (given sets, free types, schemas with many components and long chains
// of conjunctions and disjunctions, axiomatic boxes, conjectures), checked
// once before the runs, then typeset the way zpage does: every paragraph
// through GNU troff (the installation's wrapper as roffcopy, which keeps a
// copy of its input, and the macro set of the specification window), and
// laid out in the plain style for comparison.  The table gives the time
// per doubling (linear work stays near 2), the width questions troff was
// asked per distinct text (each asked once: 1), and the troff run against
// the plain layout of the same paragraphs.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "registry.h"
#include "user.h"
#include "page.h"
#include "ratio.h"
#include "types.h"
#include "ucs.h"
#include "zlib.h"

using namespace tarno;

namespace {

const int SIZES[] = {1000, 2000, 4000, 8000};

#define NL "\u2028"
#define END "\u2029"

// A section of n paragraphs, after the prelude.
std::string section(int n) {
    std::string name = "spec" + std::to_string(n), out = "\u2500section " + name + " parents prelude" END;
    for (int i = 0; i < n - 1; i++) {
        std::string t = "T" + std::to_string(i), s = std::to_string(i);
        switch (i % 5) {
        case 0: out += "\u2500[" + t + "]" END; break;
        case 1: out += "\u2500F" + s + " ::= a" + s + " | b" + s + " | c" + s + " \u27eaT" + std::to_string(i - 1) + "\u27eb" END; break;
        case 2: {
            std::string decls, conj, disj;
            for (int j = 0; j < 12; j++) {
                std::string x = "x" + std::to_string(j);
                decls += (j ? "; " : "") + x + " : \u2119 T" + std::to_string(i - 2);
                conj += (j ? " \u2227 " : "") + x + " = " + x;
                disj += (j ? " \u2228 " : "") + x + " \u2286 " + x;
            }
            out += "\u250cS" + s + " " + decls + NL "|" NL + conj + NL + disj + END;
            break;
        }
        case 3: out += "\u2577f" + s + " : T" + std::to_string(i - 3) + NL "|" NL "f" + s + " = f" + s + END; break;
        default: out += "\ue01fThm" + name + "_" + s + " \u22a2? " + s + " \u2208 \u2115" END; break;
        }
    }
    return "\ue002\"" + name + ".z\" 0" NL + out;
}

const std::string PRELUDE = "\ue002\"/lib/prelude.z\" 0" NL "\u2500section prelude" END "\ue007\u2119 PRE" NL
                            "\u2500generic (\u2119 _)" END "\u2500[ \U0001d538 ]" END "\u2577\u2115 : \u2119 \U0001d538" END
                            "\u2500relation (_ \u2286 _)" END "\u2577\u2550[X] _ \u2286 _ : \u2119 (\u2119 X \u00d7 \u2119 X)" END;

std::string scratch;
std::map<int, std::vector<celltype>> paragraphs;

// Checks every size in one run, as zpage checks a document.
bool checkall() {
    char templ[] = "/tmp/pagegroffXXXXXX";
    if (mkdtemp(templ) == nullptr) return false;
    scratch = templ;
    std::string text = PRELUDE;
    for (int n : SIZES) text += section(n);
    std::ofstream(scratch + "/bench.z") << "";
    std::ofstream(scratch + "/text") << text;
    setenv("TARNO", BENCH_ROOT, 1);
    setenv("TARNOPATH", scratch.c_str(), 1);
    if (freopen((scratch + "/text").c_str(), "r", stdin) == nullptr) return false;
    initheapsize(256 * 1024);
    globalroots(INIT);
    installpagehooks();
    troffmapping = cachemap("orv/lib/uniroff", " ", "\n", unknowntroff);
    troffmarkupmapping = cachemap("orv/lib/uniroffmarkup", " ", "\n", unknownmarkup);
    if (performspec("bench") != 1) return false;
    int reports = 0;
    for (;;) {
        celltype def = cknextdef();
        unsigned kind = kindof(doordefval(def));
        if (kind == con::enddef) break;
        if (kind != con::informaldef) reports++;
    }
    for (int n : SIZES) {
        celltype doc = finddoc(str2zchars(("spec" + std::to_string(n)).c_str()));
        for (celltype l = doc == bottom ? nil : doc_defs(doc); l != nil; l = conslist_tail(l))
            if (kindof(doordefval(conslist_head(l))) != con::informaldef) paragraphs[n].push_back(conslist_head(l));
    }
    if (reports != 0) fprintf(stderr, "page_groff: %d reports on the generated text\n", reports);
    return true;
}

// The width questions in a copy of troff's input, and the distinct ones.
std::pair<size_t, size_t> questions(const std::string &dir) {
    size_t asked = 0;
    std::set<std::string> distinct;
    DIR *d = opendir(dir.c_str());
    for (dirent *e; d != nullptr && (e = readdir(d)) != nullptr;) {
        if (std::string(e->d_name).rfind("roffcopy.", 0) != 0) continue;
        std::ifstream in(dir + "/" + e->d_name);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("'nr Zw \\w`", 0) == 0) {
                asked++;
                distinct.insert(line);
            }
    }
    if (d != nullptr) closedir(d);
    return {asked, distinct.size()};
}

// GNU troff on the two pipes of a connection, as roffcopy with its copy in dir.
pid_t starttroff(troffconnection *c, const std::string &dir) {
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("TMP", dir.c_str(), 1);
        int out = open("/dev/null", O_WRONLY);
        dup2(in[0], 0);
        dup2(out, 1);
        dup2(err[1], 2);
        close(in[1]);
        close(err[0]);
        std::string path = std::string(BENCH_ROOT) + "/orv/bin/roffcopy";
        execl(path.c_str(), "roffcopy", "-G0", "-i", "-mrproof", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    c->wanted = TRUE;
    c->marks = SCREEN;
    opentroff(c, err[0], in[1]);
    return pid;
}

int runs = 0;

void BM_Groff(benchmark::State &state) {
    const std::vector<celltype> &defs = paragraphs[static_cast<int>(state.range(0))];
    std::pair<size_t, size_t> q = {0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        // A new troff and a new format table: every width is asked again.
        std::string dir = scratch + "/run" + std::to_string(runs++);
        mkdir(dir.c_str(), 0700);
        initfmtroots();
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, dir);
        troffdevice = &troffdialogue;
        state.ResumeTiming();
        for (celltype def : defs) putdef(&troff, def, con::setstyle);
        writeln(troff.outlp, "\\c");
        gettextwidth(&troff, "x");
        closetroff(&troff);
        int status = 0;
        waitpid(pid, &status, 0);
        state.PauseTiming();
        q = questions(dir);
        state.ResumeTiming();
    }
    state.counters["questions"] = static_cast<double>(q.first);
    state.counters["distinct"] = static_cast<double>(q.second);
}

void BM_Plain(benchmark::State &state) {
    const std::vector<celltype> &defs = paragraphs[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        troffconnection out = {nullptr, nullptr, FALSE, writetostr(), NONE};
        for (celltype def : defs) putdef(&out, def, con::asciistyle);
        benchmark::DoNotOptimize(out.outlp->u.s.str);
        endwritetostr(out.outlp);
    }
}

}  // namespace

BENCHMARK(BM_Groff)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A run's name as the table finds it.
std::string groff(int n) { return "BM_Groff/" + std::to_string(n) + "/iterations:1"; }
std::string plain(int n) { return "BM_Plain/" + std::to_string(n) + "/iterations:3"; }

int main(int argc, char **argv) {
    signal(SIGPIPE, SIG_IGN);
    if (!checkall()) {
        fprintf(stderr, "page_groff: the generated specification could not be checked\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nRatios (%zu, %zu, %zu and %zu paragraphs):\n", paragraphs[1000].size(), paragraphs[2000].size(),
           paragraphs[4000].size(), paragraphs[8000].size());
    for (int n : {2000, 4000, 8000}) {
        std::string what = "troff " + std::to_string(n) + " / " + std::to_string(n / 2) + " paragraphs";
        benchratio::ratio(what.c_str(),
                          benchratio::growth(k, groff(n), groff(n / 2)),
                          "<= 2.2x");
    }
    for (int n : SIZES) {
        std::string run = groff(n);
        double asked = k.counter(run, "questions"), distinct = k.counter(run, "distinct");
        std::string what = "width questions per distinct text, " + std::to_string(n) + " paragraphs";
        benchratio::ratio(what.c_str(), asked < 0 || distinct <= 0 ? -1 : asked / distinct, "1.0x");
    }
    for (int n : SIZES) {
        std::string what = "troff against the plain style, " + std::to_string(n) + " paragraphs";
        benchratio::ratio(what.c_str(),
                          benchratio::growth(k, groff(n), plain(n)));
    }
    benchmark::Shutdown();
    return 0;
}
