// The plain copy, syntactic equality and a match without jokers of a term
// of about 100,000 cells (a balanced tree of pairs over number leaves: each
// pair a tuple term, two term-list cells and the list's end) against a
// plain recursive copy of a tree of the same shape made of std::vector
// nodes, in one run.  The ratio printed is the time of the copy (and of the
// equality, and of the match) over the baseline's (the goal: within 3).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "benchheap.h"
#include "ratio.h"
#include "univ.h"
#include "zlib.h"

using namespace tarno;

namespace {

constexpr int DEPTH = 14;   // 2^14 leaves: 16,383 pairs of 4 cells, 16,384 leaves of 2 cells

celltype leaf = 0;

celltype tree(int depth) {
    if (depth == 0) return mknumbterm(leaf);
    celltype right = tree(depth - 1), left = tree(depth - 1);
    return mktupleterm(mkconsterms(left, mkconsterms(right, mknilterms())));
}

celltype theterm() {
    static celltype t = 0;
    if (t == 0) {
        benchheap::startheap();
        leaf = mkunivnumb(uurat(7, 1));
        t = tree(DEPTH);
    }
    return t;
}

// The baseline's nodes: a kind and the children, each node standing for as
// many cells as the term has for it.
struct vnode {
    int kind;
    std::vector<std::unique_ptr<vnode>> kids;
};

std::unique_ptr<vnode> vtree(int depth) {
    auto n = std::make_unique<vnode>();
    n->kind = depth;
    if (depth == 0) {
        n->kids.push_back(std::make_unique<vnode>());   // the number cell
        return n;
    }
    auto list = std::make_unique<vnode>();
    list->kids.push_back(vtree(depth - 1));
    auto rest = std::make_unique<vnode>();
    rest->kids.push_back(vtree(depth - 1));
    rest->kids.push_back(std::make_unique<vnode>());   // the list's end
    list->kids.push_back(std::move(rest));
    n->kids.push_back(std::move(list));
    return n;
}

std::unique_ptr<vnode> vcopy(const vnode &n) {
    auto c = std::make_unique<vnode>();
    c->kind = n.kind;
    c->kids.reserve(n.kids.size());
    for (const auto &k : n.kids) c->kids.push_back(vcopy(*k));
    return c;
}

void BM_VectorCopy(benchmark::State &state) {
    auto t = vtree(DEPTH);
    for (auto _ : state) benchmark::DoNotOptimize(vcopy(*t));
}

void BM_Cpterm(benchmark::State &state) {
    celltype t = theterm();
    for (auto _ : state) benchmark::DoNotOptimize(cpterm(t));
}

void BM_Eqterm(benchmark::State &state) {
    celltype t = theterm();
    celltype u = cpterm(t);
    for (auto _ : state) benchmark::DoNotOptimize(eqterm(t, u, nil));
}

void BM_Mtterm(benchmark::State &state) {
    celltype t = theterm();
    celltype u = cpterm(t);
    for (auto _ : state) benchmark::DoNotOptimize(mtterm(t, u, nil, nil, nil));
}

// Every copy makes cells that nothing collects: a fixed count keeps the
// store bounded.
#define RUNS ->Iterations(60)->Unit(benchmark::kMillisecond)

}  // namespace

BENCHMARK(BM_VectorCopy) RUNS;
BENCHMARK(BM_Cpterm) RUNS;
BENCHMARK(BM_Eqterm) RUNS;
BENCHMARK(BM_Mtterm) RUNS;

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nA term of %d cells against a std::vector tree of the same shape (time / baseline's):\n",
           (1 << DEPTH) * 2 + ((1 << DEPTH) - 1) * 4);
    const std::string base = "BM_VectorCopy/iterations:60";
    benchratio::ratio("cpterm", benchratio::growth(k, "BM_Cpterm/iterations:60", base), "< 3");
    benchratio::ratio("eqterm", benchratio::growth(k, "BM_Eqterm/iterations:60", base), "< 3");
    benchratio::ratio("mtterm", benchratio::growth(k, "BM_Mtterm/iterations:60", base), "< 3");
    benchmark::Shutdown();
    return 0;
}
