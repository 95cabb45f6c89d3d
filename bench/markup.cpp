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

// A paragraph of the generated document: its number stands between the two
// texts.
struct paragraphform {
    const char *before;
    const char *after;
};

// The head, then N paragraphs that take the three forms in turn.
std::string document(int paragraphs, const char *head, const paragraphform (&forms)[3]) {
    std::string d = head;
    for (int i = 0; i < paragraphs; i++) {
        const paragraphform &f = forms[i % 3];
        d += f.before + std::to_string(i) + f.after;
    }
    return d;
}

std::string latexdocument(int paragraphs) {
    static const paragraphform forms[3] = {
        {"\\begin{schema}{Op",
         "}\n\\Delta State \\\\\nx?, y_1 : \\nat\n\\where\n"
         "known' = known \\cup \\{x?\\} \\\\\ny_1 \\in \\power known^2 - 1\n\\end{schema}\n"},
        {"Some informal text about paragraph ", ", with $a < b$ in it.\n\n"},
        {"\\begin{zed}\nS", " == \\{ x : \\nat | x < 10 @ x * x \\}\n\\end{zed}\n"},
    };
    return document(paragraphs,
                    "\\begin{zsection} \\SECTION prelude \\end{zsection}\n"
                    "%%Zinchar \\cup U+222A\n%%Zinchar \\in U+2208\n%%Zchar \\nat U+2115\n"
                    "%%Zprechar \\power U+2119\n%%Zchar \\Delta U+0394\n%%Zinword \\where |\n"
                    "\\begin{zsection} \\SECTION spec \\parents prelude \\end{zsection}\n",
                    forms);
}

std::string troffdocument(int paragraphs) {
    static const paragraphform forms[3] = {
        {".ZS Op", "\nDELTAState\nx?, y^1: nat\n.ZM\n"
                   "known' = known cup {x?}\ny^1 mem power known \\(mu 2 - 1\n.ZE\n"},
        {"Some informal text about paragraph ", ", with a < b in it.\n.PP\n"},
        {".ZH\nS", " == { x: nat | x < 10 @ x * x }\n.ZE\n"},
    };
    return document(paragraphs,
                    ".ZH\nsection prelude\n.ZE\n.Zo cup U+222A\n.Zo mem U+2208\n.Zo nat U+2115\n"
                    ".Zo power U+2119\n.ZH\nsection spec parents prelude\n.ZE\n",
                    forms);
}

// Runs `pass` from a memory copy of doc into a memory buffer; the number of
// bytes it wrote.
template <class F>
size_t throughmemory(const std::string &doc, F pass) {
    std::string copy = doc;
    FILE *in = fmemopen(copy.data(), copy.size(), "r");
    char *buf = nullptr;
    size_t len = 0;
    FILE *out = open_memstream(&buf, &len);
    pass(in, out);
    fclose(in);
    fclose(out);
    free(buf);
    return len;
}

void convert(benchmark::State &state, markupkind kind, const std::string &doc) {
    FILE *err = fopen("/dev/null", "w");
    size_t produced = 0;
    for (auto _ : state) {
        int status = 0;
        produced = throughmemory(doc, [&](FILE *in, FILE *out) {
            status = runmarkup(kind, {"bench"}, in, out, err);
        });
        if (status != 0) state.SkipWithError("conversion failed");
    }
    fclose(err);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
    state.counters["input_bytes"] = static_cast<double>(doc.size());
    state.counters["output_bytes"] = static_cast<double>(produced);
}

void copybytes(benchmark::State &state, const std::string &doc) {
    for (auto _ : state) {
        throughmemory(doc, [](FILE *in, FILE *out) {
            for (int c; (c = fgetc(in)) != EOF;) fputc(c, out);
        });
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
