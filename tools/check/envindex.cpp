// The index of a document's environment by name.  A document's environment
// is a chain of merges, one schema signature per insertion, so a walk to
// the newest declaration of a name costs the whole chain; the index keeps,
// per name, the newest schema signature that declares it with the
// declaration a search of that signature finds.
//
// Names are keyed by their word's serial number and their decorations,
// which no collection changes; the cells an entry holds move, so an index
// made before a collection is made again on first need after it, and so
// is one whose environment was changed other than by insertion (taking a
// declaration out, which only links give way to, also has it made again).
// Only the document being read keeps its index.
#include <string>
#include <unordered_map>
#include <vector>

#include "checkdocs.h"
#include "scopeindex.h"
#include "types.h"
#include "zlib.h"

namespace tarno {

namespace {

struct entry {
    celltype sig;   // a schema signature of the environment
    celltype dec;   // the first declaration of the name in it
};

struct docindex {
    uint32_t epoch = 0;
    celltype env = 0;      // the environment indexed
    bool usable = false;   // false: it has parts the index cannot follow
    std::unordered_map<std::string, entry> names;
};

// By the serial number of the document's door.
std::unordered_map<uint32_t, docindex> indexes;

// The part's declarations entered, newest part last.
void addpart(docindex &ix, celltype sig) {
    for (celltype l = schemasig_decs(sig); l != nil; l = conslist_tail(l)) {
        celltype dec = conslist_head(l);
        if (!searchabledec(dec)) continue;
        std::string key;
        if (!indexkey(decname(dec), &key)) {
            ix.usable = false;
            return;
        }
        // The first of the name in the part is the one a search finds.
        auto [at, made] = ix.names.try_emplace(key, entry{sig, dec});
        if (!made && at->second.sig != sig) at->second = {sig, dec};
    }
}

void rebuild(docindex &ix, celltype env) {
    ix.names.clear();
    ix.epoch = heapepoch;
    ix.env = env;
    ix.usable = true;
    std::vector<celltype> parts;
    celltype s = env;
    for (; kindof(s) == con::mergesig; s = mergesig_sig1(s)) {
        if (kindof(mergesig_sig2(s)) != con::schemasig) {
            ix.usable = false;
            return;
        }
        parts.push_back(mergesig_sig2(s));
    }
    if (kindof(s) != con::schemasig) {
        ix.usable = false;
        return;
    }
    parts.push_back(s);
    for (auto p = parts.rbegin(); p != parts.rend() && ix.usable; ++p) addpart(ix, *p);
}

docindex &current(celltype doc) {
    docindex &ix = indexes[doorid(doc)];
    if (ix.epoch != heapepoch || ix.env != doc_env(doc)) rebuild(ix, doc_env(doc));
    return ix;
}

}  // namespace

bool envindexon = true;

bool envindexfind(celltype doc, celltype name, celltype *sig, celltype *dec) {
    if (!envindexon) return false;
    docindex &ix = current(doc);
    std::string key;
    if (!ix.usable || !indexkey(name, &key)) return false;
    auto found = ix.names.find(key);
    *sig = found == ix.names.end() ? bottom : found->second.sig;
    *dec = found == ix.names.end() ? bottom : found->second.dec;
    return true;
}

void envindexadded(celltype doc, celltype oldenv, celltype part) {
    auto found = indexes.find(doorid(doc));
    if (found == indexes.end()) return;
    docindex &ix = found->second;
    // An index of another state is made again when next asked.
    if (ix.epoch != heapepoch || ix.env != oldenv || !ix.usable) return;
    addpart(ix, part);
    ix.env = doc_env(doc);
}

void envindexremoved(celltype doc) {
    auto found = indexes.find(doorid(doc));
    if (found != indexes.end()) found->second.epoch = 0;
    // Local scopes may have copied the part.
    scopeindexclear();
}

void envindexforget(celltype doc) { indexes.erase(doorid(doc)); }

void envindexclear() {
    indexes.clear();
    scopeindexclear();
}

}  // namespace tarno
