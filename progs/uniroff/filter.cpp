// The filter loop of uniroff: paragraph openers and ends, the character
// texts, and the start of output lines.
#include <cstring>

#include "uniroff.h"
#include "ztext.h"

namespace tarno {

namespace {

Boolean hasentry(u2smappingtype *map, zchartype c) {
    for (u2smap *e = map->map[c & 0x7F]; e != nullptr; e = e->next)
        if (e->zc == c) return TRUE;
    return FALSE;
}

// Who began the output line the filter is at the start of, if any.
enum linestart {
    MIDLINE,   // not at the start of a line
    SOURCE,    // informal text began it (the start, a newline or a line
               // separator): such a line is the document's own troff input
    OTHER      // a formal line, or one that the filter's own text began
};

// A document character written at the start of a line that is not the
// document's own troff would become a request if its text began with the
// control character itself; "\&" in front keeps it text.
Boolean needsprotection(linestart at, Boolean mode, zchartype c, const char *text) {
    if (at == MIDLINE || (at == SOURCE && !mode)) return FALSE;
    return (text[0] == '.' || text[0] == '\'') && static_cast<zchartype>(text[0]) == c;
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
    if (!hasentry(map, zc::LINESEP)) mkmap(map, zc::LINESEP, "\n");
    if (!hasentry(map, zc::PARASEP)) mkmap(map, zc::PARASEP, "\\c\n.fi\n");
    return map;
}

void filter(UFILE *in, FILE *out, u2smappingtype *map) {
    Boolean mode = FALSE;     // inside a formal paragraph
    Boolean atcol1 = TRUE;    // the output is at the start of a line
    linestart at = SOURCE;    // the same, counting the newlines of map texts
    for (zchartype c; (c = nextzchar(in)) != ZEOF;) {
        if (isopener(c)) {
            mode = TRUE;
            // "\c" continues the output line across the request's new line.
            if (!atcol1) fputs("\\c\n", out);
            fputs(".nf\n", out);
            atcol1 = TRUE;
            at = OTHER;
        } else if (c == zc::PARASEP) {
            mode = FALSE;
        }
        char raw[2] = {static_cast<char>(c), '\0'};
        const char *text = !mode && c <= 127 ? raw : ucs2str(map, c);
        if (text == raw) {
            if (needsprotection(at, mode, c, text)) fputs("\\&", out);
            putc(static_cast<int>(c), out);
            atcol1 = c == '\n';
        } else {
            if (!atcol1 && isshortrequest(text)) {
                fputs("\\c\n", out);
                at = OTHER;
            }
            if (needsprotection(at, mode, c, text)) fputs("\\&", out);
            fputs(text, out);
            // Whatever the text ended with, it counts as mid-line.
            atcol1 = FALSE;
        }
        size_t n = strlen(text);
        if (n > 0 && text[n - 1] != '\n')
            at = MIDLINE;
        else if (n > 0)
            at = !mode && (c == '\n' || c == zc::LINESEP) ? SOURCE : OTHER;
    }
}

}  // namespace tarno
