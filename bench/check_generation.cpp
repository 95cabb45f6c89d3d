// Constraint generation over long paragraphs: the worklist run from one
// sequent over a set extension {1, ..., n} and over a conjunction of n
// equations x = 1 ∧ ... ∧ x = n (left-nested, as the parser builds it),
// for n from 2,000 to 32,000.  Every iteration generates
// over a new copy of the syntax, annotated as the annotation leaves it
// (building the copy and collecting the last one are not timed), since
// generation binds the variables it meets.  The ratios printed are the growth per doubling of n: 2 for
// linear work, 4 for quadratic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "benchheap.h"
#include "check.h"
#include "ratio.h"
#include "zlib.h"

using namespace tarno;

namespace {

docstack level;
celltype equalsref = 0;

void start() {
    static bool started = false;
    if (started) return;
    started = true;
    initheapsize(262144);   // room for the largest paragraph and its constraints
    benchheap::startheap();
    p_symtable(INIT);
    initcoreroots();
    initkitsroots();
    level.doc = bottom;
    level.def = mkaxidef(con::omitbox, nil, nil, mktextsch(mknildecls(), mktruepred()));
    level.specdefs = nil;
    checker = &level;
}

// What survives between iterations: the start-up roots and the level's
// document (bottom, which moves like any cell) and paragraph.  A collection before each iteration keeps the store small and
// the pages it allocates from warm.
void roots() {
    p_bottom(GC);
    p_nil(GC);
    p_n_0(GC);
    p_documents(GC);
    p_symtable(GC);
    coreroots(GC);
    kitsroots(GC);
    collroot2(&level.doc);
    collroot2(&level.def);
}

celltype typed(celltype term) {
    settermtype(term, mkvartype());
    return term;
}

// Generation never looks at a number's value.
celltype number() { return typed(mknumbterm(mkunivnumb(bottom))); }

celltype ref(celltype word) { return typed(mkrefterm(mkrefname(word, nil), mknilterms())); }

// {1, ..., n}
celltype setextension(long n) {
    celltype terms = mknilterms();
    for (long i = n; i >= 1; i--) terms = mkconsterms(number(), terms);
    return mktermsequent(mkschemasig(nil), typed(mksetterm(terms)));
}

// x = 1 ∧ ... ∧ x = n; each equation is a relation applied to the pair of
// its operands.  The sequent's signature declares x as a number and the
// equality, so that every reference resolves and the equations type-check
// as they would in a document.
celltype conjunction(long n) {
    celltype x = findword(reinterpret_cast<const zchartype *>(U"x"));
    celltype xtyte = mktyte(bottom);
    settytetype(xtyte, mkgiventype(arithmosdec));
    celltype xdec = mkvardec(mklitname(x, nil), FALSEBOOLE, xtyte);
    celltype sig = mkschemasig(mkconslist(xdec, mkconslist(equalsdec, nil)));
    celltype pred = bottom;
    for (long i = 1; i <= n; i++) {
        celltype pair = typed(mktupleterm(mkconsterms(ref(x), mkconsterms(number(), mknilterms()))));
        celltype eq = mkrelpred(ref(equalsword), pair, bottom);
        pred = pred == bottom ? eq : mklogpred(mkandlog(con::andlog), pred, eq);
    }
    return mkpredsequent(sig, pred);
}

void generate(benchmark::State &state, celltype (*build)(long)) {
    start();
    long n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        gc(roots);
        celltype sequent = build(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(typecheck(sequent));
    }
    // The store generation and solving fill per node, measured once more
    // outside the timing: at the larger sizes this working set outgrows the
    // caches, which the growth per doubling shows while the work per node
    // stays the same.
    gc(roots);
    celltype sequent = build(n);
    nattype before = bytesinuse();
    benchmark::DoNotOptimize(typecheck(sequent));
    state.counters["heap bytes/node"] = static_cast<double>(bytesinuse() - before) / static_cast<double>(n);
}

void BM_SetExtension(benchmark::State &state) { generate(state, setextension); }
void BM_Conjunction(benchmark::State &state) { generate(state, conjunction); }

// The fastest of three repetitions is compared, which a busy machine
// disturbs least.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
#define SIZES                                                                                                   \
    ->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Iterations(20)->Repetitions(3)                   \
        ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)

}  // namespace

BENCHMARK(BM_SetExtension) SIZES;
BENCHMARK(BM_Conjunction) SIZES;

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto run = [](const char *name, long n) { return std::string(name) + "/" + std::to_string(n) + "/iterations:20/repeats:3_min";
    };
    printf("\nGrowth of generation per doubling of the paragraph (time at 2n / time at n; linear is 2):\n");
    for (const char *name : {"BM_SetExtension", "BM_Conjunction"})
        for (long n = 2000; n < 32000; n *= 2) {
            std::string what = std::string(name) + ", " + std::to_string(n) + " to " + std::to_string(2 * n);
            benchratio::ratio(what.c_str(), benchratio::growth(k, run(name, 2 * n), run(name, n)), "<= 2.2");
        }
    printf("\nThe store filled by generating and solving, per node (the working set of one run):\n");
    for (const char *name : {"BM_SetExtension", "BM_Conjunction"})
        for (long n = 2000; n <= 32000; n *= 2)
            printf("  %-16s %6ld nodes: %6.0f bytes per node\n", name + 3, n, k.counter(run(name, n), "heap bytes/node"));
    // One step alone also shows where the working set outgrows a cache.
    printf("\nThe same over the whole range (time at 32,000 / time at 2,000, to the power 1/4):\n");
    for (const char *name : {"BM_SetExtension", "BM_Conjunction"}) {
        double whole = benchratio::growth(k, run(name, 32000), run(name, 2000));
        std::string what = std::string(name) + ", per doubling from 2,000 to 32,000";
        benchratio::ratio(what.c_str(), whole < 0 ? whole : std::pow(whole, 0.25), "<= 2.2");
    }
    benchmark::Shutdown();
    return 0;
}
