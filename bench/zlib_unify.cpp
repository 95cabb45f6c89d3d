// Instantiation, unification and the application of a unifier at three
// sizes, each twice the one before (1,000 to 4,000).  Instantiation takes the
// predicate ∃ v1 : ℕ • ∃ v2 : ℕ • … • ∃ vn : ℕ • v1 < x ∧ … ∧ vn < x with x ↦ 3:
// every binder is renewed and its whole scope points at the renewal, which a
// rebinding of each scope before its instantiation would make quadratic in
// the depth.  Unification takes x < 1 ∧ x < 2 ∧ … ∧ x < n, x a variable,
// against a < 1 ∧ … ∧ a < n (a conjunction nested n deep to the left), and
// the application puts a for x in the set {x, 1, x, 2, …} of 2n elements.
// The table gives the time per doubling, from medians of five runs, which
// stays near 2 when the cost is linear in the size.  Nothing collects the
// cells the runs make, so the largest size also pays for the fresh pages of
// a grown heap: on a busy machine its ratio can pass 2.2 while the count of
// instructions (callgrind) exactly doubles.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "ratio.h"
#include "zbench.h"

using namespace tarno;

namespace {

struct maker : zbench::prelude {
    celltype ref(celltype dec) const {
        celltype r = mkrefterm(mklitname(litname_word(decname(dec)), nil), mknilterms());
        setreftermdec(r, dec);
        settermtype(r, dec == nat ? mkpstype(given()) : given());
        return r;
    }
    celltype less(celltype a, celltype b) const {
        celltype arg = mktupleterm(mkconsterms(a, mkconsterms(b, mknilterms())));
        settermtype(arg, prod(given(), given()));
        celltype r = mkrefterm(mklitname(litname_word(decname(lt)), nil), mknilterms());
        setreftermdec(r, lt);
        settermtype(r, mkpstype(prod(given(), given())));
        return mkrelpred(r, arg, ltfix);
    }
    static celltype conj(celltype p, celltype q) { return mklogpred(mkandlog(ANDAND), p, q); }
    celltype var(const std::u32string &n) const {
        celltype tyte = mktyte(ref(nat));
        settytetype(tyte, given());
        celltype d = mkvardec(name(n), FALSEBOOLE, tyte);
        setvardecdoc(d, doc);
        return d;
    }

};

struct inputs {
    celltype x, a;
    celltype nested;            // the ∃ nest over x
    listtype substitution;      // x ↦ 3
    celltype pattern, subject;  // the two conjunctions
    celltype set;               // {x, 1, x, 2, …}
    listtype mgu;               // x ↦ a
};

maker &themaker() { return zbench::started<maker>(); }

const inputs &made(int n) {
    static std::map<int, inputs> all;
    auto it = all.find(n);
    if (it != all.end()) return it->second;
    maker &m = themaker();
    inputs in;
    in.x = m.var(U"x");
    in.a = m.var(U"a");
    std::vector<celltype> vs;
    for (int i = 0; i < n; i++) vs.push_back(m.var(maker::numbered(U"v", i)));
    celltype body = m.less(m.ref(vs[0]), m.ref(in.x));
    for (int i = 1; i < n; i++) body = maker::conj(body, m.less(m.ref(vs[i]), m.ref(in.x)));
    for (int i = n; i-- > 0;) {
        celltype text = mktextsch(mkconsdecls(vs[i], mknildecls()), mktruepred());
        settextschbar(text, FALSEBOOLE);
        localisesch(text, m.doc);
        body = mkqntpred(EXISTSQNT, text, body);
    }
    in.nested = body;
    in.substitution = mkconslist(mkpair(in.x, mktermzed(bottom, m.num(3))), nil);
    in.pattern = m.less(m.ref(in.x), m.num(1));
    in.subject = m.less(m.ref(in.a), m.num(1));
    for (int i = 2; i <= n; i++) {
        in.pattern = maker::conj(in.pattern, m.less(m.ref(in.x), m.num(i)));
        in.subject = maker::conj(in.subject, m.less(m.ref(in.a), m.num(i)));
    }
    celltype elements = mknilterms();
    for (int i = n; i > 0; i--) elements = mkconsterms(m.ref(in.x), mkconsterms(m.num(i), elements));
    in.set = mksetterm(elements);
    settermtype(in.set, mkpstype(m.given()));
    in.mgu = mkconslist(mkpair(in.x, m.ref(in.a)), nil);
    return all[n] = in;
}

void BM_Inpred(benchmark::State &state) {
    const inputs &in = made(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(inpred(in.nested, in.substitution, nil));
}

void BM_Uzpred(benchmark::State &state) {
    const inputs &in = made(static_cast<int>(state.range(0)));
    listtype vars = mkconslist(in.x, nil);
    for (auto _ : state) benchmark::DoNotOptimize(uzpred(in.pattern, in.subject, vars, nil, nil));
}

void BM_Puterm(benchmark::State &state) {
    const inputs &in = made(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(puterm(in.set, in.mgu));
}

// Every run makes cells that nothing collects: a fixed count keeps the store
// bounded.
#define SIZES(b) BENCHMARK(b)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)
SIZES(BM_Inpred)->Unit(benchmark::kMillisecond);
SIZES(BM_Uzpred)->Unit(benchmark::kMicrosecond);
SIZES(BM_Puterm)->Unit(benchmark::kMicrosecond);

std::string run(const char *name, int n) {
    return std::string(name) + "/" + std::to_string(n) + "/iterations:5/repeats:5_median";
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nTime per doubling of the size (medians of five):\n");
    for (const char *b : {"BM_Inpred", "BM_Uzpred", "BM_Puterm"}) {
        for (int n : {2000, 4000}) {
            std::string label = std::string(b + 3) + " " + std::to_string(n) + " / " + std::to_string(n / 2);
            benchratio::ratio(label.c_str(), benchratio::growth(k, run(b, n), run(b, n / 2)), "<= 2.2x");
        }
    }
    benchmark::Shutdown();
    return 0;
}
