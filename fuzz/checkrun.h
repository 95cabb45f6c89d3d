// Shared by the fuzz targets that run the checker: a small prelude as the
// preprocessor writes one, and a run that reads the prelude and then the
// input as UTF-8 Unicode Z text, handing each paragraph the checker
// delivers to the caller down to the end paragraph (never more than a few
// per character), then forgets every document so that the next run starts
// afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check.h"
#include "types.h"
#include "univ.h"
#include "zlib.h"

namespace fuzzcheck {

// The number type, the natural numbers and addition with its operator
// word.
inline const char prelude[] =
    "\ue002\"/lib/prelude.z\" 0\u2028"
    "\u2500section prelude\u2029"
    "\ue007+ I\u2028"
    "\u2500function 30 leftassoc (_ + _)\u2029"
    "\u2500[ \U0001d538 ]\u2029"
    "\u2577\u2115 : \u2119 \U0001d538\u2029"
    "\u2577_ + _ : \u2119 ((\U0001d538 \u00d7 \U0001d538) \u00d7 \U0001d538)\u2029"
    "\ue002\"/s/fuzz.z\" 0\u2028";

// Once per process, before the first run.
inline void start() {
    tarno::globalroots(tarno::INIT);
    tarno::encoding = tarno::UTF8;
    tarno::installschemalookup();
}

template <class Each>
void run(const uint8_t *data, size_t size, Each each) {
    using namespace tarno;
    std::string text = prelude;
    text.append(reinterpret_cast<const char *>(data), size);
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    if (fp == nullptr) abort();
    // What performspec does once the document is found.
    pushlexstate("fuzz", fp, tok::DOCSTART);
    initst();
    uu_kit = {[] { return rdivword; }, [] { return uminusword; }, [] { return rdivdec; },
              [] { return uminusdec; }, decfix};
    docstkpush(bottom, bottom);
    // Every paragraph holds at least one character, and each makes a few
    // reports at most besides itself.
    size_t delivered = 0;
    for (;;) {
        celltype def = cknextdef();
        if (++delivered > 8 * text.size() + 8) abort();
        each(def);
        if (kindof(doordefval(def)) == con::enddef) break;
    }
    poplexstate();   // the driver closed the stream at the end
    documents = nil;
    natdec = bottom;
    arithmosdec = bottom;
    checkroots(INIT);   // the context stack, the stand-by document, the indexes
    yyclearfixs();
    parsedefroots(INIT);
}

}  // namespace fuzzcheck
