// Decoding speed of UTF-8 Z text: nextzchar over a memory stream holding
// about 4 MB of ASCII mixed with Z symbols, against reading the same bytes
// with fgetc.  Both report bytes per second; their ratio is what counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ucs.h"

using namespace tarno;

namespace {

// About 4 MB of Z text: ASCII words and layout with symbols of two, three
// and four bytes in UTF-8.
const std::string &ztext() {
    static const std::string text = [] {
        const std::string line =
            "\xE2\x88\x80 x : \xE2\x84\x95; s : \xF0\x9D\x94\xB8 \xE2\x80\xA2 "
            "x \xE2\x88\x88 s \xE2\x88\xA7 \xE2\x9F\xA8a, b\xE2\x9F\xA9 \xE2\x8A\x86 "
            "\xC3\xA9t\xC3\xA9 \xE2\x87\x92 count\xE2\x82\x81 = x + 1\n";
        std::string t;
        while (t.size() < 4 * 1024 * 1024) t += line;
        return t;
    }();
    return text;
}

FILE *openztext(std::string &copy) { return fmemopen(copy.data(), copy.size(), "r"); }

void BM_nextzchar(benchmark::State &state) {
    std::string copy = ztext();
    size_t chars = 0;
    for (auto _ : state) {
        FILE *fp = openztext(copy);
        UFILE in = {fp, UTF8};
        zchartype sum = 0;
        chars = 0;
        for (zchartype c; (c = nextzchar(&in)) != ZEOF;) {
            sum += c;
            chars++;
        }
        benchmark::DoNotOptimize(sum);
        fclose(fp);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size()));
    state.counters["chars"] = static_cast<double>(chars);
}

void BM_fgetc_baseline(benchmark::State &state) {
    std::string copy = ztext();
    for (auto _ : state) {
        FILE *fp = openztext(copy);
        unsigned sum = 0;
        for (int b; (b = fgetc(fp)) != EOF;) sum += static_cast<unsigned>(b);
        benchmark::DoNotOptimize(sum);
        fclose(fp);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size()));
}

}  // namespace

BENCHMARK(BM_fgetc_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nextzchar)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
