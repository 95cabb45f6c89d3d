// Sections by name, by file and by import: the lookups over documents (the
// sections read, most recent first) and the ancestors of a section.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

void checksection(celltype x, const char *caller) {
    if (x == bottom || kindof(x) != DOORK || kindof(doordocval(x)) != con::doc) badcons(x, caller);
}

celltype finddoc(const zchartype *zchars) {
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        if (zzstrcmp(wsymtext(word_wsym(doc_word(doc))), zchars) == 0) return doc;
    }
    return bottom;
}

listtype finddocbypath(const char *path) {
    std::vector<celltype> found;
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype doc = conslist_head(l);
        checksection(doc, "finddocbypath");
        if (strcmp(symtext(doc_path(doc)), path) == 0) found.push_back(doc);
    }
    std::stable_sort(found.begin(), found.end(), [](celltype a, celltype b) { return doc_pos(a) < doc_pos(b); });
    listtype result = nil;
    for (auto d = found.rbegin(); d != found.rend(); ++d) result = mkconslist(*d, result);
    return result;
}

// A depth-first walk of the imports, parents before siblings, that enters
// every section once: a section met again was walked with all its
// ancestors the first time, so the order of first visits is that of a walk
// that re-enters shared ancestors, and the cost is linear in sections plus
// imports.  The answer lists the first visits in reverse behind the section.
listtype allsections(celltype section) {
    checksection(section, "allsections");
    std::unordered_set<celltype> seen = {section};
    std::vector<celltype> work;   // a stack: the next section on top
    std::vector<celltype> firsts;
    auto pushparents = [&](celltype doc) {
        size_t at = work.size();
        for (celltype l = doc_docs(doc); l != nil; l = conslist_tail(l)) work.push_back(conslist_head(l));
        std::reverse(work.begin() + static_cast<long>(at), work.end());
    };
    pushparents(section);
    while (!work.empty()) {
        celltype doc = work.back();
        work.pop_back();
        if (!seen.insert(doc).second) continue;
        checksection(doc, "allsections");
        firsts.push_back(doc);
        pushparents(doc);
    }
    listtype result = nil;
    for (celltype doc : firsts) result = mkconslist(doc, result);
    return mkconslist(section, result);
}

}  // namespace tarno
