// What the fuzz targets of the checker share: a small prelude as the
// preprocessor writes it, and the start and reset of a run that reads it
// and then the input as UTF-8 Unicode Z text; and such a run whole, each
// paragraph the checker delivers handed to the caller down to the end
// paragraph (never more than a few per character).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check.h"
#include "types.h"
#include "univ.h"
#include "registry.h"
#include "user.h"
#include "zlib.h"

namespace fuzzcheck {

// The number type, the natural numbers and addition with its operator
// word, then the file of the fuzzed text.
inline const char prelude[] =
    "\ue002\"/lib/prelude.z\" 0\u2028"
    "\u2500section prelude\u2029"
    "\ue007+ I\u2028"
    "\u2500function 30 leftassoc (_ + _)\u2029"
    "\u2500[ \U0001d538 ]\u2029"
    "\u2577\u2115 : \u2119 \U0001d538\u2029"
    "\u2577_ + _ : \u2119 ((\U0001d538 \u00d7 \U0001d538) \u00d7 \U0001d538)\u2029"
    "\ue002\"/s/fuzz.z\" 0\u2028";

// The checker started on the prelude and the input, as performspec starts
// it once the document is found; the text must outlive the run.
inline void startrun(std::string &text) {
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    if (fp == nullptr) abort();
    tarno::pushlexstate("fuzz", fp, tarno::tok::DOCSTART);
    tarno::initst();
    tarno::uu_kit = {[] { return tarno::rdivword; }, [] { return tarno::uminusword; }, [] { return tarno::rdivdec; },
                     [] { return tarno::uminusdec; }, tarno::decfix};
    tarno::docstkpush(tarno::bottom, tarno::bottom);
}

// After the end paragraph: the next run reads a fresh set of documents.
inline void endrun() {
    using namespace tarno;
    poplexstate();   // the driver closed the stream at the end
    documents = nil;
    natdec = bottom;
    arithmosdec = bottom;
    checkroots(INIT);   // the context stack, the stand-by document, the indexes
    yyclearfixs();
    parsedefroots(INIT);
}

// Once per process, before the first run.
inline void start() {
    tarno::globalroots(tarno::INIT);
    tarno::encoding = tarno::UTF8;
    tarno::installschemalookup();
    tarno::installslottokens();
}

template <class Each>
void run(const uint8_t *data, size_t size, Each each) {
    using namespace tarno;
    std::string text = prelude;
    text.append(reinterpret_cast<const char *>(data), size);
    startrun(text);
    // Every paragraph holds at least one character, and each makes a few
    // reports at most besides itself.
    size_t delivered = 0;
    for (;;) {
        celltype def = cknextdef();
        if (++delivered > 8 * text.size() + 8) abort();
        each(def);
        if (kindof(doordefval(def)) == con::enddef) break;
    }
    endrun();
}

}  // namespace fuzzcheck
