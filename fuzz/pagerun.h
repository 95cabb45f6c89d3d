// Shared by the fuzz targets that typeset: character maps with no entries,
// so that every character takes the maps' fallback as it does without
// installed maps.
#pragma once

#include "heap.h"
#include "page.h"
#include "ucs.h"

namespace fuzzpage {

inline tarno::u2smappingtype *emptymap(tarno::unknownfn unknown) {
    auto *m = static_cast<tarno::u2smappingtype *>(tarno::myalloc(sizeof(tarno::u2smappingtype)));
    for (tarno::u2smap *&bucket : m->map) bucket = nullptr;
    m->unknown = unknown;
    return m;
}

// Once per process: maps with no entries in place of the installation's.
inline void startmaps() {
    using namespace tarno;
    troffmapping = emptymap(unknowntroff);
    troffmarkupmapping = emptymap(unknownmarkup);
    larararorupmapping = troffmarkupmapping;
}

}  // namespace fuzzpage
