// The paragraphs of a document and the directive lines: one paragraph per
// call of the parser with no token read ahead, the boxes, the items of a
// zed box, free types, abbreviations, conjectures, section headers and
// operator templates, the quiet marking, and each directive with its error
// keys, a malformed line never touching the next paragraph.
#include <gtest/gtest.h>

#include "actions.h"
#include "phrases.h"

using namespace tarno;
using namespace parsetest;

namespace {

// The characters of Unicode Z text the documents are written in.
#define NLC "\u2028"
#define ENDC "\u2029"
#define AXC "\u2577"
#define SCHC "\u250c"
#define GENC "\u2550"
#define ZEDC "\u2500"
#define THMC "\ue01d"
#define NTHMC "\ue01f"

std::string dumpdef(celltype def) { return zsupport::dump(doordefval(def)); }

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }


void show(const std::string &doc) {
    static FILE *out = fopen("/tmp/i24/out", "w");

    document d = readdocument(doc);
    fprintf(out, "=== %s\nkinds: %s\nkeys: %s\n", doc.c_str(), kinds(d).c_str(), d.keys.c_str());
    for (size_t i = 0; i < d.calls.size(); i++) {
        std::string s;
        for (auto t : d.calls[i]) s += std::to_string(t) + " ";
        fprintf(out, "call %d: %s\n", d.results[i], s.c_str());
    }
    for (celltype def : d.defs) fprintf(out, "  %s\n", dumpdef(def).c_str());
    fflush(out);
}

TEST(Paragraphs, Scratch) {
    inparseheap([] {
        if (has("a", "b")) return;
        infix(U"_ ↦ _", 10);
        infix(U"_ ⊗ _", 10, TRUEBOOLE, GENCAT);
        show(AXC " x : A" ENDC NLC AXC " y : B" ENDC NLC);
        show(ZEDC " [A, B]" NLC "T ::= a | b ⟪N⟫ | x ↦ y" NLC "c == 1" ENDC NLC);
        show(ZEDC " X ⊗ Y == E" ENDC NLC);
        show(ZEDC " section s parents a, b" ENDC NLC ZEDC " section t parents" ENDC NLC);
        show("\ue008 2" NLC "\ue009 1" NLC "\ue007 op SREP" NLC "\ue007 op srep" NLC);
        show(NTHMC " t [X] " NLC " x : X ⊢? x = x" ENDC NLC);
        show(SCHC GENC " S [X] x : X | x = x" ENDC NLC);
        show("\ue00a" NLC "\ue002" NLC "\ue006 3" NLC AXC " x : A" ENDC NLC);
    });
}

}  // namespace
