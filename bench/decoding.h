// The baseline of the benchmarks of Z text readers: decoding UTF-8 bytes in
// memory through nextzchar alone, to the end of the input, as often as the
// run asks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ucs.h"

namespace benchdecoding {

inline void decodeutf8(benchmark::State &state, std::string copy) {
    using namespace tarno;
    for (auto _ : state) {
        FILE *fp = fmemopen(copy.data(), copy.size(), "r");
        UFILE in = {fp, UTF8};
        zchartype sum = 0;
        for (zchartype c; (c = nextzchar(&in)) != ZEOF;) sum += c;
        benchmark::DoNotOptimize(sum);
        fclose(fp);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size()));
}

}  // namespace benchdecoding
