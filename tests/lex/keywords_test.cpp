// The keyword tables: their sizes and order, the tokens they give in each
// lexicon, and entering them again for every pushed state.
#include <gtest/gtest.h>

#include "lextest.h"

using namespace tarno;
using namespace lextest;
using zlibtest::inheap;

namespace {

const zchartype *zcs(const char32_t *t) { return reinterpret_cast<const zchartype *>(t); }

TEST(Keywords, TablesInTheirOrder) {
    EXPECT_EQ(ntroffsyms, 67u);
    EXPECT_EQ(nsparksyms, 71u);
    EXPECT_EQ(ntacticsyms, 49u);
    EXPECT_EQ(troffsyms[0].token, nattype('&'));
    EXPECT_EQ(troffsyms[66].token, tok::TURNSTILE);
    EXPECT_EQ(sparksyms[70].token, nattype('|'));
    EXPECT_EQ(tacticsyms[48].token, tok::BARBAR);
    // The token numbers the rest of the system relies on.
    EXPECT_EQ(tok::NAME, NAME);
    EXPECT_EQ(tok::IP, IP);
    EXPECT_EQ(tok::COMMACOMMA, SEQRANDTOK);
    EXPECT_EQ(tok::FREEEQ, DEFINEFREE);
}

TEST(Keywords, TokensByLexicon) {
    inheap([] {
        pushlexstate("t", stdin, tok::DOCSTART);
        initst();
        celltype let = yylookup(zcs(U"let"));
        EXPECT_EQ(nametok(mklitname(let, nil), ZEDLEX), tok::LET);
        EXPECT_EQ(nametok(mklitname(let, nil), TACLEX), tok::LET);
        EXPECT_EQ(nametok(mklitname(let, nil), FWLEX), NAME);
        EXPECT_EQ(wordtok(yylookup(zcs(U"BOOLEAN")), FWLEX), tok::TYPEMARK);
        EXPECT_EQ(wordtok(yylookup(zcs(U";")), TACLEX), tok::TACSEMI);
        EXPECT_EQ(lexer->language, ZEDLEX);
    });
}

TEST(Keywords, EnteredAgainAsOnce) {
    inheap([] {
        pushlexstate("t", stdin, tok::DOCSTART);
        initst();
        celltype exists = yylookup(zcs(U"\u2203"));
        celltype once = word_zkeys(exists);
        ASSERT_EQ(length(once), 2u);
        pushlexstate("u", stdin, tok::NAMESTART);
        initst();
        EXPECT_EQ(word_zkeys(exists), once);
        // After the checker clears the Z tokens, they come back with the
        // next state.
        clearsymtable();
        celltype section = yylookup(zcs(U"section"));
        EXPECT_EQ(nametok(mklitname(section, nil), ZEDLEX), tok::SECTION);
        pushlexstate("v", stdin, tok::NAMESTART);
        initst();
        EXPECT_EQ(length(word_zkeys(exists)), 2u);
        EXPECT_EQ(wordtok(yylookup(zcs(U"BEGIN")), FWLEX), tok::FWBEGIN);
    });
}

}  // namespace
