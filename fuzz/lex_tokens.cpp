// Fuzz target for the lexer: the first byte chooses the encoding (UNKNOWN,
// UCS-4, UTF-8 or UTF-16BE), the rest is lexed as a document to the end of
// the input, in each of the three languages' rules as the text switches
// them.  Every token but the end consumes input, so a run gives at most one
// token per character read; a collection every few hundred runs keeps the
// heap to what the roots hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "parse.h"

using namespace tarno;

namespace {

size_t charcount(encodingtype e, std::vector<uint8_t> &bytes) {
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    if (fp == nullptr) abort();
    UFILE in = {fp, e};
    size_t n = 0;
    while (nextzchar(&in) != ZEOF) n++;
    fclose(fp);
    return n;
}

void collect() { lexroots(GC); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        lexroots(INIT);
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    encoding = static_cast<encodingtype>(data[0] % 4);
    // At least one byte: fmemopen refuses an empty buffer.
    std::vector<uint8_t> bytes(size > 1 ? size - 1 : 1, 0);
    if (size > 1) memcpy(bytes.data(), data + 1, size - 1);
    size_t chars = charcount(encoding, bytes);
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    if (fp == nullptr) abort();
    pushlexstate("fuzz", fp, tok::DOCSTART);
    initst();
    yylex();
    size_t tokens = 0;
    while (yylex() != tok::ENDINPUT)
        if (++tokens > chars) abort();   // a token that consumed nothing
    poplexstate();
    fclose(fp);
    parsedefs = nil;
    yyreports.clear();
    static unsigned runs = 0;
    if (++runs % 256 == 0) gc(collect);
    return 0;
}
