// Reading and writing UTF-8 Z text through the Unicode layer: nextzchar over
// a memory stream of about 4 MB of ASCII mixed with Z symbols, and
// printzchar of the same characters into a plain memory buffer, each against
// a byte loop over the same bytes in memory (one byte loaded, or stored, at
// a time, as a reader or writer of a byte stream must).  The table after the
// runs gives the layer's rate as a ratio to its loop's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ucs.h"
#include "decoding.h"
#include "ratio.h"

using namespace tarno;

namespace {

// About 4 MB of Z text: ASCII words and layout with symbols of two, three
// and four bytes in UTF-8.
const std::string &ztext() {
    static const std::string text = [] {
        const std::string line =
            "\xE2\x88\x80 x : \xE2\x84\x95; s : \xF0\x9D\x94\xB8 \xE2\x80\xA2 "
            "x \xE2\x88\x88 s \xE2\x88\xA7 \xE2\x9F\xA8"
            "a, b\xE2\x9F\xA9 \xE2\x8A\x86 \xC3\xA9t\xC3\xA9 \xE2\x87\x92 count\xE2\x82\x81 = x + 1\n";
        std::string t;
        while (t.size() < 4 * 1024 * 1024) t += line;
        return t;
    }();
    return text;
}

const std::vector<zchartype> &zchars() {
    static const std::vector<zchartype> chars = [] {
        std::string copy = ztext();
        FILE *fp = fmemopen(copy.data(), copy.size(), "r");
        UFILE in = {fp, UTF8};
        std::vector<zchartype> cs;
        for (zchartype c; (c = nextzchar(&in)) != ZEOF;) cs.push_back(c);
        fclose(fp);
        return cs;
    }();
    return chars;
}

// The empty statement keeps the sum in a register from one byte to the next,
// so that the loop stays one byte at a time instead of being vectorised.
inline void onebyte(unsigned &sum) { asm volatile("" : "+r"(sum)); }

void BM_byteloop_read(benchmark::State &state) {
    const std::string &text = ztext();
    for (auto _ : state) {
        unsigned sum = 0;
        for (unsigned char b : text) {
            sum += b;
            onebyte(sum);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_decode_utf8(benchmark::State &state) { benchdecoding::decodeutf8(state, ztext()); }

void BM_byteloop_write(benchmark::State &state) {
    const std::string &text = ztext();
    std::vector<unsigned char> buf(text.size());
    for (auto _ : state) {
        unsigned char *p = buf.data();
        for (unsigned char b : text) {
            unsigned v = b;
            onebyte(v);
            *p++ = static_cast<unsigned char>(v);
        }
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_encode_utf8(benchmark::State &state) {
    const std::vector<zchartype> &cs = zchars();
    std::vector<char> buf(ztext().size() + 1);
    for (auto _ : state) {
        FILE *fp = fmemopen(buf.data(), buf.size(), "w");
        UFILE out = {fp, UTF8};
        for (zchartype c : cs) printzchar(&out, c);
        fclose(fp);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ztext().size()));
}

}  // namespace

BENCHMARK(BM_byteloop_read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decode_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_byteloop_write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_encode_utf8)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchratio::keeper k;
    benchmark::RunSpecifiedBenchmarks(&k);
    printf("\nUTF-8 through the Unicode layer against a byte loop over memory (%zu bytes):\n",
           ztext().size());
    benchratio::ratio("decode (nextzchar) / byte loop reading", benchratio::speed(k, "BM_decode_utf8", "BM_byteloop_read"), ">= 0.10x");
    benchratio::ratio("encode (printzchar) / byte loop writing", benchratio::speed(k, "BM_encode_utf8", "BM_byteloop_write"), ">= 0.10x");
    benchmark::Shutdown();
    return 0;
}
