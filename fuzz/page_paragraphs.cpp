// Fuzz target for the typesetting of paragraphs: the bytes are read as a
// UTF-8 Unicode Z document through the parse driver, and every paragraph it
// delivers that has a layout is typeset in the plain style into a string,
// as the plain output of the reports and the specification is.  No input
// may crash it or reach an internal error.  A collection every few hundred
// runs, outside any parse, keeps the heap to the roots.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pagerun.h"
#include "parse.h"
#include "types.h"
#include "univ.h"

using namespace tarno;

namespace {

// The typesetting's roots and then those of the reader.
void roots() {
    pageroots(GC);
    for (void (*r)(rootops) : {lexroots, coreroots, kitsroots}) r(GC);
}

bool laidout(unsigned kind) {
    switch (kind) {
    case con::axidef:
    case con::datdef:
    case con::givdef:
    case con::sectdef:
    case con::thmdef:
    case con::fixdef:
    case con::yydef:
    case con::errordef: return true;
    default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        lexroots(INIT);
        pageroots(INIT);
        fuzzpage::startmaps();
        initcoreroots();
        initkitsroots();
        encoding = UTF8;
        return true;
    }();
    (void)started;
    // At least one byte: fmemopen refuses an empty buffer.
    std::vector<uint8_t> bytes(size > 0 ? size : 1, ' ');
    if (size > 0) memcpy(bytes.data(), data, size);
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    if (fp == nullptr) abort();
    pushlexstate("fuzz", fp, tok::DOCSTART);
    initst();
    size_t taken = 0;
    for (;;) {
        celltype def = yyparsedef();
        unsigned kind = kindof(doordefval(def));
        if (kind == con::enddocdef) break;
        if (++taken > 3 * bytes.size() + 3) abort();
        if (laidout(kind)) myfree(sput(putdef, def, con::asciistyle));
    }
    // The driver closed the stream at the end.
    poplexstate();
    yyclearfixs();
    yyreports.clear();
    parsedefroots(INIT);
    static unsigned count = 0;
    if (++count % 256 == 0) gc(roots);
    return 0;
}
