// The capture check of typesetting on a generated schema text of N
// declarations x1 ... xN of a given set, with the body x1 = x1 ∧ ... ∧
// xN = xN ∧ x1 = x1', where x1' is a free x1 of the body: renamecaptures
// of the text in the troff style on a connection without marks.  Printed:
// the growth of its time per doubling of N (each declaration tested by a
// walk of the body would give 4; the one walk that first collects what the
// body refers to gives 2), and the check against the plain copy of the
// body (a walk that builds as much as it visits), in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "benchheap.h"
#include "page.h"
#include "ratio.h"
#include "zlib.h"

using namespace tarno;

namespace {

const zchartype *Z(const char32_t *t) { return reinterpret_cast<const zchartype *>(t); }

struct text {
    celltype sch, body;
    std::vector<celltype> decs;
};

void start() {
    if (!benchheap::startheap()) return;
    p_symtable(INIT);
    errordoc = mkdoc(findword(Z(U"errors")), mksym(""), 0);
    initcoreroots();
    shapesroots(INIT);
    initfmtroots();
}

celltype ref(celltype dec) {
    celltype r = mkrefterm(mklitname(litname_word(decname(dec)), nil), mknilterms());
    setreftermdec(r, dec);
    return r;
}

celltype vardec(const std::string &name, celltype tyte) {
    return mkvardec(mklitname(findword(str2zchars(name.c_str())), nil), FALSEBOOLE, tyte);
}

text maketext(int n) {
    celltype A = mkgendec(mklitname(findword(Z(U"A")), nil));
    celltype tyte = mktyte(ref(A));
    text t;
    for (int i = 1; i <= n; i++) t.decs.push_back(vardec("x" + std::to_string(i), tyte));
    auto eq = [&](celltype a, celltype b) {
        celltype args = mktupleterm(mkconsterms(ref(a), mkconsterms(ref(b), mknilterms())));
        return mkrelpred(ref(equalsdec), args, decfix(equalsdec));
    };
    celltype body = eq(t.decs[0], vardec("x1", tyte));
    for (int i = n; i-- > 0;) body = mklogpred(mkandlog(ANDAND), eq(t.decs[i], t.decs[i]), body);
    celltype decls = mknildecls(), sig = nil;
    for (int i = n; i-- > 0;) decls = mkconsdecls(t.decs[i], decls);
    for (int i = n; i-- > 0;) sig = mkconslist(t.decs[i], sig);
    t.sch = mktextsch(decls, mktruepred());
    setschsig(t.sch, mkschemasig(sig));
    t.body = body;
    return t;
}

const text &made(int n) {
    static std::map<int, text> texts;
    auto it = texts.find(n);
    if (it == texts.end()) it = texts.emplace(n, maketext(n)).first;
    return it->second;
}

using clockt = std::chrono::steady_clock;

void BM_Captures(benchmark::State &state) {
    start();
    const text &t = made(static_cast<int>(state.range(0)));
    troffconnection c = {nullptr, nullptr, FALSE, nullptr, NONE};
    pptroff = &c;
    outputstyle = con::setstyle;
    for (auto _ : state) {
        for (celltype d : t.decs) setdecpname(d, decname(d));
        auto t0 = clockt::now();
        renamecaptures(t.sch, t.body, ctpred, bottom, nullptr, bottom, nullptr);
        state.SetIterationTime(std::chrono::duration<double>(clockt::now() - t0).count());
    }
    if (decpname(t.decs[0]) == decname(t.decs[0])) state.SkipWithError("x1 was not renamed");
}

void BM_Copy(benchmark::State &state) {
    start();
    const text &t = made(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto t0 = clockt::now();
        benchmark::DoNotOptimize(cppred(t.body));
        state.SetIterationTime(std::chrono::duration<double>(clockt::now() - t0).count());
    }
}

#define SIZES ->Arg(1000)->Arg(2000)->Arg(4000)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true) \
    ->Iterations(3)->Unit(benchmark::kMillisecond)

std::string run(const char *bm, int n) {
    return std::string(bm) + "/" + std::to_string(n) + "/iterations:3/repeats:5/manual_time_median";
}

}  // namespace

BENCHMARK(BM_Captures) SIZES;
BENCHMARK(BM_Copy) SIZES;

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nrenamecaptures of a schema text of N declarations over a body of N + 1 equations (medians of 5):\n");
    for (int n : {1000, 2000}) {
        std::string what = "growth from N = " + std::to_string(n) + " to " + std::to_string(2 * n);
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_Captures", 2 * n), run("BM_Captures", n)),
                          "<= 2.5");
    }
    for (int n : {1000, 4000}) {
        std::string what = "check over copying the body, N = " + std::to_string(n);
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_Captures", n), run("BM_Copy", n)));
    }
    benchmark::Shutdown();
    return 0;
}
