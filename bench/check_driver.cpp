// The checker's driver over generated documents of 1,000 to 8,000
// paragraphs (each size twice the one before): a prelude, then eight
// sections, each importing the one before, of given sets, schema
// boxes and axiomatic boxes (each declaring new global names, so that the
// environment grows with the document) and informal text.  Every run takes
// the whole document from cknextdef to its end paragraph; the baseline
// reads the same text with the parse driver alone.  The table gives the
// time per doubling of the document (linear work stays near 2) and the
// check time as a multiple of parsing.  The heap is large enough that no
// collection runs inside a run (the counter shows it): collections copy
// everything the documents hold, which is the heap's cost, not the
// driver's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "benchheap.h"
#include "check.h"
#include "ratio.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

using namespace tarno;

namespace {

const std::string &document(int paragraphs) {
    static std::map<int, std::string> made;
    auto it = made.find(paragraphs);
    if (it != made.end()) return it->second;
    const std::string ps = "\u2029", ls = "\u2028";
    std::string t = "\u2500section prelude" + ps + "\u2500[ \U0001d538 ]" + ps + "\u2577\u2115 : \u2119 \U0001d538" + ps;
    for (int i = 0; i < paragraphs; i++) {
        std::string n = std::to_string(i);
        int part = paragraphs / 8;
        if (i % part == 0) {
            std::string s = std::to_string(i / part);
            t += "\u2500section s" + s + (i == 0 ? "" : " parents s" + std::to_string(i / part - 1)) + ps;
        }
        switch (i % 4) {
        case 0: t += "\u2500[ G" + n + ", H" + n + " ]" + ps; break;
        case 1: t += "\u250cS" + n + " a" + n + ", b" + n + " : \u2115" + ls + " | a" + n + " = b" + n + ps; break;
        case 2: t += "\u2577c" + n + " : \u2115" + ls + " | c" + n + " \u2208 \u2115" + ps; break;
        default: t += "Some prose about paragraph " + n + "." + ps;
        }
    }
    return made[paragraphs] = t;
}

void start() {
    // A heap that the largest document does not fill to the point of a
    // collection between paragraphs: the figures are the driver's own.
    static bool sized = [] {
        initheapsize(262144);
        return true;
    }();
    (void)sized;
    if (!benchheap::startheap()) return;
    globalroots(INIT);
    installschemalookup();
    encoding = UTF8;
}

FILE *open(std::string &copy) {
    FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    pushlexstate("bench", fp, tok::DOCSTART);
    initst();
    return fp;
}

// The paragraphs delivered, the end paragraph among them.
size_t checkwhole(std::string &copy) {
    open(copy);
    docstkpush(bottom, bottom);
    size_t delivered = 1;
    while (kindof(doordefval(cknextdef())) != con::enddef) delivered++;
    poplexstate();   // the driver closed the stream
    return delivered;
}

size_t parsewhole(std::string &copy) {
    open(copy);
    size_t taken = 0;
    while (kindof(doordefval(yyparsedef())) != con::enddocdef) taken++;
    poplexstate();
    return taken;
}

void forget() {
    documents = nil;
    natdec = arithmosdec = bottom;
    checkroots(INIT);
    yyclearfixs();
    parsedefroots(INIT);
    gc(hp_collectroots);
}

template <typename Run> void timed(benchmark::State &state, Run run) {
    start();
    std::string copy = document(static_cast<int>(state.range(0)));
    benchheap::eachrun(state, copy, run, forget);
}

unsigned collections = 0;

void BM_check(benchmark::State &state) {
    size_t delivered = 0;
    unsigned during = 0;
    hp_hooks.gcbegin = [](nattype) { collections++; };
    timed(state, [&](std::string &copy) {
        unsigned before = collections;
        delivered = checkwhole(copy);
        during = collections - before;
        return delivered;
    });
    state.counters["delivered"] = static_cast<double>(delivered);
    // Those cknextdef ran in the last run, between paragraphs.
    state.counters["collections"] = static_cast<double>(during);
}

void BM_parse(benchmark::State &state) {
    timed(state, [](std::string &copy) { return parsewhole(copy); });
}

}  // namespace

#define SIZES ->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)
BENCHMARK(BM_check) SIZES->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse) SIZES->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    auto run = [](const char *name, int n) { return std::string(name) + "/" + std::to_string(n) + "/iterations:5"; };
    printf("\nTime per doubling of the document (time at 2n / time at n; linear is 2):\n");
    for (int n = 1000; n < 8000; n *= 2) {
        std::string what = "check " + std::to_string(2 * n) + " / " + std::to_string(n) + " paragraphs";
        benchratio::ratio(what.c_str(), benchratio::growth(k, run("BM_check", 2 * n), run("BM_check", n)), "<= 2.2");
    }
    printf("Checking against parsing the same %zu bytes:\n", document(8000).size());
    benchratio::ratio("check time / parse time, 8000 paragraphs",
                      benchratio::growth(k, run("BM_check", 8000), run("BM_parse", 8000)));
    benchmark::Shutdown();
    return 0;
}
