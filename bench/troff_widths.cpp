// Widths asked of GNU troff (through the installed wrapper) for shapes of
// 2,000 and 8,000 distinct texts: the batch, which writes up to 65
// questions before it reads their answers, against asking one text at a
// time on the same troff in the same run; and the batch's growth from 2,000
// to 8,000 texts, which should stay near 4x (one walk, linear).
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "page.h"
#include "ratio.h"

using namespace tarno;

namespace {

troffconnection troff = {};
std::vector<celltype> texts;
celltype shape = 0;

// GNU troff on the two pipes of the connection, as the specification
// window runs it.
void starttroff() {
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) abort();
    if (fork() == 0) {
        dup2(in[0], 0);
        dup2(err[1], 2);
        close(1);
        close(in[1]);
        close(err[0]);
        execl(TARNO_BENCH_TROFF, "troff", "-G0", "-i", "-mrproof", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    troff.wanted = TRUE;
    troff.marks = SCREEN;
    opentroff(&troff, err[0], in[1]);
}

void start(int count) {
    static bool started = false;
    if (!started) {
        started = true;
        nil = mkdoor(mknillist());
        n_0 = mknatbox(0);
        documents = nil;
        shapesroots(INIT);
        initfmtroots();
        outputstyle = con::setstyle;
        signal(SIGPIPE, SIG_IGN);
        starttroff();
        zp = 10;
        strcpy(zf, "R");
    }
    texts.clear();
    listtype l = nil;
    for (int i = count; i-- > 0;) {
        celltype t = texttoshape(("text" + std::to_string(i)).c_str());
        texts.push_back(t);
        l = mkconslist(t, mkconslist(SH_BREAK1, l));
    }
    shape = mkblockshape(l);
}

// Every width forgotten, so that each round asks them all again.
void forget() {
    for (celltype t : texts) setfmtwids(textshape_fmt(t), nil);
}

void BM_Batch(benchmark::State &state) {
    start(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        prescan(&troff, shape);
        state.PauseTiming();
        forget();
        state.ResumeTiming();
    }
}

void BM_OneByOne(benchmark::State &state) {
    start(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (celltype t : texts) benchmark::DoNotOptimize(troffdialogue.width(&troff, textshape_fmt(t)));
        state.PauseTiming();
        forget();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_Batch)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneByOne)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nRatios:\n");
    benchratio::ratio("batch 8k / 2k texts", benchratio::growth(k, "BM_Batch/8000", "BM_Batch/2000"), "<= 4.4x");
    benchratio::ratio("batch against one question at a time, 2k texts (speed)",
                      benchratio::speed(k, "BM_Batch/2000", "BM_OneByOne/2000"), ">= 1x");
    closetroff(&troff);
    benchmark::Shutdown();
    return 0;
}
