// The output styles and the globals of one layout, the common frame of the
// put functions, and the string renderer that lays an item out into a new
// string through a connection that never asks troff.
#include <cstring>

#include "page.h"

namespace tarno {

ordtype outputstyle = con::setstyle;
troffconnection *pptroff = nullptr;
celltype curdefn = 0;
Boolean inscript = FALSE;
Boolean indexing = FALSE;
Boolean dfopt = FALSE;

void putitem(troffconnection *troff, celltype x, ordtype style, shapefn build, Boolean longline) {
    ordtype savedstyle = outputstyle;
    troffconnection *savedtroff = pptroff;
    int savedlength = maxlinelength;
    outputstyle = style;
    pptroff = troff;
    if (longline && style == con::asciistyle) maxlinelength = 32767;
    pretty(troff, build(x));
    outputstyle = savedstyle;
    pptroff = savedtroff;
    maxlinelength = savedlength;
}

char *sput(putfn f, celltype x, ordtype style) {
    lineformat *sink = writetostr();
    troffconnection connection = {nullptr, nullptr, FALSE, sink, NONE};
    f(&connection, x, style);
    size_t n = static_cast<size_t>(sink->u.s.sptr - sink->u.s.str);
    char *copy = static_cast<char *>(myalloc(n + 1));
    memcpy(copy, sink->u.s.str, n + 1);
    endwritetostr(sink);
    return copy;
}

}  // namespace tarno
