// The symbol table: every spelling of the three languages interned once as a
// word (a WELD onto a word cell holding its spelling and its token in each
// lexicon), found through STBUCKETS lists keyed by the sum of the spelling's
// characters.  The table is a heap root, kept in heap images; its layout
// (bucket function, words in front) is part of what images and peers see.
#include <string>
#include <unordered_map>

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

std::u32string spellingof(const zchartype *z) {
    std::u32string s;
    for (; *z != 0; z++) s.push_back(static_cast<char32_t>(*z));
    return s;
}

// A side index of the table by spelling, so that a lookup costs one hash
// probe however long the buckets grow.  It is rebuilt from the buckets when
// the table or the heap's epoch changed (a collection moved the words, an
// image brought another table); the buckets stay the one source.
struct wordindex {
    std::unordered_map<std::u32string, celltype> bytext;
    celltype table = 0;
    uint32_t epoch = 0;

    void refresh() {
        if (table == symtable && epoch == heapepoch) return;
        bytext.clear();
        for (unsigned h = 0; h < STBUCKETS; h++)
            for (celltype l = st_words(symtable, h); l != nil; l = conslist_tail(l)) {
                celltype word = conslist_head(l);
                // A bucket's front word is its newest: keep the first met.
                bytext.emplace(spellingof(wsymtext(word_wsym(word))), word);
            }
        table = symtable;
        epoch = heapepoch;
    }
};

wordindex words;

}  // namespace

celltype findword(const zchartype *zchars) {
    words.refresh();
    std::u32string key = spellingof(zchars);
    auto it = words.bytext.find(key);
    if (it != words.bytext.end()) return it->second;
    // Making the cells never collects, so zchars may lie in the heap.
    unsigned h = hashzcs(zchars);
    celltype word = mkword(mkwsym(zchars));
    setstwords(symtable, h, mkconslist(word, st_words(symtable, h)));
    words.bytext.emplace(std::move(key), word);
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
