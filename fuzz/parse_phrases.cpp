// Fuzz target for the parser: the first byte chooses the start token (a
// document or one of the nine phrases), the rest is read as UTF-8 Unicode Z
// text.  A phrase is parsed by one call; a document is read through the
// parse driver, paragraph by paragraph, to its end-of-document paragraph,
// never more paragraphs than a few per character.  The
// templates of the operators most phrases use are in force; a collection
// every few hundred runs, outside any parse, keeps the heap to the roots.
// The toolkit's roots stand in for the toolkit a session reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "parse.h"
#include "types.h"
#include "univ.h"

using namespace tarno;

namespace {

void roots() {
    lexroots(GC);
    coreroots(GC);
    kitsroots(GC);
}

// The template of an infix function or relation word, in force.
void infix(const char32_t *word, const char32_t *whole, nattype prec, ordtype cat) {
    celltype w = yylookup(reinterpret_cast<const zchartype *>(word));
    listtype temp = mkconslist(mkpair(mknatbox(NORMRAND), w), mkconslist(mkpair(mknatbox(NORMRAND), bottom), nil));
    celltype fix = mkfix(cat, prec, TRUEBOOLE, temp);
    setfixtoks(fix, temp2toks(temp, cat == RELCAT ? FALSEBOOLE : TRUEBOOLE));
    setfixword(fix, yylookup(reinterpret_cast<const zchartype *>(whole)));
    yynewfixs(mkconslist(fix, nil));
    yynewtokens(fix_toks(fix));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = [] {
        lexroots(INIT);
        initcoreroots();
        initkitsroots();
        // Fractional numerals become terms through the toolkit's division.
        uu_kit = {[] { return rdivword; }, [] { return uminusword; }, [] { return rdivdec; },
                  [] { return uminusdec; }, decfix};
        encoding = UTF8;
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    nattype start = tok::DECSTART + data[0] % 10;
    // At least one byte: fmemopen refuses an empty buffer.
    std::vector<uint8_t> bytes(size > 1 ? size - 1 : 1, ' ');
    if (size > 1) memcpy(bytes.data(), data + 1, size - 1);
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "r");
    if (fp == nullptr) abort();
    pushlexstate("fuzz", fp, start);
    initst();
    // A tactic phrase is read in the tactic language, as a tactic file is.
    if (start == tok::TACSTART) lexer->language = TACLEX;
    infix(U"+", U" _ + _ ", 30, FUNCAT);
    infix(U"⊆", U" _ ⊆ _ ", 0, RELCAT);
    if (start != tok::DOCSTART) {
        yyparse();
        poplexstate();
        fclose(fp);
    } else {
        // Every paragraph holds at least one character, and each makes at
        // most a report and its error paragraph besides itself.
        size_t taken = 0;
        while (kindof(doordefval(yyparsedef())) != con::enddocdef)
            if (++taken > 3 * bytes.size() + 3) abort();
        poplexstate();   // the driver closed the stream at the end
    }
    yyclearfixs();
    parsedefroots(INIT);   // the waiting paragraphs and the schemas delivered
    yyreports.clear();
    static unsigned runs = 0;
    if (++runs % 256 == 0) gc(roots);
    return 0;
}
