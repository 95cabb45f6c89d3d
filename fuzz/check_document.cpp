// Fuzz target for the checker: a small prelude, then the input read as
// UTF-8 Unicode Z text, delivered paragraph by paragraph by the checker
// down to its end paragraph, never more paragraphs than a few per
// character.  Each run starts from no documents and an empty context
// stack; a collection every few dozen runs keeps the heap to the roots.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "types.h"
#include "univ.h"
#include "zlib.h"

using namespace tarno;

namespace {

// The number type, the natural numbers and addition with its operator
// word, as the preprocessor writes a prelude.
const char prelude[] =
    "\ue002\"/lib/prelude.z\" 0\u2028"
    "\u2500section prelude\u2029"
    "\ue007+ I\u2028"
    "\u2500function 30 leftassoc (_ + _)\u2029"
    "\u2500[ \U0001d538 ]\u2029"
    "\u2577\u2115 : \u2119 \U0001d538\u2029"
    "\u2577_ + _ : \u2119 ((\U0001d538 \u00d7 \U0001d538) \u00d7 \U0001d538)\u2029"
    "\ue002\"/s/fuzz.z\" 0\u2028";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        globalroots(INIT);
        encoding = UTF8;
        installschemalookup();
        return true;
    }();
    (void)started;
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
    while (kindof(doordefval(cknextdef())) != con::enddef)
        if (++delivered > 8 * text.size() + 8) abort();
    poplexstate();   // the driver closed the stream at the end
    // The next run reads a fresh set of documents.
    documents = nil;
    natdec = bottom;
    arithmosdec = bottom;
    checkroots(INIT);   // the context stack, the stand-by document, the indexes
    yyclearfixs();
    parsedefroots(INIT);
    static unsigned runs = 0;
    if (++runs % 32 == 0) gc(hp_collectroots);
    return 0;
}
