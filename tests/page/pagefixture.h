// The typesetting tests' set-up: a heap with the shared break shapes and an
// empty format table, small character maps of their own, shapes written
// briefly, and layouts into a string sink or a file writer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "heapfixture.h"
#include "page.h"

namespace pagetest {

using namespace tarno;

// A map with the given entries; other characters are unknown.
inline u2smappingtype *fixturemap(std::initializer_list<std::pair<zchartype, const char *>> entries) {
    static auto *kept = new std::vector<u2smappingtype *>();
    u2smappingtype *m = new u2smappingtype();
    m->unknown = unknownmarkup;
    kept->push_back(m);
    for (auto &[c, text] : entries) mkmap(m, c, text);
    return m;
}

inline void startpage() {
    heaptest::startheap();
    shapesroots(INIT);
    initfmtroots();
    troffmapping = fixturemap({{0xE022, "\\|"}, {0xE023, "\\^"}, {0xE024, "\\,"}, {0xE025, "\\(ZS"},
                               {0xE04C, "\\fB"}, {0xE04D, "\\fP"}, {'a', "a"}, {'b', "b"}, {0x2227, "\\(AN"}});
    troffmarkupmapping = fixturemap({{0xE022, ""}, {0xE023, ""}, {0xE024, ""}, {0xE025, ""}, {0xE04C, ""},
                                     {0xE04D, ""}, {'a', "a"}, {'b', "b"}, {0x2227, "and"}});
    larararorupmapping = fixturemap({{0x2227, "\\land"}});
    outputstyle = con::asciistyle;
    maxlinelength = 79;
}

// A text shape whose renderings are both the text.
inline celltype T(const char *text) { return texttoshape(text); }

inline celltype B(std::initializer_list<celltype> shapes) {
    listtype l = nil;
    for (auto it = shapes.end(); it != shapes.begin();) l = mkconslist(*--it, l);
    return mkblockshape(l);
}

// Lays the shape out in the style at a line length, starting at column 0:
// into a string sink, or with a file writer when onfile.
inline std::string lay(celltype shape, int width, ordtype style, bool onfile = false, Boolean wanted = FALSE) {
    int savedlength = maxlinelength;
    ordtype savedstyle = outputstyle;
    maxlinelength = width;
    outputstyle = style;
    std::string text;
    if (onfile) {
        char *buffer = nullptr;
        size_t size = 0;
        FILE *fp = open_memstream(&buffer, &size);
        troffconnection c = {nullptr, fp, wanted, writetofile(fp), NONE};
        pretty(&c, shape);
        fclose(fp);
        text.assign(buffer, size);
        free(buffer);
    } else {
        troffconnection c = {nullptr, nullptr, wanted, writetostr(), NONE};
        pretty(&c, shape);
        text = c.outlp->u.s.str;
        endwritetostr(c.outlp);
    }
    maxlinelength = savedlength;
    outputstyle = savedstyle;
    return text;
}

}  // namespace pagetest
