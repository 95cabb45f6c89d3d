// The symbol table: every spelling of the three languages interned once as a
// word (a WELD onto a word cell holding its spelling and its token in each
// lexicon), found through STBUCKETS lists keyed by the sum of the spelling's
// characters.  The table is a heap root, kept in heap images; its layout
// (bucket function, words in front) is part of what images and peers see.
#include <algorithm>
#include <vector>

#include "zlib.h"

namespace tarno {

static_assert(cellbytes[con::st] == 4 * STBUCKETS, "the st cell holds one list per bucket");

celltype symtable = 0;

unsigned hashzcs(const zchartype *zchars) {
    uint32_t sum = 0;
    for (const zchartype *c = zchars; *c != 0; c++) sum += *c;
    return sum % STBUCKETS;
}

namespace {

// The spelling's hash for the side index: FNV-1a over its characters.
uint64_t spellinghash(const zchartype *z) {
    uint64_t h = 0xcbf29ce484222325u;
    for (; *z != 0; z++) h = (h ^ *z) * 0x100000001b3u;
    return h;
}

bool samespelling(const zchartype *a, const zchartype *b) {
    for (; *a != 0; a++, b++)
        if (*a != *b) return false;
    return *b == 0;
}

// A side index of the table by spelling, so that a lookup costs one probe
// however long the buckets grow: open addressing over slots that hold the
// upper half of the spelling's hash beside the word, so that a probe reads
// the spelling in the heap only when the hashes agree.  It is rebuilt from
// the buckets when the table or the heap's epoch changed (a collection moved
// the words, an image brought another table); the buckets stay the one
// source.
struct wordindex {
    std::vector<uint64_t> slots;   // (hash >> 32) << 32 | word; 0 is empty
    size_t count = 0;
    celltype table = 0;
    uint32_t epoch = 0;

    static uint64_t slotof(uint64_t h, celltype word) { return (h >> 32) << 32 | word; }

    // The slot where the spelling is or would go.
    uint64_t &probe(const zchartype *z, uint64_t h) {
        const size_t mask = slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            uint64_t &s = slots[i];
            if (s == 0) return s;
            if (s >> 32 == h >> 32 && samespelling(z, wsymtext(word_wsym(static_cast<celltype>(s))))) return s;
        }
    }
    void grow() {
        std::vector<uint64_t> before(std::max<size_t>(1024, slots.size() * 2), 0);
        before.swap(slots);
        for (uint64_t s : before)
            if (s != 0) {
                const zchartype *z = wsymtext(word_wsym(static_cast<celltype>(s)));
                probe(z, spellinghash(z)) = s;
            }
    }
    void add(const zchartype *z, uint64_t h, celltype word) {
        if (2 * (count + 1) > slots.size()) grow();
        uint64_t &s = probe(z, h);
        // A bucket's front word is its newest: the first met is kept.
        if (s != 0) return;
        s = slotof(h, word);
        count++;
    }
    void refresh() {
        if (table == symtable && epoch == heapepoch) return;
        slots.assign(slots.empty() ? 1024 : slots.size(), 0);
        count = 0;
        for (unsigned h = 0; h < STBUCKETS; h++)
            for (celltype l = st_words(symtable, h); l != nil; l = conslist_tail(l)) {
                celltype word = conslist_head(l);
                const zchartype *z = wsymtext(word_wsym(word));
                add(z, spellinghash(z), word);
            }
        table = symtable;
        epoch = heapepoch;
    }
};

wordindex words;

}  // namespace

celltype findword(const zchartype *zchars) {
    words.refresh();
    const uint64_t hash = spellinghash(zchars);
    if (uint64_t s = words.probe(zchars, hash); s != 0) return static_cast<celltype>(s);
    // Making the cells never collects, so zchars may lie in the heap.
    unsigned h = hashzcs(zchars);
    celltype word = mkword(mkwsym(zchars));
    setstwords(symtable, h, mkconslist(word, st_words(symtable, h)));
    words.add(wsymtext(word_wsym(word)), hash, word);
    return word;
}

celltype findname(const char *text) { return mklitname(findword(str2zchars(text)), nil); }

nattype wordtok(celltype word, unsigned lex) {
    switch (lex) {
    case ZEDLEX: return word_ztok(word);
    case FWLEX: return word_fwtok(word);
    case TACLEX: return word_tactok(word);
    default: badord(lex, "wordtok");
    }
}

void setwordtok(celltype word, nattype tok, unsigned lex) {
    switch (lex) {
    case ZEDLEX: setwordztok(word, tok); break;
    case FWLEX: setwordfwtok(word, tok); break;
    case TACLEX: setwordtactok(word, tok); break;
    default: badord(lex, "setwordtok");
    }
}

Boolean namespelling(celltype name, celltype *word, celltype *decors) {
    unsigned k = name == bottom ? 0 : kindof(name);
    if (k == con::litname) {
        *word = litname_word(name);
        *decors = litname_decors(name);
    } else if (k == con::refname) {
        *word = refname_word(name);
        *decors = refname_decors(name);
    } else {
        return FALSE;
    }
    return TRUE;
}

namespace {

void spelling(celltype name, const char *caller, celltype *word, celltype *decors) {
    if (!namespelling(name, word, decors)) badcons(name, caller);
}

}  // namespace

nattype nametok(celltype name, unsigned lex) {
    celltype word, decors;
    spelling(name, "nametok", &word, &decors);
    if (lex == ZEDLEX)
        for (celltype l = word_zkeys(word); l != nil; l = conslist_tail(l)) {
            celltype key = conslist_head(l);
            if (equal(pair_left(key), decors)) return natbox_val(pair_right(key));
        }
    return wordtok(word, lex);
}

void setnametok(celltype name, nattype tok) {
    celltype word, decors;
    spelling(name, "setnametok", &word, &decors);
    setwordzkeys(word, mkconslist(mkpair(decors, mknatbox(tok)), word_zkeys(word)));
}

void clearsymtable() {
    for (unsigned h = 0; h < STBUCKETS; h++)
        for (celltype l = st_words(symtable, h); l != nil; l = conslist_tail(l))
            setwordtok(conslist_head(l), 0, ZEDLEX);
}

celltype yylookup(const zchartype *zchars) {
    celltype word = findword(zchars);
    if (wordtok(word, ZEDLEX) == 0) {
        setwordtok(word, NAME, ZEDLEX);
        setwordtok(word, NAME, FWLEX);
        setwordtok(word, NAME, TACLEX);
    }
    return word;
}

void p_symtable(rootops op) {
    if (op == INIT) symtable = mkst();
    else rootop(op, &symtable);
}

void symtableroot(rootops op) { p_symtable(op); }

}  // namespace tarno
