// Signatures of section environments: the components of a merge (made
// afresh on a new merge cell, and asked for again of the same one), the
// merging of a sorted list with namesakes and type checks, and the
// canonical form of a merge, on environments of 1,000, 2,000, 4,000 and
// 8,000 declarations.  An environment is the merge of two schema signatures
// of n/2 + n/20 components each that share n/10 names; the names are
// identifiers of a specification's kind.  The ratios printed are the growth
// per doubling of n (2 for linear work, a little more for n log n, 4 for
// quadratic) and the cost of a call against a walk of the same list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "benchheap.h"
#include "ratio.h"
#include "zlib.h"

using namespace tarno;

namespace {

struct environment {
    celltype first = 0, second = 0;   // the two schema signatures
    listtype withnamesakes = 0;       // a sorted list in which every tenth name comes twice
};

celltype given = 0;

celltype declaration(size_t i, std::mt19937 &rng) {
    static const char32_t *stems[] = {U"count", U"items", U"owner", U"state", U"limit", U"queue", U"x", U"y"};
    std::u32string w = stems[rng() % 8];
    for (char c : std::to_string(i)) w.push_back(static_cast<char32_t>(c));
    celltype tyte = mktyte(bottom);
    settytetype(tyte, given);
    return mkvardec(mklitname(findword(reinterpret_cast<const zchartype *>(w.c_str())), nil), FALSEBOOLE, tyte);
}

listtype listof(const std::vector<celltype> &ds) {
    listtype l = nil;
    for (size_t i = ds.size(); i-- > 0;) l = mkconslist(ds[i], l);
    return l;
}

const environment &env(size_t n) {
    static std::map<size_t, environment> made;
    if (benchheap::startheap()) {
        p_symtable(INIT);
        given = mkgiventype(mkgendec(mklitname(findword(reinterpret_cast<const zchartype *>(U"A")), nil)));
    }
    environment &e = made[n];
    if (e.first != 0) return e;
    std::mt19937 rng(static_cast<unsigned>(n));
    std::vector<celltype> ds;
    for (size_t i = 0; i < n; i++) ds.push_back(declaration(i, rng));
    size_t half = n / 2, overlap = n / 20;
    std::vector<celltype> a(ds.begin(), ds.begin() + static_cast<long>(half + overlap));
    std::vector<celltype> b(ds.begin() + static_cast<long>(half - overlap), ds.end());
    e.first = mkschemasig(sortdecs(listof(a)));
    e.second = mkschemasig(sortdecs(listof(b)));
    std::vector<celltype> twice;
    for (size_t i = 0; i < n; i++) {
        twice.push_back(ds[i]);
        if (i % 10 == 9) twice.push_back(declaration(i, rng));
    }
    std::shuffle(twice.begin(), twice.end(), rng);
    e.withnamesakes = sortdecs(listof(twice));
    return e;
}

// The baseline: a walk of the environment's components.
void BM_Walk(benchmark::State &state) {
    const environment &e = env(static_cast<size_t>(state.range(0)));
    listtype l = sigdecs(mkmergesig(e.first, e.second));
    for (auto _ : state) benchmark::DoNotOptimize(length(l));
}

void BM_Sigdecs(benchmark::State &state) {
    const environment &e = env(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sigdecs(mkmergesig(e.first, e.second)));
}

void BM_SigdecsAgain(benchmark::State &state) {
    const environment &e = env(static_cast<size_t>(state.range(0)));
    celltype m = mkmergesig(e.first, e.second);
    sigdecs(m);
    for (auto _ : state) benchmark::DoNotOptimize(sigdecs(m));
}

void BM_Mergedecs(benchmark::State &state) {
    const environment &e = env(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(mergedecs(e.withnamesakes, TRUE));
}

void BM_Expandsig(benchmark::State &state) {
    const environment &e = env(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(expandsig(mkmergesig(e.first, e.second)));
}

// Every iteration makes new cells that nothing collects: a fixed count keeps
// the store bounded.
#define SIZES ->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(300)->Unit(benchmark::kMicrosecond)

}  // namespace

BENCHMARK(BM_Walk) SIZES;
BENCHMARK(BM_Sigdecs) SIZES;
BENCHMARK(BM_SigdecsAgain) SIZES;
BENCHMARK(BM_Mergedecs) SIZES;
BENCHMARK(BM_Expandsig) SIZES;

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    const char *names[] = {"BM_Sigdecs", "BM_SigdecsAgain", "BM_Mergedecs", "BM_Expandsig"};
    auto run = [](const char *name, int n) { return std::string(name) + "/" + std::to_string(n) + "/iterations:300"; };
    printf("\nGrowth per doubling of the environment (time at 2n / time at n; n log n is about 2.2, n^2 is 4):\n");
    for (const char *name : names)
        for (int n = 1000; n < 8000; n *= 2) {
            std::string what = std::string(name) + ", " + std::to_string(n) + " to " + std::to_string(2 * n);
            benchratio::ratio(what.c_str(), benchratio::growth(k, run(name, 2 * n), run(name, n)), "< 3");
        }
    printf("\nA call against a walk of the same components (time of the call / time of the walk):\n");
    for (const char *name : names) {
        std::string what = std::string(name) + ", 8,000";
        benchratio::ratio(what.c_str(), benchratio::growth(k, run(name, 8000), run("BM_Walk", 8000)));
    }
    benchmark::Shutdown();
    return 0;
}
