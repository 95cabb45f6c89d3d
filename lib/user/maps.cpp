// The character maps of a session.  An installation whose map file is
// missing gets an interim map: printable ASCII as itself, the marks of the
// plain styles as nothing or a blank, every other character by its code.
#include <unistd.h>

#include "misc.h"
#include "ucs.h"
#include "user.h"

namespace tarno {

namespace {

char *asciitroff(zchartype c) {
    char text[2] = {static_cast<char>(c), 0};
    return c >= 0x21 && c < 0x7F ? mystrdup(text) : unknowntroff(c);
}
char *asciimarkup(zchartype c) {
    char text[2] = {static_cast<char>(c), 0};
    return c >= 0x21 && c < 0x7F ? mystrdup(text) : unknownmarkup(c);
}

u2smappingtype *loadmap(const char *file, unknownfn unknown, unknownfn interim) {
    char *path = rooted(file);
    bool there = access(path, R_OK) == 0;
    myfree(path);
    if (there) return cachemap(file, " ", "\n", unknown);
    u2smappingtype *m = static_cast<u2smappingtype *>(myalloc(sizeof(u2smappingtype)));
    for (u2smap *&bucket : m->map) bucket = nullptr;
    m->unknown = interim;
    mkmap(m, 0x20, " ");
    mkmap(m, 0x0A, "\n");
    if (interim == asciimarkup) {
        for (zchartype c : {0xE025, 0xE026, 0xE027, 0xE029, 0xE02A, 0xE024}) mkmap(m, c, "");
        for (zchartype c : {0xE022, 0xE023}) mkmap(m, c, " ");
    }
    return m;
}

}  // namespace

void loadsessionmaps() {
    troffmapping = loadmap("orv/lib/uniroff", unknowntroff, asciitroff);
    if (latexmarkup()) larararorupmapping = loadmap("orv/lib/ucs2larararorup", unknownmarkup, asciimarkup);
    else troffmarkupmapping = loadmap("orv/lib/uniroffmarkup", unknownmarkup, asciimarkup);
}

}  // namespace tarno
