// Names: equality by word identity and decorations, sets of names, and the
// order of names.
#include <gtest/gtest.h>

#include "typestest.h"

using namespace tarno;
using testsupport::expectinchild;
using typestest::badconsline;
using typestest::fatalline;
using typestest::list1;
using typestest::list2;

TEST(Names, Order) {
    expectinchild([] {
        heaptest::startheap();
        celltype x = mkword(mkwsymstr("x")), a = mkword(mkwsymstr("a"));
        // The lambda shortens the mklitname calls in the table below.
        auto name = [](celltype word, celltype decors) { return mklitname(word, decors); };
        celltype plain = name(x, nil);
        celltype prime = mkrefname(x, list1(mknextdecor()));
        celltype sub1 = name(x, list1(mknatdecor(1))), sub2 = name(x, list1(mknatdecor(2)));
        celltype in = name(x, list1(mkindecor())), out = name(x, list1(mkoutdecor()));
        celltype primes2 = name(x, list2(mknextdecor(), mknextdecor()));
        celltype aprime = name(a, list1(mknextdecor()));
        struct Case {
            celltype p, q;
            int expected;
        } cases[] = {
            {plain, prime, -1},
            {prime, plain, 1},
            {sub1, sub2, -1},
            {name(x, list1(mknatdecor(7))), sub2, 5},
            {in, out, -1},
            {sub1, prime, 1},
            {prime, primes2, -1},
            {prime, name(x, list1(mknextdecor())), 0},
        };
        // The results are exact, not just signed: plain sorts before primed, subscripts compare by
        // difference (7 - 2 = 5), in before out, a subscript after a prime, fewer primes first,
        // and a literal name equals a reference name with the same decorations.
        for (const Case &c : cases) EXPECT_EQ(namecmp(c.p, c.q), c.expected);
        // Different words compare by their text alone.
        EXPECT_LT(namecmp(aprime, plain), 0);
        EXPECT_GT(namecmp(plain, aprime), 0);
        EXPECT_GT(namecmp(name(mkword(mkwsymstr("b")), nil), aprime), 0);
    });
}

TEST(Names, EqualityAndSets) {
    expectinchild([] {
        heaptest::startheap();
        celltype x = mkword(mkwsymstr("x"));
        celltype a1 = mklitname(x, list1(mknextdecor())), a2 = mkrefname(x, list1(mknextdecor()));
        celltype b = mklitname(x, nil);
        // A literal name and a reference name with the same word and decorations are equal.
        EXPECT_TRUE(equalnames(a1, a2));
        EXPECT_FALSE(equalnames(a1, b));
        // The same spelling in another word cell is another word.
        EXPECT_FALSE(equalnames(b, mklitname(mkword(mkwsymstr("x")), nil)));
        // An asname compares by the name it wraps, while a jokname or a wildname never equals a1.
        EXPECT_TRUE(equalnames(mkasname(mkwildname(), a1), a2));
        EXPECT_FALSE(equalnames(mkjokname(a1), a1));
        EXPECT_FALSE(equalnames(a1, mkwildname()));
        // membername uses the same equality, so a2 is found through its equal a1.
        EXPECT_TRUE(membername(a2, list2(b, a1)));
        EXPECT_FALSE(membername(a2, list1(b)));

        // From a1, b and a2 the set keeps b then a2: one of the equal pair is dropped, and the
        // rest sit in namecmp order, plain before primed.
        celltype set = mksetnames(mkconslist(a1, list2(b, a2)));
        ASSERT_EQ(conslist_tail(conslist_tail(set)), nil);
        EXPECT_EQ(conslist_head(set), b);
        EXPECT_EQ(conslist_head(conslist_tail(set)), a2);
        EXPECT_EQ(mksetnames(nil), nil);
    });
    // equalnames refuses a natbox and bottom, and namecmp refuses a wildname.
    EXPECT_EQ(fatalline([] { equalnames(mknatbox(1), mkwildname()); }), badconsline("natbox", "equalnames"));
    EXPECT_EQ(fatalline([] { equalnames(mkwildname(), bottom); }), badconsline("bottom", "equalnames"));
    EXPECT_EQ(fatalline([] { namecmp(mkwildname(), mkwildname()); }), badconsline("wildname", "namecmp"));
}

TEST(Names, DocumentRoots) {
    auto o = testsupport::inchild([] {
        heaptest::startheap();
        // documents is set to bottom first so that the nil stored by docroots(INIT) can be seen.
        documents = bottom;
        docroots(INIT);
        // The checks print only on failure, so any such message makes stdout differ from stderr
        // below.
        if (documents != nil || errordoc != bottom) fputs("wrong initial values\n", stdout);
        p_nil(INIT);
        if (kindof(nil) != con::nillist) fputs("nil is not a nillist\n", stdout);
        p_n_0(INIT);
        if (kindof(n_0) != con::natbox || natbox_val(n_0) != 0) fputs("n_0 is not 0\n", stdout);
        documents = mkconslist(mknatbox(1), nil);
        errordoc = mkdoc(mkword(mkwsymstr("e")), mksym(""), 0);
        printf("root occupies %d bytes\n", static_cast<int>(cellssize(documents, SIZEEAGER)));
        printf("root occupies %d bytes\n", static_cast<int>(cellssize(errordoc, SIZEEAGER)));
        // The flush puts the two lines into the captured stdout before docroots writes its own
        // lines.
        fflush(stdout);
        docroots(SPACEC);
    });
    // docroots(SPACEC) must write on stderr exactly the two size lines printed above for documents
    // and errordoc, in that order.
    EXPECT_EQ(o.err, o.out);
    // This also rules out both streams being empty.
    EXPECT_NE(o.out.find("bytes\nroot"), std::string::npos);
}
