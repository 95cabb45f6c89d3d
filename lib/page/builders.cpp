// The small shape builders every typesetting part shares: lists with
// separators, characters padded by thin spaces, bold keywords and numbers.
#include <cstdio>
#include <vector>

#include "page.h"
#include "shapelists.h"

namespace tarno {

namespace {


celltype padded(zchartype space, zchartype ch) { return texts2shape("%c%c%c", space, ch, space); }

}  // namespace

celltype pplist(listtype xlist, listtype init, listtype sep, shapefn fn, listtype fini) {
    std::vector<celltype> shapes;
    pushshapes(shapes, fini);
    for (listtype l = xlist; l != nil; l = conslist_tail(l)) {
        if (l != xlist) pushshapes(shapes, sep);
        shapes.push_back(fn(conslist_head(l)));
    }
    // The shapes of init end the list as they stand; the others, separators
    // included, get cells of their own.
    listtype list = init;
    for (size_t i = shapes.size(); i-- > 0;) list = mkconslist(shapes[i], list);
    return mkblockshape(list);
}

celltype pphalfems(zchartype ch) { return padded(HALFEM, ch); }
celltype ppthirdems(zchartype ch) { return padded(THIRDEM, ch); }
celltype ppsixthems(zchartype ch) { return padded(SIXTHEM, ch); }

celltype ppbold(const char *keyword) {
    return zchars2shape(zsprintf("%c%s%c", BOLDSTART, str2zchars(keyword), BOLDEND));
}

celltype ppnat(nattype n) { return ppint(static_cast<long>(n)); }

celltype ppint(long i) {
    char text[24];
    snprintf(text, sizeof text, "%ld", i);
    return texttoshape(text);
}

}  // namespace tarno
