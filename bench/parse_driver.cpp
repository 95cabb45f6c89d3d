// The parse driver over generated documents of 1,000 to 8,000 paragraphs
// (each size twice the one before): schema boxes, axiomatic boxes whose
// predicates use + and ∈ and refer to the Delta schema of the schema before
// (so that a Delta paragraph is generated for every fourth paragraph), zed
// paragraphs of given sets, and informal text.  Every run takes the whole
// document from yyparsedef to its end-of-document paragraph; the baseline
// lexes the same text with yylex alone.  The table gives the time per
// doubling of the document (linear work stays near 2) and the parse time as
// a multiple of lexing, for a document whose every paragraph brings new
// words and for one of few words (the symbol table's lookups then stay in
// cache, which shows the driver's own growth).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "benchparse.h"
#include "parse.h"
#include "ratio.h"
#include "types.h"

using namespace tarno;

namespace {

// With few words, only the schemas have names of their own; the variables
// and given sets take one of 50 names each, as in a document whose
// vocabulary stops growing.
const std::string &document(int paragraphs, bool fewwords = false) {
    static std::map<std::pair<int, bool>, std::string> made;
    auto it = made.find({paragraphs, fewwords});
    if (it != made.end()) return it->second;
    const std::string ps = " \u2029", ls = "\u2028";
    std::string t;
    for (int i = 0; i < paragraphs; i++) {
        std::string n = std::to_string(fewwords ? i % 50 : i), before = std::to_string(i - 1);
        switch (i % 4) {
        case 0: t += "\u250c S" + std::to_string(i) + " a" + n + ", b" + n + " : \u2115" + ls + " | a" + n + " = b" + n + " + 1" + ps; break;
        case 1: t += "\u2577 c" + n + " : \u2115" + ls + " | c" + n + " \u2208 \u2115 \u2227 \u0394S" + before + ps; break;
        case 2: t += "\u2500 [G" + n + ", H" + n + "]" + ps; break;
        default: t += "Some prose about paragraph " + n + ".\n\u2577 f" + n + " : \u2115 | f" + n + " = f" + n + " + 1 + f" + n + ps;
        }
    }
    return made[{paragraphs, fewwords}] = t;
}

// The templates of + and of the core's = and ∈, in force.
void templates() {
    celltype plus = yylookup(reinterpret_cast<const zchartype *>(U"+"));
    listtype temp = mkconslist(mkpair(mknatbox(NORMRAND), plus), mkconslist(mkpair(mknatbox(NORMRAND), bottom), nil));
    celltype fix = mkfix(FUNCAT, 30, TRUEBOOLE, temp);
    setfixtoks(fix, temp2toks(temp, TRUEBOOLE));
    setfixword(fix, plusword);
    for (celltype f : {fix, vardec_fix(equalsdec), vardec_fix(memdec)}) {
        yynewfixs(mkconslist(f, nil));
        yynewtokens(fix_toks(f));
    }
}

FILE *open(std::string &copy, nattype start) {
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    pushlexstate("bench", fp, start);
    initst();
    templates();
    return fp;
}

// The paragraphs delivered, reports among them.
size_t parsewhole(std::string &copy, size_t *reports) {
    open(copy, tok::DOCSTART);
    size_t taken = 0;
    *reports = 0;
    for (;;) {
        unsigned k = kindof(doordefval(yyparsedef()));
        if (k == con::enddocdef) break;
        taken++;
        if (k == con::yydef) ++*reports;
    }
    poplexstate();   // the driver closed the stream
    return taken;
}

size_t lexwhole(std::string &copy) {
    FILE *fp = open(copy, tok::DOCSTART);
    size_t tokens = 0;
    while (yylex() != tok::ENDINPUT) tokens++;
    poplexstate();
    fclose(fp);
    return tokens;
}

void forget() {
    yyclearfixs();
    parsedefroots(INIT);
    gc(benchparse::roots);
}

template <typename Run> void timed(benchmark::State &state, Run run) {
    benchparse::start();
    std::string copy = document(static_cast<int>(state.range(0)), state.range(1) != 0);
    benchheap::eachrun(state, copy, run, forget);
}

void BM_parse(benchmark::State &state) {
    size_t reports = 0, taken = 0;
    timed(state, [&](std::string &copy) { return taken = parsewhole(copy, &reports); });
    state.counters["paragraphs"] = static_cast<double>(taken);
    state.counters["reports"] = static_cast<double>(reports);
}

void BM_lex(benchmark::State &state) {
    timed(state, [](std::string &copy) { return lexwhole(copy); });
}

}  // namespace

#define SIZES(words) ->Args({1000, words})->Args({2000, words})->Args({4000, words})->Args({8000, words})
BENCHMARK(BM_parse) SIZES(0) SIZES(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lex) SIZES(0) SIZES(1)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto run = [](const char *name, int n, int words) {
        return std::string(name) + "/" + std::to_string(n) + "/" + std::to_string(words) + "/iterations:5";
    };
    for (int words : {0, 1}) {
        printf("\nTime per doubling of the document, %s (time at 2n / time at n; linear is 2):\n",
               words ? "few words (50 of each kind)" : "new words in every paragraph");
        for (int n = 1000; n < 8000; n *= 2) {
            std::string what = "parse " + std::to_string(2 * n) + " / " + std::to_string(n) + " paragraphs";
            benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_parse", 2 * n, words), run("BM_parse", n, words)),
                              "<= 2.2");
            what = "lex " + std::to_string(2 * n) + " / " + std::to_string(n) + " paragraphs (the same text)";
            benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_lex", 2 * n, words), run("BM_lex", n, words)));
        }
        printf("Parsing against lexing the same %zu bytes:\n", document(8000, words != 0).size());
        benchratio::ratio("parse time / lex time, 8000 paragraphs",
                          benchratio::growth(k, run("BM_parse", 8000, words), run("BM_lex", 8000, words)));
    }
    benchmark::Shutdown();
    return 0;
}
