// Operator chains of 25,000, 50,000 and 100,000 operators, as the grammar
// delivers them (nested along first operands), re-associated by tfterm and
// converted by frm2term.  Left associative chains mix + (precedence 3) and *
// (precedence 4) at random, so that every * sinks below the + before it;
// right associative ones are all ^ (precedence 6, right), which sinks every
// application to the bottom of the chain.  The figures printed are the time
// ratio per doubling of the chain (2 for linear work, 4 for quadratic).
// Only the conversion is timed; the cells it made are collected between
// iterations, so the store stays bounded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include "benchheap.h"
#include "parse.h"
#include "ratio.h"

using namespace tarno;

namespace {

celltype plusfix, timesfix, powfix;
std::map<int, celltype> leftchains, rightchains;   // the chains kept, roots of every collection

const zchartype *Z(const char32_t *t) { return reinterpret_cast<const zchartype *>(t); }

celltype fix(const char32_t *op, const char32_t *word, nattype prec, ordtype assoc) {
    celltype temp = mkconslist(mkpair(mknatbox(NORMRAND), yylookup(Z(op))), mkconslist(mkpair(mknatbox(NORMRAND), bottom), nil));
    celltype f = mkfix(FUNCAT, prec, assoc, temp);
    setfixtoks(f, temp2toks(temp, TRUEBOOLE));
    setfixword(f, yylookup(Z(word)));
    yynewfixs(mkconslist(f, nil));
    yynewtokens(fix_toks(f));
    return f;
}

void roots() {
    p_nil(GC);
    p_n_0(GC);
    p_documents(GC);
    p_symtable(GC);
    coreroots(GC);
    tokscopesroots(GC);
    for (celltype *f : {&plusfix, &timesfix, &powfix}) collroot2(f);
    for (auto &[n, c] : leftchains) collroot2(&c);
    for (auto &[n, c] : rightchains) collroot2(&c);
}

void start() {
    if (!benchheap::startheap()) return;
    p_symtable(INIT);
    initcoreroots();
    tokscopesroots(INIT);
    plusfix = fix(U"+", U" _ + _ ", 3, TRUEBOOLE);
    timesfix = fix(U"*", U" _ * _ ", 4, TRUEBOOLE);
    powfix = fix(U"^", U" _ ^ _ ", 6, FALSEBOOLE);
}

celltype app(celltype f, celltype a, celltype b) {
    return mkappfrm(mkrefterm(mkrefname(fix_word(f), nil), mknilterms()), mkconslist(a, mkconslist(b, nil)));
}

celltype chain(int n, bool right) {
    start();
    std::map<int, celltype> &kept = right ? rightchains : leftchains;
    auto it = kept.find(n);
    if (it != kept.end()) return it->second;
    std::mt19937 rng(static_cast<unsigned>(n));
    celltype x = mkreffrm(mkrefname(yylookup(Z(U"x")), nil), bottom);
    celltype y = mkreffrm(mkrefname(yylookup(Z(U"y")), nil), bottom);
    celltype c = x;
    for (int i = 0; i < n; i++) c = app(right ? powfix : (rng() % 2 ? timesfix : plusfix), c, y);
    kept[n] = c;
    return c;
}

void convert(benchmark::State &state, bool right) {
    int n = static_cast<int>(state.range(0));
    chain(n, right);
    for (auto _ : state) {
        celltype c = (right ? rightchains : leftchains)[n];
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frm2term(tfterm(c)));
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        gc(roots);
    }
}

void BM_LeftChain(benchmark::State &state) { convert(state, false); }
void BM_RightChain(benchmark::State &state) { convert(state, true); }

#define SIZES ->Arg(25000)->Arg(50000)->Arg(100000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond)

}  // namespace

BENCHMARK(BM_LeftChain) SIZES;
BENCHMARK(BM_RightChain) SIZES;

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto run = [](const char *name, int n) { return std::string(name) + "/" + std::to_string(n) + "/iterations:10/manual_time"; };
    printf("\nGrowth per doubling of the chain (time at 2n / time at n; linear is 2, quadratic 4):\n");
    for (int n = 25000; n < 100000; n *= 2) {
        std::string what = "left associative, " + std::to_string(n) + " to " + std::to_string(2 * n);
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_LeftChain", 2 * n), run("BM_LeftChain", n)), "<= 2.2");
    }
    for (int n = 25000; n < 100000; n *= 2) {
        std::string what = "right associative, " + std::to_string(n) + " to " + std::to_string(2 * n);
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_RightChain", 2 * n), run("BM_RightChain", n)));
    }
    benchmark::Shutdown();
    return 0;
}
