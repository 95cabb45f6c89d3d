// The search by site over a generated specification: a section of N
// theorems ⊢ (x = y ∧ y = z) ∧ z = w (36 sites each), numbered as the
// checker numbers them, and acdoc asked for every absolute site of the
// section in turn.  Printed: the growth of that time per doubling of N
// (linear work gives 2), and the time per site found against the time per
// site numbered, both measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "benchheap.h"
#include "ratio.h"
#include "zlib.h"

using namespace tarno;

namespace {

const zchartype *Z(const char32_t *t) { return reinterpret_cast<const zchartype *>(t); }

struct spec {
    celltype doc;
    nattype sites;
};

void start() {
    if (!benchheap::startheap()) return;
    p_symtable(INIT);
    errordoc = mkdoc(findword(Z(U"errors")), mksym(""), 0);
    initcoreroots();
}

celltype ref(celltype dec) {
    celltype r = mkrefterm(mklitname(litname_word(decname(dec)), nil), mknilterms());
    setreftermdec(r, dec);
    return r;
}

// A section of n theorems over four declarations of a given set; numbered
// when pitched.
spec makespec(int n, bool pitched) {
    celltype doc = mkdoc(findword(Z(U"S")), mksym("/b/spec.z"), 0);
    documents = mkconslist(doc, documents);
    celltype A = mkgendec(mklitname(findword(Z(U"A")), nil));
    celltype tyte = mktyte(ref(A));
    celltype v[4];
    const char32_t *names[4] = {U"x", U"y", U"z", U"w"};
    for (int i = 0; i < 4; i++) v[i] = mkvardec(mklitname(findword(Z(names[i])), nil), FALSEBOOLE, tyte);
    auto eq = [&](celltype a, celltype b) {
        celltype t = mktupleterm(mkconsterms(ref(a), mkconsterms(ref(b), mknilterms())));
        return mkrelpred(ref(equalsdec), t, decfix(equalsdec));
    };
    auto conj = [](celltype p, celltype q) { return mklogpred(mkandlog(ANDAND), p, q); };
    for (int i = 0; i < n; i++) {
        celltype p = conj(conj(eq(v[0], v[1]), eq(v[1], v[2])), eq(v[2], v[3]));
        celltype def = mkthmdef(nil, nil, mkhyp(nil, nil), mkconslist(p, nil));
        setthmdefdoc(def, doc);
        setdocdefs(doc, mkconslist(def, doc_defs(doc)));
        if (!pitched) continue;
        setdefbase(def, doc_sitec(doc) + 1);
        ptdef(def, doc);
        setdocsitec(doc, doc_sitec(doc) + def_max(def));
    }
    return {doc, doc_sitec(doc)};
}

const spec &numbered(int n) {
    static std::map<int, spec> made;
    auto it = made.find(n);
    if (it == made.end()) it = made.emplace(n, makespec(n, true)).first;
    return it->second;
}

using clockt = std::chrono::steady_clock;

void BM_Number(benchmark::State &state) {
    start();
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        spec s = makespec(n, false);
        auto t0 = clockt::now();
        for (celltype l = doc_defs(s.doc); l != nil; l = conslist_tail(l)) {
            celltype def = conslist_head(l);
            setdefbase(def, doc_sitec(s.doc) + 1);
            ptdef(def, s.doc);
            setdocsitec(s.doc, doc_sitec(s.doc) + def_max(def));
        }
        state.SetIterationTime(std::chrono::duration<double>(clockt::now() - t0).count());
    }
}

void BM_Acdoc(benchmark::State &state) {
    start();
    const spec &s = numbered(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto t0 = clockt::now();
        for (nattype a = 1; a <= s.sites; a++) benchmark::DoNotOptimize(acdoc(s.doc, a));
        state.SetIterationTime(std::chrono::duration<double>(clockt::now() - t0).count());
    }
    state.counters["sites"] = s.sites;
}

#define SIZES ->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true) \
    ->Iterations(3)->Unit(benchmark::kMillisecond)

std::string run(const char *bm, int n) {
    return std::string(bm) + "/" + std::to_string(n) + "/iterations:3/repeats:5/manual_time_median";
}

}  // namespace

BENCHMARK(BM_Number) SIZES;
BENCHMARK(BM_Acdoc) SIZES;

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nacdoc for every site of a section of N theorems of 36 sites (medians of 5):\n");
    for (int n : {250, 500}) {
        std::string what = "growth from N = " + std::to_string(n) + " to " + std::to_string(2 * n);
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_Acdoc", 2 * n), run("BM_Acdoc", n)), "<= 2.3");
    }
    for (int n : {250, 1000}) {
        std::string what = "searching over numbering, N = " + std::to_string(n);
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_Acdoc", n), run("BM_Number", n)));
    }
    benchmark::Shutdown();
    return 0;
}
