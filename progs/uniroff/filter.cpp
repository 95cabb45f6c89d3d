// The filter loop of uniroff.
#include <cstring>

#include "uniroff.h"

namespace tarno {

namespace {

Boolean hasentry(u2smappingtype *map, zchartype c) {
    for (u2smap *e = map->map[c & 0x7F]; e != nullptr; e = e->next)
        if (e->zc == c) return TRUE;
    return FALSE;
}

Boolean isopener(zchartype c) {
    return c == 0x2500 || c == 0x250C || c == 0x2577 || c == 0xE01C || c == 0xE01D;
}

// A request of two or three characters (such as ".br" or "'sp") works only
// at the start of an input line.
Boolean isshortrequest(const char *text) {
    size_t n = strlen(text);
    return (text[0] == '.' || text[0] == '\'') && (n == 2 || n == 3);
}

}  // namespace

// A map line cannot hold a newline, so the separators' texts are entered
// here unless the map file gives them texts of its own: the line separator
// ends the input line, and the paragraph separator ends no-fill mode on a
// line of its own whatever follows it.
u2smappingtype *loaduniroffmap() {
    u2smappingtype *map = cachemap(uniroffmap, "\\|\\|\\|", "\n", unknowntroff);
    if (!hasentry(map, 0x2028)) mkmap(map, 0x2028, "\n");
    if (!hasentry(map, 0x2029)) mkmap(map, 0x2029, "\\c\n.fi\n");
    return map;
}

void filter(UFILE *in, FILE *out, u2smappingtype *map) {
    Boolean mode = FALSE;     // inside a formal paragraph
    Boolean atcol1 = TRUE;    // the output is at the start of a line
    for (zchartype c; (c = nextzchar(in)) != ZEOF;) {
        if (isopener(c)) {
            mode = TRUE;
            // "\c" continues the output line across the request's new line.
            if (!atcol1) fputs("\\c\n", out);
            fputs(".nf\n", out);
            atcol1 = TRUE;
        } else if (c == 0x2029) {
            mode = FALSE;
        }
        if (!mode && c <= 127) {
            putc(static_cast<int>(c), out);
            atcol1 = c == '\n';
        } else {
            const char *text = ucs2str(map, c);
            if (!atcol1 && isshortrequest(text)) fputs("\\c\n", out);
            fputs(text, out);
            // Whatever the text ended with, it counts as mid-line.
            atcol1 = FALSE;
        }
    }
}

}  // namespace tarno
