// optable on a generated 32 MB document (sections of operator templates,
// schemas, axiomatic boxes, directive lines and informal text), read from a
// file and written to /dev/null, in UTF-8 and in UCS-4.  Two baselines run
// on the same file in the same iteration:
// - the reader's former cost floor: decoding every character with one ftell
//   before each, as the reader once asked the stream for its offset (the
//   former program did all that and its paragraph work besides), reported
//   as "ftell_per_char_x", how many times longer that takes than the whole
//   of optable now;
// - a plain byte copy with fgetc and fputc, reported as "copy_x", how many
//   times longer optable takes than the copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "eject.h"
#include "optable.h"
#include "ucs.h"

using namespace tarno;

namespace {

constexpr size_t documentbytes = 32u << 20;

std::string utf8(char32_t c) {
    std::string s;
    UFILE out = {nullptr, UTF8};
    char *buf = nullptr;
    size_t len = 0;
    out.fp = open_memstream(&buf, &len);
    printzchar(&out, c);
    fclose(out.fp);
    s.assign(buf, len);
    free(buf);
    return s;
}

// One section of the document; its number makes its names its own.
std::string section(int n) {
    const std::string L = utf8(0x2028), P = utf8(0x2029), Z = utf8(0x2500), AX = utf8(0x2577),
                      SCH = utf8(0x250C), LINE = utf8(0xE006), POW = utf8(0x2119), IN = utf8(0x2208);
    std::string k = std::to_string(n);
    std::string s = Z + " section s" + k + " parents standard_toolkit" + P + L;
    s += "Informal text about section " + k + ", which declares a few operators." + L;
    s += Z + " function 30 leftassoc ( _ plus" + k + " _ )" + L + "relation ( _ within" + k + " _ )" + L +
         "generic ( if" + k + " _ then ,, fi )" + P + L;
    for (int i = 0; i < 8; i++) {
        std::string j = std::to_string(i);
        s += LINE + std::to_string(10 * i) + L;
        s += SCH + " State" + j + L + "known : " + POW + " NAME" + L + "count : " + POW + " NAME" + L + "| count" + j +
             " within" + k + " known" + P + L;
        s += AX + " limit" + j + " : NAME" + L + "| limit" + j + " " + IN + " known" + P + L;
        s += "More informal text, line " + j + "." + L;
    }
    return s;
}

// The document in the given encoding, written to a file of its own.
std::string writedocument(encodingtype encoding) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("optable-bench-" + std::to_string(static_cast<int>(encoding)))).string();
    FILE *fp = fopen(path.c_str(), "w");
    UFILE out = {fp, encoding};
    size_t written = 0;
    for (int n = 0; written < documentbytes; n++) {
        std::string s = section(n);
        if (encoding == UTF8) {
            fwrite(s.data(), 1, s.size(), fp);
        } else {
            FILE *in = fmemopen(s.data(), s.size(), "r");
            UFILE u = {in, UTF8};
            for (zchartype c; (c = nextzchar(&u)) != ZEOF;) printzchar(&out, c);
            fclose(in);
        }
        written = static_cast<size_t>(ftell(fp));
    }
    fclose(fp);
    return path;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double runoptable(const std::string &path, encodingtype encoding) {
    auto t0 = std::chrono::steady_clock::now();
    inputpath = path.c_str();
    FILE *in = fopen(path.c_str(), "r");
    FILE *out = fopen("/dev/null", "w");
    std::unique_ptr<document> doc = readsectsfrom(in, encoding);
    printsectsto(out, nullptr, *doc, encoding);
    fclose(out);
    fclose(in);
    return seconds(t0);
}

double runftellperchar(const std::string &path, encodingtype encoding) {
    auto t0 = std::chrono::steady_clock::now();
    UFILE in = {fopen(path.c_str(), "r"), encoding};
    long sum = 0;
    for (;;) {
        long offset = ftell(in.fp);
        if (nextzchar(&in) == ZEOF) break;
        sum += offset;
    }
    benchmark::DoNotOptimize(sum);
    fclose(in.fp);
    return seconds(t0);
}

double runcopy(const std::string &path) {
    auto t0 = std::chrono::steady_clock::now();
    FILE *in = fopen(path.c_str(), "r");
    FILE *out = fopen("/dev/null", "w");
    for (int c; (c = fgetc(in)) != EOF;) fputc(c, out);
    fclose(out);
    fclose(in);
    return seconds(t0);
}

void BM_optable(benchmark::State &state) {
    programname = "optable";
    encodingtype encoding = static_cast<encodingtype>(state.range(0));
    std::string path = writedocument(encoding);
    double optable = 0, ftellperchar = 0, copy = 0;
    for (auto _ : state) {
        double t = runoptable(path, encoding);
        state.SetIterationTime(t);
        optable += t;
        ftellperchar += runftellperchar(path, encoding);
        copy += runcopy(path);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * documentbytes));
    state.counters["ftell_per_char_x"] = ftellperchar / optable;
    state.counters["copy_x"] = optable / copy;
}

}  // namespace

BENCHMARK(BM_optable)
    ->ArgName("encoding")
    ->Arg(UTF8)
    ->Arg(UCS4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
