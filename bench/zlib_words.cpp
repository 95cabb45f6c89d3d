// Interning words in the symbol table against a std::unordered_map of the
// same spellings, in one run.  The spellings look like a specification's:
// identifiers of 1 to 12 letters and digits, some with Greek or
// mathematical letters, and operator words " _ op _ ".  Sizes: 2,000 words
// (a document of a few hundred paragraphs) and 20,000 (a large one).
// "lookup": every word already interned; "intern": every word new, into an
// empty table.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "benchheap.h"
#include "ratio.h"
#include "zlib.h"

using namespace tarno;

namespace {

// Sets up the symbol table only when benchheap::startheap returns true, so later calls leave the
// current table in place; BM_TableLookup resets it itself.
void startheap() {
    if (benchheap::startheap()) p_symtable(INIT);
}

// Builds each size's list once and caches it. The generator is seeded with n, so a size gets the
// same spellings in every run. Only new spellings are kept, so the list holds exactly n distinct
// words. About one word in ten is an operator word of one or two operator characters. Otherwise it
// is an identifier of 1 to 12 characters whose first character is one of the 52 ASCII letters.
const std::vector<std::u32string> &spellings(size_t n) {
    static std::unordered_map<size_t, std::vector<std::u32string>> made;
    auto &v = made[n];
    if (!v.empty()) return v;
    std::mt19937 rng(static_cast<unsigned>(n));
    const std::u32string letters = U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u03b1\u03b2\u2115";
    const std::u32string ops = U"+-*<>=\u2264\u2265\u2286\u222a\u2229\u21a6";
    std::unordered_map<std::u32string, int> seen;
    while (v.size() < n) {
        std::u32string s;
        if (rng() % 10 == 0) {
            s = U" _ ";
            s += ops[rng() % ops.size()];
            if (rng() % 2) s += ops[rng() % ops.size()];
            s += U" _ ";
        } else {
            size_t len = 1 + rng() % 12;
            for (size_t i = 0; i < len; i++) s += letters[rng() % (i == 0 ? 52 : letters.size())];
        }
        // A repeated spelling is dropped, so the loop may take more than n rounds.
        if (seen.emplace(s, 0).second) v.push_back(s);
    }
    return v;
}

// Hands findword the string's null-terminated UTF-32 buffer as zchartype characters.
const zchartype *Z(const std::u32string &s) { return reinterpret_cast<const zchartype *>(s.c_str()); }

// Every word is interned once before timing, so each timed findword finds an existing entry.
void BM_TableLookup(benchmark::State &state) {
    startheap();
    p_symtable(INIT);
    const auto &words = spellings(static_cast<size_t>(state.range(0)));
    for (const auto &w : words) findword(Z(w));
    for (auto _ : state)
        for (const auto &w : words) benchmark::DoNotOptimize(findword(Z(w)));
}

// Each value is the word's index cast to celltype. find always hits, because every word was
// inserted.
void BM_MapLookup(benchmark::State &state) {
    const auto &words = spellings(static_cast<size_t>(state.range(0)));
    std::unordered_map<std::u32string, celltype> map;
    for (size_t i = 0; i < words.size(); i++) map.emplace(words[i], static_cast<celltype>(i));
    for (auto _ : state)
        for (const auto &w : words) benchmark::DoNotOptimize(map.find(w)->second);
}

// Each iteration starts from an empty table, so every timed findword adds a new word.
void BM_TableIntern(benchmark::State &state) {
    startheap();
    const auto &words = spellings(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        p_symtable(INIT);   // the old table is garbage; the store grows, never collected here
        for (const auto &w : words) benchmark::DoNotOptimize(findword(Z(w)));
    }
}

// The map is built and destroyed inside each iteration, so freeing its nodes is timed along with
// the insertions.
void BM_MapIntern(benchmark::State &state) {
    const auto &words = spellings(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<std::u32string, celltype> map;
        for (size_t i = 0; i < words.size(); i++) benchmark::DoNotOptimize(map.emplace(words[i], static_cast<celltype>(i)));
    }
}

}  // namespace

BENCHMARK(BM_TableLookup)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapLookup)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
// The fixed count of 20 bounds how far the store grows, since the interning runs reset the table
// and collect nothing. It also puts "/iterations:20" into the run names that main looks up.
BENCHMARK(BM_TableIntern)->Arg(2000)->Arg(20000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapIntern)->Arg(2000)->Arg(20000)->Iterations(20)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nSymbol table against std::unordered_map of the same spellings (speed, higher is faster):\n");
    // Results are found by their run names, which must match the registrations above exactly.
    benchratio::ratio("lookup, 2,000 words", benchratio::speed(k, "BM_TableLookup/2000", "BM_MapLookup/2000"));
    benchratio::ratio("lookup, 20,000 words", benchratio::speed(k, "BM_TableLookup/20000", "BM_MapLookup/20000"));
    benchratio::ratio("intern, 2,000 words", benchratio::speed(k, "BM_TableIntern/2000/iterations:20", "BM_MapIntern/2000/iterations:20"));
    benchratio::ratio("intern, 20,000 words", benchratio::speed(k, "BM_TableIntern/20000/iterations:20", "BM_MapIntern/20000/iterations:20"));
    benchmark::Shutdown();
    return 0;
}
