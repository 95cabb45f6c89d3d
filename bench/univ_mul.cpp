// Multiplication and division of natural numbers of 100, 1000 and 10000
// decimal digits.  Each size reports its time per operation against the
// 100-digit case measured in the same run ("vs100") and the growth exponent
// that ratio implies (schoolbook methods: about 2, i.e. 4x per doubling).
// A division divides a number of 2n digits by one of n digits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>

#include "benchheap.h"
#include "natural.h"
#include "univ.h"

using namespace tarno;

namespace {

void startheap() {
    if (benchheap::startheap()) uubegin();   // results are recycled, so the heap stays the same size
}

// A number of about the given count of decimal digits.
nlisttype number(int decimals, unsigned seed) {
    std::mt19937 rng(seed);
    size_t digits = static_cast<size_t>(std::ceil(decimals * std::log2(10.0) / DIGITBITS));
    std::vector<nattype> d(digits);
    for (auto &x : d) x = rng() & DIGITMASK;
    d.back() |= 1u << 20;
    return afromdigits(d);
}

struct Operands {
    nlisttype a, b;
};

Operands operands(bool divide, int decimals) {
    if (divide) return {number(2 * decimals, 1), number(decimals, 2)};
    return {number(decimals, 1), number(decimals, 2)};
}

void once(bool divide, const Operands &o) {
    if (divide) {
        nlisttype rem = acopy(o.a, bottom);
        nlisttype q = aadivint(rem, o.b);
        benchmark::DoNotOptimize(q);
        aafree(q);
        aafree(rem);
    } else {
        nlisttype p = aamul(o.a, o.b, bottom);
        benchmark::DoNotOptimize(p);
        aafree(p);
    }
}

// Seconds per operation on 100-digit numbers, measured once per kind.
double baseline(bool divide) {
    static std::map<bool, double> seconds;
    auto found = seconds.find(divide);
    if (found != seconds.end()) return found->second;
    Operands o = operands(divide, 100);
    const int reps = 20000;
    for (int i = 0; i < reps / 10; i++) once(divide, o);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; i++) once(divide, o);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
    seconds[divide] = s;
    return s;
}

void run(benchmark::State &state, bool divide) {
    startheap();
    int decimals = static_cast<int>(state.range(0));
    double base = baseline(divide);
    Operands o = operands(divide, decimals);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) once(divide, o);
    double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                 static_cast<double>(state.iterations());
    double ratio = per / base;
    state.counters["vs100"] = ratio;
    state.counters["exponent"] = decimals > 100 ? std::log(ratio) / std::log(decimals / 100.0) : 0;
}

void BM_Multiply(benchmark::State &state) { run(state, false); }
void BM_Divide(benchmark::State &state) { run(state, true); }

}  // namespace

BENCHMARK(BM_Multiply)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Divide)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
