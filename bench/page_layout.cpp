// The layout engine on generated shapes of 25k to 200k texts (groups of
// eight texts in blocks, with blanks that may break, at a line of 79): the
// time per doubling, from medians of five runs, should stay near 2x
// (linear).  And the format table's
// lookup of 100k distinct strings against a std::unordered_map of the same
// strings, in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "page.h"
#include "ratio.h"

using namespace tarno;

namespace {

celltype shape = 0;

Boolean flip() { return TRUE; }
void roots() {
    collroot2(&nil);
    collroot2(&n_0);
    collroot2(&shape);
    shapesroots(GC);
    fmtroots(GC);
}

std::u32string word(int i) {
    std::u32string w = U"w";
    for (; i > 0; i /= 26) w += static_cast<char32_t>('a' + i % 26);
    return w;
}

void startheap() {
    static bool started = false;
    if (started) return;
    started = true;
    hp_hooks.flipping = flip;
    nil = mkdoor(mknillist());
    n_0 = mknatbox(0);
    documents = nil;
    shapesroots(INIT);
    initfmtroots();
    outputstyle = con::asciistyle;
}

celltype generated(int texts) {
    listtype outer = nil;
    for (int g = texts / 8; g-- > 0;) {
        listtype inner = nil;
        for (int i = 8; i-- > 0;) {
            std::string t = "t" + std::to_string((g * 8 + i) % 5000);
            inner = mkconslist(texttoshape(t.c_str()), i == 7 ? inner : mkconslist(SH_IBREAK16, inner));
        }
        outer = mkconslist(mkblockshape(inner), mkconslist(SH_BREAK1, outer));
    }
    return mkblockshape(outer);
}

void BM_Layout(benchmark::State &state) {
    startheap();
    shape = generated(static_cast<int>(state.range(0)));
    maxlinelength = 79;
    for (auto _ : state) {
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        pretty(&c, shape);
        benchmark::DoNotOptimize(c.outlp->u.s.str);
        endwritetostr(c.outlp);
        state.PauseTiming();
        gc(roots);
        state.ResumeTiming();
    }
}

std::vector<std::vector<zchartype>> keys() {
    std::vector<std::vector<zchartype>> k;
    for (int i = 0; i < 100000; i++) {
        std::u32string w = U"prefix__" + word(i);   // eight common characters
        k.emplace_back(w.begin(), w.end());
        k.back().push_back(0);
    }
    return k;
}

void BM_Findfhp(benchmark::State &state) {
    startheap();
    static auto k = keys();
    for (auto &z : k) findfhp(z.data(), "t", "a");
    for (auto _ : state)
        for (auto &z : k) benchmark::DoNotOptimize(findfhp(z.data(), "t", "a"));
}

void BM_UnorderedMap(benchmark::State &state) {
    static auto k = keys();
    std::unordered_map<std::u32string, int> m;
    std::vector<std::u32string> s;
    for (auto &z : k) s.emplace_back(z.begin(), z.end() - 1);
    for (size_t i = 0; i < s.size(); i++) m.emplace(s[i], static_cast<int>(i));
    for (auto _ : state)
        for (auto &z : s) benchmark::DoNotOptimize(m.find(z));
}

}  // namespace

BENCHMARK(BM_Layout)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Findfhp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMap)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nRatios:\n");
    benchratio::ratio("layout 50k / 25k texts", benchratio::growth(k, "BM_Layout/50000/repeats:5_median", "BM_Layout/25000/repeats:5_median"), "<= 2.2x");
    benchratio::ratio("layout 100k / 50k texts", benchratio::growth(k, "BM_Layout/100000/repeats:5_median", "BM_Layout/50000/repeats:5_median"), "<= 2.2x");
    benchratio::ratio("layout 200k / 100k texts", benchratio::growth(k, "BM_Layout/200000/repeats:5_median", "BM_Layout/100000/repeats:5_median"), "<= 2.2x");
    benchratio::ratio("findfhp against std::unordered_map (time)", benchratio::growth(k, "BM_Findfhp", "BM_UnorderedMap"));
    benchmark::Shutdown();
    return 0;
}
