// Lexing speed over a generated Unicode Z document of n paragraph groups,
// each a paragraph of informal text of about 600 bytes, a schema with a
// declaration list of 40 names and a predicate over several lines, a zed
// paragraph with a set display of 200 names, and a unit of program text;
// at three sizes, each twice the one before (4,000 to 16,000 groups, about
// 10 to 40 MB).  Every run lexes the whole text to its end with the lexer's
// own UTF-8 reader (after a first pass that grows the heap to the text),
// against decoding the same bytes through nextzchar alone.
// The table gives the lexer's rate as a ratio to decoding's and the time per
// doubling of the document, which stays near 2 when lexing is linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "parse.h"
#include "decoding.h"
#include "ratio.h"

using namespace tarno;

namespace {

const std::string &document(int groups) {
    static std::map<int, std::string> made;
    auto it = made.find(groups);
    if (it != made.end()) return it->second;
    const std::string ls = "\u2028", ps = "\u2029";
    std::string prose;
    while (prose.size() < 600) prose += "The state changes only when an operation succeeds; see below.\n";
    std::string t;
    for (int g = 0; g < groups; g++) {
        std::string n = std::to_string(g);
        t += prose;
        t += "\u250c State" + n + ls;
        for (int i = 0; i < 40; i++) t += (i == 0 ? " a" : ", a") + std::to_string(i);
        t += " : \u2119 \u2115" + ls + " | a0 \u2286 a1 \u2227" + ls + " \u2200 x : a2 \u2981 x \u2208 a3 \u2228 x' = x + 1" + ps + ls;
        t += "\u2500 s" + n + " == {";
        for (int i = 0; i < 200; i++) t += (i == 0 ? "e" : ", e") + std::to_string(i);
        t += "}" + ps + ls;
        t += "\ue01b procedure P" + n + " is begin X := 16#FF# + Y * 2; end P" + n + ";" + ps + ls;
    }
    return made[groups] = t;
}

void collect() { lexroots(GC); }

void BM_decode(benchmark::State &state) { benchdecoding::decodeutf8(state, document(static_cast<int>(state.range(0)))); }

// Lexes the whole text; the number of tokens.
size_t lexwhole(std::string &copy) {
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    encoding = UTF8;
    pushlexstate("bench", fp, tok::DOCSTART);
    initst();
    size_t tokens = 0;
    while (yylex() != tok::ENDINPUT) tokens++;
    poplexstate();
    fclose(fp);
    return tokens;
}

void forget() {
    parsedefs = nil;
    gc(collect);
}

void BM_lex(benchmark::State &state) {
    static bool started = [] {
        lexroots(INIT);
        return true;
    }();
    (void)started;
    std::string copy = document(static_cast<int>(state.range(0)));
    // A first pass grows the heap to what the text needs, so that the runs
    // time the lexing rather than the store's growth.
    size_t tokens = lexwhole(copy);
    forget();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lexwhole(copy));
        state.PauseTiming();
        forget();
        state.ResumeTiming();
    }
    state.counters["tokens"] = static_cast<double>(tokens);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size()));
}

}  // namespace

BENCHMARK(BM_decode)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lex)->Arg(4000)->Arg(8000)->Arg(16000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nThe lexer against decoding the same %zu bytes alone:\n", document(8000).size());
    // The runs of a fixed count carry it in their names.
    auto lex = [](int groups) { return "BM_lex/" + std::to_string(groups) + "/iterations:3"; };
    benchratio::ratio("lexing rate / decoding rate", benchratio::speed(k, lex(8000), "BM_decode/8000"));
    printf("\nTime per doubling of the document:\n");
    benchratio::ratio("lex 8000 / 4000 groups", benchratio::growth(k, lex(8000), lex(4000)), "<= 2.2x");
    benchratio::ratio("lex 16000 / 8000 groups", benchratio::growth(k, lex(16000), lex(8000)), "<= 2.2x");
    benchmark::Shutdown();
    return 0;
}
