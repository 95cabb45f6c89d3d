// Per-kind operations: families, the fatal reports of a wrong constructor,
// equality, size counting and the debugging print.
#include <gtest/gtest.h>

#include <string>

#include "child.h"
#include "eject.h"
#include "heapfixture.h"

using namespace tarno;
using heaptest::printed;
using testsupport::expectinchild;
using testsupport::inchild;

namespace {

// Visits every heap cell and reports whether any has MARKBIT set in its constructor word; the
// tests call it after a walk to check that the walk cleared the marks it set.
bool anymarked() {
    bool found = false;
    heaptest::eachcell([&](celltype x) { found |= (cellcons(x) & MARKBIT) != 0; });
    return found;
}

// A literal name cell over a word of the given spelling, with nil as its second field.
celltype aname(const char *spelling) { return mklitname(mkword(mkwsymstr(spelling)), nil); }

}  // namespace

TEST(Kinds, Families) {
    expectinchild([] {
        heaptest::startheap();
        celltype dec = mkvardec(aname("x"), 63, mktyte(bottom));
        celltype word = mkword(mkwsymstr("x"));
        EXPECT_EQ(genotype(dec), 23u);
        EXPECT_EQ(genotype(word), 81u);
        EXPECT_EQ(genotype(mksym("s")), 3u);
        EXPECT_EQ(genotype(mkwsymstr("s")), 4u);
        EXPECT_EQ(genotype(nil), 37u);
        EXPECT_EQ(genotype(mkboolebox(64)), 15u);
        EXPECT_EQ(familyof[con::andand], fam::array);   // enumeration values count to the next cell family
        EXPECT_EQ(familyof[con::trueboole], fam::boolebox);
        EXPECT_STREQ(hp_constext(con::vardec), "vardec");
        EXPECT_STREQ(hp_constext(614), "numbzed");
        EXPECT_STREQ(hp_constext(1), "MOVED");
        EXPECT_EQ(hp_cellbytes(con::vardec), 56u);
        EXPECT_EQ(hp_cellbytes(con::boolebox), 2u);
        EXPECT_EQ(hp_cellbytes(2), 8u);
        EXPECT_STREQ(conslabel[con::applytaccmd], "apply tactic");
        EXPECT_STREQ(consprint[con::failtac], "fail");
    });
}

TEST(Kinds, FatalReportsNameWhatAndWhere) {
    struct Case {
        void (*run)();
        const char *first;   // the first line on standard error
    } cases[] = {
        {[] { badcons(bottom, "decname"); }, "k: bad abstract syntax (bottom) in decname.  Ejecting...\n"},
        {[] { badcons(mkdoor(mksym("a")), "f"); }, "k: bad abstract syntax (DOOR onto SYM) in f.  Ejecting...\n"},
        {[] { badcons(mknatbox(1), "g"); }, "k: bad abstract syntax (natbox) in g.  Ejecting...\n"},
        {[] { badord(417, "nfprenex"); }, "k: bad abstract syntax (existsqnt) in nfprenex.  Ejecting...\n"},
        {[] { badord(700, "nfprenex"); }, "k: bad constructor: 700\n"},
        {[] { settermtype(mknatbox(1), bottom); }, "k: bad abstract syntax (natbox) in settermtype.  Ejecting...\n"},
        {[] { setvardecdef(mkgendec(bottom), bottom); },
         "k: bad abstract syntax (DOOR onto gendec) in setvardecdef.  Ejecting...\n"},
    };
    // Each case runs in a child of its own, since every report ejects; programname "k" makes each
    // report begin with "k:".
    for (const Case &c : cases) {
        auto o = inchild([&] {
            programname = "k";
            heaptest::startheap();
            c.run();
        });
        // Only the first line of standard error is compared: everything up to and including the
        // first newline.
        EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), c.first);
    }
    // A second run, without startheap, checks that badord(700) also reports hp_constext failing,
    // anywhere in standard error.
    auto o = inchild([] {
        programname = "k";
        badord(700, "nfprenex");
    });
    EXPECT_NE(o.err.find("k: hp_constext failed.  Ejecting...\n"), std::string::npos);
}

TEST(Kinds, EqualityIsStructural) {
    expectinchild([] {
        heaptest::startheap();
        EXPECT_TRUE(equal(mknatbox(5), mknatbox(5)));
        EXPECT_FALSE(equal(mknatbox(5), mknatbox(6)));
        // The constructor counts as well as the value: natbox 5 and intbox 5 differ.
        EXPECT_FALSE(equal(mknatbox(5), mkintbox(5)));
        EXPECT_TRUE(equal(nil, nil));
        // Two distinct doors with equal contents are equal; words by their text.
        EXPECT_TRUE(equal(mkdoor(mksym("a")), mkdoor(mksym("a"))));
        EXPECT_FALSE(equal(mkword(mkwsymstr("a")), mkword(mkwsymstr("b"))));
        // Scalar fields of every width count: a u16 flag, a signed number.
        EXPECT_FALSE(equal(mkboolebox(63), mkboolebox(64)));
        EXPECT_FALSE(equal(mkintbox(-1), mkintbox(1)));
        // a and b are distinct cells built from equal parts; c differs from them only in the
        // second element's symbol.
        celltype a = mkconslist(mknatbox(1), mkconslist(mksym("x"), nil));
        celltype b = mkconslist(mknatbox(1), mkconslist(mksym("x"), nil));
        celltype c = mkconslist(mknatbox(1), mkconslist(mksym("y"), nil));
        EXPECT_TRUE(equal(a, b));
        EXPECT_FALSE(equal(a, c));
        // hp_cellequal gives the same answer as equal on these lists.
        EXPECT_TRUE(hp_cellequal(a, b));
    });
}

TEST(Kinds, SizesCountEachCellOnce) {
    expectinchild([] {
        heaptest::startheap();
        celltype l = mkconslist(mksym("ab"), nil);
        // The one-link list of one symbol counts 40 bytes eagerly and 20 lazily.
        EXPECT_EQ(cellssize(l, SIZEEAGER), 40u);
        EXPECT_EQ(cellssize(l, SIZELAZY), 20u);
        celltype shared = mknatbox(3);
        // The natbox shared by both fields of the pair is counted once: 12 for the pair plus 8,
        // giving 20 rather than 28.
        EXPECT_EQ(cellssize(mkpair(shared, shared), SIZELAZY), 12u + 8u);
        // Counting must leave no mark behind on any cell.
        EXPECT_FALSE(anymarked());
    });
}

TEST(Kinds, PrintedForm) {
    expectinchild([] {
        heaptest::startheap();
        EXPECT_EQ(printed(mkconslist(mknatbox(5), nil)), "(conslist (natbox 5) (nillist))");
        // The quad's first field prints as (nillist) and its other three as !!!.
        EXPECT_EQ(printed(mkquad(nil, nil, nil, nil)), "(quad (nillist) !!! !!! !!!)");
        EXPECT_EQ(printed(mkintbox(-7)), "(intbox -7)");
        EXPECT_EQ(printed(mkboolebox(64)), "(boolebox trueboole)");
        EXPECT_EQ(printed(mkconslist(mksym("s"), mkconslist(mkwsymstr("\x01" "A"), nil))),
                  "(conslist \"s\" (conslist \"U+0001A\" (nillist)))");
        celltype closed = mkdoor(mknatbox(1));
        // Zeroing the DOOR's value field leaves a door with no content, which prints as <door>;
        // bottom prints as "<bottom>".
        doorvalfield(closed) = 0;
        EXPECT_EQ(printed(mkpair(closed, bottom)), "(pair <door> \"<bottom>\")");
        EXPECT_FALSE(anymarked());
        // Marks below a DOOR root are cleared too.
        celltype d = mkdoor(mkpair(nil, nil));
        // The printed text is thrown away; only the marks left behind are checked.
        printed(d);
        EXPECT_FALSE(anymarked());
    });
}

TEST(Kinds, LongListsDoNotExhaustTheStack) {
    expectinchild([] {
        heaptest::startheap();
        celltype a = nil, b = nil;
        // Two separately built chains of 200000 links, each link holding its own natbox; equal,
        // cellssize and printed must all finish on them.
        for (int i = 0; i < 200000; i++) {
            a = mkconslist(mknatbox(i), a);
            b = mkconslist(mknatbox(i), b);
        }
        EXPECT_TRUE(equal(a, b));
        // The expected total is 200000 × 20 = 4,000,000 bytes.
        EXPECT_EQ(cellssize(a, SIZELAZY), 200000u * 20u + 8u * 0u + 0u);
        // Only the lengths are compared; both prints must finish.
        EXPECT_EQ(printed(a).size(), printed(b).size());
        EXPECT_FALSE(anymarked());
    });
}
