// The typesetting tests over checked syntax: a heap started as a session
// starts, with the prelude built, the shared break shapes and the
// typesetting's renderings installed, and character maps of their own.  In
// the troff map the selection marks show ("{" for a start mark; "}", "}!",
// "}1" and "}2" for the plain, error and proof-step end marks), so that
// string-sink output in setstyle shows how items nest; the plain map
// renders the marks as nothing, as the installation's mark-up maps do.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "child.h"
#include "pagefixture.h"
#include "zbuild.h"
#include "zlib.h"

namespace zpage {

using namespace tarno;

// ASCII characters stand for themselves; anything else is shown by code.
inline char *asciiunknown(zchartype c) {
    char text[16];
    if (c >= 0x20 && c < 0x7F) snprintf(text, sizeof text, "%c", static_cast<char>(c));
    else snprintf(text, sizeof text, "<%X>", static_cast<unsigned>(c));
    return mystrdup(text);
}

inline u2smappingtype *testmap(std::initializer_list<std::pair<zchartype, const char *>> entries) {
    u2smappingtype *m = pagetest::fixturemap(entries);
    m->unknown = asciiunknown;
    return m;
}

inline void startmaps() {
    troffmapping = testmap({{0xE022, "\\|"}, {0xE023, "\\^"}, {0xE024, "\\,"}, {0xE025, "{"}, {0xE027, "}"},
                            {0xE026, "}!"}, {0xE029, "}1"}, {0xE02A, "}2"}, {0x2198, "\\d"}, {0x2196, "\\u"},
                            {0x2020, "\\(dg"}, {0x2208, "\\(mo"}, {0x2115, "N"}, {0x2981, "\\(sp"},
                            {0x2295, "\\(ci+"}, {0x2212, "\\-"}});
    troffmarkupmapping = testmap({{0xE022, " "}, {0xE023, " "}, {0xE024, ""}, {0xE025, ""}, {0xE027, ""},
                                  {0xE026, ""}, {0xE029, ""}, {0xE02A, ""}, {0x2198, "<d>"}, {0x2196, "<u>"},
                                  {0x2020, "dagger"}, {0x2208, "in"}, {0x2115, "NAT"}, {0x2981, "@"},
                                  {0x2295, "oplus"}, {0x2212, "-"}});
    larararorupmapping = troffmarkupmapping;
}

// Starts such a heap in this process, with the builder's prelude read.
inline void startpageheap(zsupport::builder &b) {
    zsupport::startzheap();
    shapesroots(INIT);
    initfmtroots();
    zeorzmroots(INIT);
    startmaps();
    outputstyle = con::asciistyle;
    maxlinelength = 79;
    b.prelude();
    b.section(U"T", "/s/t.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
}

// Runs fn in a child on such a heap.
inline void inpage(const std::function<void(zsupport::builder &)> &fn) {
    testsupport::expectinchild([&] {
        zsupport::builder b;
        startpageheap(b);
        fn(b);
    });
}

// The text a sput function gives, freed.
inline std::string taken(char *text) {
    std::string s = text;
    myfree(text);
    return s;
}

// A shape laid out into a string sink in the style on a connection of
// that marks mode.
inline std::string shown(celltype shape, ordtype style, markstype marks = NONE) {
    troffconnection c = {nullptr, nullptr, FALSE, writetostr(), marks};
    troffconnection *savedtroff = pptroff;
    ordtype savedstyle = outputstyle;
    pptroff = &c;
    outputstyle = style;
    pretty(&c, shape);
    std::string text = c.outlp->u.s.str;
    endwritetostr(c.outlp);
    pptroff = savedtroff;
    outputstyle = savedstyle;
    return text;
}

// Builds the shape with the style and connection in force (builders read
// both), then lays it out as shown does.
inline std::string built(const std::function<celltype()> &build, ordtype style, markstype marks = NONE) {
    troffconnection c = {nullptr, nullptr, FALSE, nullptr, marks};
    troffconnection *savedtroff = pptroff;
    ordtype savedstyle = outputstyle;
    pptroff = &c;
    outputstyle = style;
    celltype shape = build();
    pptroff = savedtroff;
    outputstyle = savedstyle;
    return shown(shape, style, marks);
}

inline celltype blockoflist(listtype shapes) { return mkblockshape(shapes); }

}  // namespace zpage
