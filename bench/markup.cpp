// Conversion speed of the mark-up converters: a generated document of N
// paragraphs (schemas, zed paragraphs and informal text, with keys from a
// prelude) through rararor's and roffmark's stages, against copying the
// same bytes with fgetc and fputc.  Every run reports bytes per second; the
// runs at 1000, 4000 and 16000 paragraphs show that the time grows linearly
// with the size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "markup.h"

using namespace tarno;

namespace {

std::string latexdocument(int paragraphs) {
    std::string d =
        "\\begin{zsection} \\SECTION prelude \\end{zsection}\n"
        "%%Zinchar \\cup U+222A\n%%Zinchar \\in U+2208\n%%Zchar \\nat U+2115\n"
        "%%Zprechar \\power U+2119\n%%Zchar \\Delta U+0394\n%%Zinword \\where |\n"
        "\\begin{zsection} \\SECTION spec \\parents prelude \\end{zsection}\n";
    for (int i = 0; i < paragraphs; i++) {
        std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            d += "\\begin{schema}{Op" + n + "}\n\\Delta State \\\\\nx?, y_1 : \\nat\n\\where\n"
                 "known' = known \\cup \\{x?\\} \\\\\ny_1 \\in \\power known^2 - 1\n\\end{schema}\n";
            break;
        case 1:
            d += "Some informal text about paragraph " + n + ", with $a < b$ in it.\n\n";
            break;
        default:
            d += "\\begin{zed}\nS" + n + " == \\{ x : \\nat | x < 10 @ x * x \\}\n\\end{zed}\n";
        }
    }
    return d;
}

std::string troffdocument(int paragraphs) {
    std::string d =
        ".ZH\nsection prelude\n.ZE\n.Zo cup U+222A\n.Zo mem U+2208\n.Zo nat U+2115\n"
        ".Zo power U+2119\n.ZH\nsection spec parents prelude\n.ZE\n";
    for (int i = 0; i < paragraphs; i++) {
        std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            d += ".ZS Op" + n + "\nDELTAState\nx?, y^1: nat\n.ZM\n"
                 "known' = known cup {x?}\ny^1 mem power known \\(mu 2 - 1\n.ZE\n";
            break;
        case 1:
            d += "Some informal text about paragraph " + n + ", with a < b in it.\n.PP\n";
            break;
        default:
            d += ".ZH\nS" + n + " == { x: nat | x < 10 @ x * x }\n.ZE\n";
        }
    }
    return d;
}

void convert(benchmark::State &state, markupkind kind, const std::string &doc) {
    FILE *err = fopen("/dev/null", "w");
    size_t produced = 0;
    for (auto _ : state) {
        std::string copy = doc;
        FILE *in = fmemopen(copy.data(), copy.size(), "r");
        char *buf = nullptr;
        size_t len = 0;
        FILE *out = open_memstream(&buf, &len);
        int status = runmarkup(kind, {"bench"}, in, out, err);
        fclose(in);
        fclose(out);
        produced = len;
        free(buf);
        if (status != 0) state.SkipWithError("conversion failed");
    }
    fclose(err);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
    state.counters["input_bytes"] = static_cast<double>(doc.size());
    state.counters["output_bytes"] = static_cast<double>(produced);
}

void copybytes(benchmark::State &state, const std::string &doc) {
    for (auto _ : state) {
        std::string copy = doc;
        FILE *in = fmemopen(copy.data(), copy.size(), "r");
        char *buf = nullptr;
        size_t len = 0;
        FILE *out = open_memstream(&buf, &len);
        for (int c; (c = fgetc(in)) != EOF;) fputc(c, out);
        fclose(in);
        fclose(out);
        free(buf);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_rararor(benchmark::State &state) {
    convert(state, LATEXMARKUP, latexdocument(static_cast<int>(state.range(0))));
}
void BM_roffmark(benchmark::State &state) {
    convert(state, TROFFMARKUP, troffdocument(static_cast<int>(state.range(0))));
}
void BM_copy_latex(benchmark::State &state) {
    copybytes(state, latexdocument(static_cast<int>(state.range(0))));
}
void BM_copy_troff(benchmark::State &state) {
    copybytes(state, troffdocument(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_copy_latex)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rararor)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copy_troff)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_roffmark)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
