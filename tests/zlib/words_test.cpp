// The symbol table and the machine state.
#include <gtest/gtest.h>

#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;

namespace {

// Walks the symbol table's list for bucket h and compares cells by identity, so it answers whether
// this very word cell is stored there, not whether some word spelled the same is.
bool inbucket(celltype word, unsigned h) {
    for (celltype l = st_words(symtable, h); l != nil; l = conslist_tail(l))
        if (conslist_head(l) == word) return true;
    return false;
}

// Each expected bucket is the sum of the code points modulo 254: "ab" gives 97 + 98 = 195, as does
// "ba", and the empty spelling sums to 0.
TEST(Words, OneWordPerSpellingInTheBucketOfItsCharacterSum) {
    inheap([] {
        struct {
            const char32_t *text;
            unsigned bucket;
        } cases[] = {
            {U"", 0},
            {U"x", 'x' % 254},
            {U"ab", ('a' + 'b') % 254},
            {U"ba", ('a' + 'b') % 254},
            {U"\U0001d538", 0x1d538 % 254},
            {U"\u00e9\u2115", (0xe9 + 0x2115) % 254},
        };
        // Looking a spelling up twice must give the same cell, which must sit in the bucket
        // hashzcs names and spell back its text unchanged.
        for (auto &c : cases) {
            celltype w = findword(Z(c.text));
            EXPECT_EQ(findword(Z(c.text)), w);
            EXPECT_EQ(hashzcs(Z(c.text)), c.bucket);
            EXPECT_TRUE(inbucket(w, c.bucket));
            EXPECT_EQ(zzstrcmp(wsymtext(word_wsym(w)), Z(c.text)), 0);
        }
        // Same bucket, told apart by their spelling; beyond Latin too.
        EXPECT_NE(findword(Z(U"ab")), findword(Z(U"ba")));
        // Two spellings one code point apart, both outside Latin-1, still give two words.
        EXPECT_NE(findword(Z(U"\u2115")), findword(Z(U"\u2116")));
        // New words go in front of their bucket.
        celltype w = findword(Z(U"zz-new"));
        // The newest word is the head of its bucket's list.
        EXPECT_EQ(conslist_head(st_words(symtable, hashzcs(Z(U"zz-new")))), w);
        // findname: a new name each time, one word.
        celltype a = findname("abc"), b = findname("abc");
        // findname builds a new name cell on each call, yet both share one word and carry no
        // decorations.
        EXPECT_NE(a, b);
        EXPECT_EQ(litname_word(a), litname_word(b));
        EXPECT_EQ(litname_decors(a), nil);
        EXPECT_EQ(litname_word(a), findword(Z(U"abc")));
    });
}

TEST(Words, TokensPerLexiconAndPerDecoratedName) {
    inheap([] {
        celltype w = findword(Z(U"op"));
        setwordtok(w, 300, ZEDLEX);
        setwordtok(w, 301, FWLEX);
        setwordtok(w, 302, TACLEX);
        EXPECT_EQ(wordtok(w, ZEDLEX), 300u);
        EXPECT_EQ(wordtok(w, FWLEX), 301u);
        EXPECT_EQ(wordtok(w, TACLEX), 302u);
        // Tokens set on a decorated name are keyed by its word and decorations, not by the cell: a
        // second name built alike overwrites the first's token.
        celltype primed = mklitname(w, mkconslist(mknextdecor(), nil));
        setnametok(primed, 400);
        setnametok(mklitname(w, mkconslist(mknextdecor(), nil)), 401);
        EXPECT_EQ(nametok(primed, ZEDLEX), 401u);   // the last recorded wins
        EXPECT_EQ(nametok(primed, FWLEX), 301u);    // other lexicons ignore zkeys
        // An undecorated name, and one with only a number decoration, read the word's own Z token.
        EXPECT_EQ(nametok(mklitname(w, nil), ZEDLEX), 300u);
        celltype subscript = mkrefname(w, mkconslist(mknatdecor(1), nil));
        EXPECT_EQ(nametok(subscript, ZEDLEX), 300u);
        // Clearing the symbol table zeroes only the Z-lexicon tokens of words, memword's included;
        // the other lexicons' tokens and the decorated names' tokens stay.
        clearsymtable();
        EXPECT_EQ(wordtok(w, ZEDLEX), 0u);
        EXPECT_EQ(wordtok(w, FWLEX), 301u);
        EXPECT_EQ(wordtok(w, TACLEX), 302u);
        EXPECT_EQ(wordtok(memword, ZEDLEX), 0u);
        EXPECT_EQ(nametok(primed, ZEDLEX), 401u);   // zkeys are kept
    });
}

// The report names the kind of cell found and the function; a wrong cell passed to setwordtok is
// reported from setwordztok.
TEST(Words, BadLexiconsAndCellsEndTheRun) {
    EXPECT_EQ(fatalline([] { wordtok(findword(Z(U"a")), 357); }),
              testsupport::ejected("bad abstract syntax (nillist) in wordtok"));
    EXPECT_EQ(fatalline([] { setwordtok(findword(Z(U"a")), 1, 353); }),
              testsupport::ejected("bad abstract syntax (numbjok) in setwordtok"));
    EXPECT_EQ(fatalline([] { setwordtok(mknatbox(1), 1, ZEDLEX); }),
              testsupport::ejected("bad abstract syntax (natbox) in setwordztok"));
    EXPECT_EQ(fatalline([] { nametok(mkwildname(), ZEDLEX); }),
              testsupport::ejected("bad abstract syntax (wildname) in nametok"));
}

// Runs in a child, so setting programname and dmopt does not reach other tests; each state change
// is traced on stderr while dmopt is 1, even a change to the same state.
TEST(MachineState, TheTraceLineAndTheStates) {
    auto o = testsupport::inchild([] {
        programname = "t";
        dmopt = 1;
        setmachstate(MS_RUNNING, "dptactic");
        setmachstate(MS_RUNNING, "main");   // the same state again is traced too
        printf("%d\n", machstatenow());
        dmopt = 0;
        setmachstate(MS_INTR, "interrupt");
        printf("%d %s %s\n", machstatenow(), showstate(MS_GC), showstate(MS_IDLE));
    });
    EXPECT_EQ(o.err,
              "t: dptactic changes machstate from MS_IDLE to MS_RUNNING\n"
              "t: main changes machstate from MS_RUNNING to MS_RUNNING\n");
    EXPECT_EQ(o.out, "1\n3 MS_GC MS_IDLE\n");
    // No state has the value 4, so showstate ends the run.
    auto bad = testsupport::ejectinchild([] { showstate(static_cast<machstatetype>(4)); });
    EXPECT_EQ(testsupport::firstline(bad.err), testsupport::ejected("Bad state in showstate"));
}

// yylookup leaves a word's tokens alone while its Z token is nonzero; once clearing has zeroed
// that token, it sets every lexicon to NAME, replacing the tactic token 331 as well.
TEST(Words, LookupGivesNewWordsTheNameToken) {
    inheap([] {
        celltype w = findword(Z(U"kept"));
        setwordtok(w, 330, ZEDLEX);
        setwordtok(w, 331, TACLEX);
        EXPECT_EQ(yylookup(Z(U"kept")), w);
        EXPECT_EQ(wordtok(w, ZEDLEX), 330u);   // a word with a Z token keeps all its tokens
        EXPECT_EQ(wordtok(w, TACLEX), 331u);
        clearsymtable();
        yylookup(Z(U"kept"));
        for (unsigned lex : {ZEDLEX, FWLEX, TACLEX}) EXPECT_EQ(wordtok(w, lex), NAME);
        celltype fresh = yylookup(Z(U"fresh"));
        EXPECT_EQ(fresh, findword(Z(U"fresh")));
        for (unsigned lex : {ZEDLEX, FWLEX, TACLEX}) EXPECT_EQ(wordtok(fresh, lex), NAME);
    });
}

}  // namespace
