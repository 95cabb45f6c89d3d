// The format table: one record per distinct Z string, holding the text
// shapes of its troff and plain renderings, so that a text is measured once
// and a shape can be recognised by identity.  The table is a hash map on the
// whole Z string; a record, once made, keeps its address and its cells for
// the life of the process (the table only forgets it when the roots are
// initialised again).  Its cells are roots at collection; the table is never
// part of a heap image.
//
// The plain style typeset through troff writes the selection marks in their
// troff renderings: the previewer counts the marks troff leaves, and an
// empty plain mark would shift every later selection.  Where that style
// writes into a string, which no troff reads, the marks are plain too.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "page.h"

namespace tarno {

namespace {

// A key is the whole Z string, held in its record.
struct keytype {
    const zchartype *text;
    size_t length;
    bool operator==(const keytype &o) const {
        return length == o.length && memcmp(text, o.text, length * sizeof(zchartype)) == 0;
    }
};

struct keyhash {
    size_t operator()(const keytype &k) const { return hashwsym(k.text); }
};

// A record and the copy of its key, in one allocation.
struct entry {
    fmthashstruct record;
    zchartype key[1];
};

struct fmttable {
    std::unordered_map<keytype, fmthashstruct *, keyhash> map;
    std::vector<fmthashstruct *> records;   // in the order they were made
};

// Never destroyed: records stay reachable after the table forgets them.
fmttable &table() {
    static fmttable *t = new fmttable();
    return *t;
}
std::vector<fmthashstruct *> &forgotten() {
    static auto *v = new std::vector<fmthashstruct *>();
    return *v;
}

keytype keyof(const zchartype *z) {
    return keytype{z, zstrlen(z)};
}

fmthashstruct *lookup(const zchartype *z) {
    fmttable &t = table();
    auto it = t.map.find(keyof(z));
    return it == t.map.end() ? nullptr : it->second;
}

constexpr zchartype MARKS[] = {STARTMARK, ENDMARK, ERRORMARK, FIRSTSTEPMARK, STEPMARK};

bool markkey(const fmthashstruct *r) {
    const zchartype *key = reinterpret_cast<const entry *>(r)->key;
    return key[0] != 0 && key[1] == 0 && std::find(std::begin(MARKS), std::end(MARKS), key[0]) != std::end(MARKS);
}

// Whether the layout being built goes to troff: a connection whose writer
// is not a string.
bool totroff() { return pptroff != nullptr && pptroff->outlp != nullptr && !pptroff->outlp->isstrg; }

celltype styled(const fmthashstruct *r) {
    if (outputstyle == con::setstyle) return r->troff;
    if (outputstyle == con::setasciistyle && markkey(r) && totroff()) return r->troff;
    return r->ascii;
}

celltype newtextshape(const char *text) { return mktextshape(mkfmt(mksym(text))); }

}  // namespace

// FNV-1a over every character of the string.
size_t hashwsym(const zchartype *z) {
    uint64_t h = 14695981039346656037ull;
    for (; *z != 0; z++) {
        h ^= *z;
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

fmthashstruct *findfhp(const zchartype *z, const char *troff, const char *ascii) {
    if (fmthashstruct *r = lookup(z)) return r;
    size_t n = zstrlen(z);
    entry *e = static_cast<entry *>(myalloc(sizeof(entry) + n * sizeof(zchartype)));
    memcpy(e->key, z, (n + 1) * sizeof(zchartype));
    fmthashstruct *r = &e->record;
    r->wsym = mkwsym(z);
    r->troff = newtextshape(troff);
    r->ascii = newtextshape(ascii);
    fmttable &t = table();
    t.map.emplace(keyof(e->key), r);
    t.records.push_back(r);
    return r;
}

size_t fmtrecords() { return table().records.size(); }

bool troffmark(celltype sym) {
    for (zchartype c : MARKS) {
        zchartype key[2] = {c, 0};
        const fmthashstruct *r = lookup(key);
        if (r != nullptr && fmt_spec(textshape_fmt(r->troff)) == sym) return true;
    }
    return false;
}

celltype zchars2shape(const zchartype *z) {
    fmthashstruct *r = lookup(z);
    if (r == nullptr) {
        // Both renderings come from the same result buffer of the maps.
        std::string troff = zchars2str(z);
        r = findfhp(z, troff.c_str(), zchars2markup(z));
    }
    return styled(r);
}

celltype zchar2shape(zchartype c) {
    zchartype z[2] = {c, 0};
    return zchars2shape(z);
}

celltype text2shape(const char *text) { return zchars2shape(str2zchars(text)); }

celltype texttoshape(const char *text) { return styled(findfhp(str2zchars(text), text, text)); }

celltype textstoshape(const char *text1, const char *text2, const char *text3) {
    return styled(findfhp(str2zchars(text2), text2, latexmarkup() ? text3 : text1));
}

void initfmtroots() {
    fmttable &t = table();
    // The records are not freed: whoever kept one keeps a valid record.
    forgotten().insert(forgotten().end(), t.records.begin(), t.records.end());
    t.map.clear();
    t.records.clear();
}

void gcfmtroots() {
    for (fmthashstruct *r : table().records) {
        collroot2(&r->wsym);
        collroot2(&r->troff);
        collroot2(&r->ascii);
    }
}

void fmtroots(rootops op) {
    if (op == INIT) initfmtroots();
    else if (op == GC) gcfmtroots();
}

}  // namespace tarno
