// Fuzz target for the mark-up converters: the first byte chooses the
// converter (even: LaTeX, odd: troff) and whether the rest is read as a
// phrase under a mark-up file (bit 1); the rest is the document.  Mark-up
// files named by the document are served from memory: "k.kit.mud" holds a
// few key directives, every other name cannot be opened.  A conversion may
// end with status 0 or 1; anything else, a crash or a sanitizer report, is
// a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "eject.h"
#include "markup.h"

using namespace tarno;

namespace {

const char latexkit[] = "%%Zinchar \\cup U+222A\n%%Zword \\natone \\nat_1\n%%Zchar \\nat U+2115\n";
const char troffkit[] = ".Zo cup U+222A\n.Zw natone nat^1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    programname = "fuzz_markup";
    markupkind kind = (data[0] & 1) != 0 ? TROFFMARKUP : LATEXMARKUP;
    bool phrase = (data[0] & 2) != 0;
    std::string doc(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::string kit = kind == LATEXMARKUP ? latexkit : troffkit;
    fileopener open = [&](const std::string &path) -> FILE * {
        if (path == "k.kit.mud") return fmemopen(kit.data(), kit.size(), "r");
        return nullptr;
    };
    FILE *in = doc.empty() ? fopen("/dev/null", "r") : fmemopen(doc.data(), doc.size(), "r");
    FILE *out = fopen("/dev/null", "w");
    FILE *err = fopen("/dev/null", "w");
    if (in == nullptr || out == nullptr || err == nullptr) abort();
    std::vector<std::string> args = {"fuzz_markup"};
    if (phrase) args.insert(args.end(), {"-z", "k.kit.mud"});
    int status = runmarkup(kind, args, in, out, err, open);
    fclose(in);
    fclose(out);
    fclose(err);
    if (status != 0 && status != 1) abort();
    return 0;
}
