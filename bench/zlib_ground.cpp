// Grounding every paragraph of a generated checked specification of n
// paragraphs, and replacing in every conjecture of it, at three sizes each
// twice the one before (500 to 2,000 paragraphs).  The paragraphs take turns: a schema of 20 to 50 components
// (written two names to a type term) whose predicate chains them with <,
// and a generic theorem [X] | [x, y : ℕ | x < y] ⊢ ∀ z : ℕ • x < z ∧ z < y
// ∧ z ∈ {x, y, 1, 2, 3}.  Each run grounds them all (gddef); the table gives
// the time per doubling of the specification, from medians of five runs,
// which stays near 2 when grounding costs the same per paragraph whatever
// the size of the specification.  The replacement (rpdef) swaps the two
// conjuncts x < z ∧ z < y of each theorem's conclusion, the new goal of an
// inference step; the heap bytes it allocates per conjecture should be the
// same at every size.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "ratio.h"
#include "zbench.h"

using namespace tarno;

namespace {

// The checked syntax of the specification, made with the makers as the
// checker would leave it: every reference bound and typed, every schema
// text localised.
struct maker : zbench::prelude {
    celltype ref(celltype dec, celltype type) const {
        celltype r = mkrefterm(mklitname(litname_word(decname(dec)), nil), mknilterms());
        setreftermdec(r, dec);
        settermtype(r, type);
        return r;
    }
    celltype terms(const std::vector<celltype> &ts) const {
        celltype l = mknilterms();
        for (auto t = ts.rbegin(); t != ts.rend(); ++t) l = mkconsterms(*t, l);
        return l;
    }
    celltype less(celltype a, celltype b) const {
        celltype arg = mktupleterm(terms({a, b}));
        settermtype(arg, prod(given(), given()));
        return mkrelpred(ref(lt, mkpstype(prod(given(), given()))), arg, ltfix);
    }
    celltype member(celltype a, celltype set) const {
        celltype arg = mktupleterm(terms({a, set}));
        settermtype(arg, prod(given(), mkpstype(given())));
        return mkrelpred(ref(memdec, mkpstype(prod(given(), mkpstype(given())))), arg, bottom);
    }
    static celltype conj(celltype p, celltype q) { return mklogpred(mkandlog(ANDAND), p, q); }
    celltype vars(const std::vector<std::u32string> &names) const {
        celltype tyte = mktyte(ref(nat, mkpstype(given())));
        settytetype(tyte, given());
        std::vector<celltype> ds;
        for (const auto &n : names) {
            celltype d = mkvardec(name(n), FALSEBOOLE, tyte);
            setvardecdoc(d, doc);
            ds.push_back(d);
        }
        celltype l = mknildecls();
        for (auto d = ds.rbegin(); d != ds.rend(); ++d) l = mkconsdecls(*d, l);
        return l;
    }
    celltype text(celltype decls, celltype pred) const {
        celltype sch = mktextsch(decls, pred);
        localisesch(sch, doc);
        return sch;
    }



    // A schema of 20 to 50 components chained by <.
    celltype schema(int i) const {
        int n = 20 + i % 31;
        std::vector<celltype> ds;
        for (int j = 0; j < n; j += 2) {
            std::vector<std::u32string> group{numbered(U"v", j)};
            if (j + 1 < n) group.push_back(numbered(U"v", j + 1));
            for (celltype l = vars(group); kindof(l) == con::consdecls; l = consdecls_rear(l))
                ds.push_back(consdecls_fore(l));
        }
        celltype decls = mknildecls();
        for (auto d = ds.rbegin(); d != ds.rend(); ++d) decls = mkconsdecls(*d, decls);
        celltype pred = less(ref(ds[0], given()), ref(ds[1], given()));
        for (size_t j = 1; j + 1 < ds.size(); j++) pred = conj(pred, less(ref(ds[j], given()), ref(ds[j + 1], given())));
        celltype def = mkaxidef(con::namebox, nil, nil, text(decls, pred));
        setdefdoc(def, doc);
        return def;
    }

    celltype theorem(int i) const {
        celltype X = mkgendec(name(U"X"));
        setgendecdoc(X, doc);
        celltype xy = vars({U"x", U"y"});
        celltype x = consdecls_fore(xy), y = consdecls_fore(consdecls_rear(xy));
        celltype hyp = text(xy, less(ref(x, given()), ref(y, given())));
        celltype zd = vars({U"z"});
        celltype z = consdecls_fore(zd);
        celltype set = mksetterm(terms({ref(x, given()), ref(y, given()), num(1), num(2), num(i)}));
        settermtype(set, mkpstype(given()));
        celltype first = less(ref(x, given()), ref(z, given())), second = less(ref(z, given()), ref(y, given()));
        celltype pair = conj(first, second);
        celltype body = conj(pair, member(ref(z, given()), set));
        celltype concl = mkqntpred(FORALLQNT, text(zd, mktruepred()), body);
        celltype def = mkthmdef(mkconslist(X, nil), nil, mkhyp(mkconslist(hyp, nil), nil), mkconslist(concl, nil));
        setgendecdef(X, def);
        setdefdoc(def, doc);
        swaps.push_back(mkconslist(mkpair(pair, conj(second, first)), nil));
        return def;
    }

    // Per theorem made, in order: the replacement list of its swap.
    mutable std::vector<celltype> swaps;
};

maker &themaker() { return zbench::started<maker>(); }

struct spec {
    std::vector<celltype> defs;
    std::vector<std::pair<celltype, celltype>> conjectures;   // (theorem, its replacement list)
};

const spec &specification(int n) {
    static std::map<int, spec> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    maker &m = themaker();
    spec sp;
    for (int i = 0; i < n; i++) {
        if (i % 2 == 0) {
            sp.defs.push_back(m.schema(i));
        } else {
            sp.defs.push_back(m.theorem(i));
            sp.conjectures.emplace_back(sp.defs.back(), m.swaps.back());
        }
    }
    return made[n] = sp;
}

std::map<int, double> rpbytes;   // size: heap bytes rpdef allocated per conjecture

void BM_Gddef(benchmark::State &state) {
    const std::vector<celltype> &defs = specification(static_cast<int>(state.range(0))).defs;
    for (auto _ : state)
        for (celltype d : defs) benchmark::DoNotOptimize(gddef(d, FALSE));
    state.counters["paragraphs"] = static_cast<double>(defs.size());
}

void BM_Rpdef(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    const spec &sp = specification(n);
    long before = rpspaceused, runs = 0;
    for (auto _ : state) {
        for (const auto &[def, env] : sp.conjectures) benchmark::DoNotOptimize(rpdef(def, env, nil));
        runs++;
    }
    rpbytes[n] = double(rpspaceused - before) / double(runs * long(sp.conjectures.size()));
    state.counters["conjectures"] = static_cast<double>(sp.conjectures.size());
}

// Every grounding makes cells that nothing collects: a fixed count keeps
// the store bounded.
BENCHMARK(BM_Gddef)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rpdef)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

std::string run(const char *name, int n) {
    return std::string(name) + "/" + std::to_string(n) + "/iterations:2/repeats:5_median";
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nGrounding every paragraph, time per doubling of the specification (medians of five):\n");
    benchratio::ratio("gddef 1000 / 500 paragraphs", benchratio::growth(k, run("BM_Gddef", 1000), run("BM_Gddef", 500)), "<= 2.2x");
    benchratio::ratio("gddef 2000 / 1000 paragraphs", benchratio::growth(k, run("BM_Gddef", 2000), run("BM_Gddef", 1000)), "<= 2.2x");
    printf("\nReplacing in every conjecture (rpdef), time per doubling (medians of five):\n");
    benchratio::ratio("rpdef 1000 / 500 paragraphs", benchratio::growth(k, run("BM_Rpdef", 1000), run("BM_Rpdef", 500)), "<= 2.2x");
    benchratio::ratio("rpdef 2000 / 1000 paragraphs", benchratio::growth(k, run("BM_Rpdef", 2000), run("BM_Rpdef", 1000)), "<= 2.2x");
    for (const auto &[n, bytes] : rpbytes) printf("  allocated in rpdef per conjecture at %d paragraphs: %.0f bytes\n", n, bytes);
    benchmark::Shutdown();
    return 0;
}
