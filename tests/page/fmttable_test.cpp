// The format table and the small builders: one record per distinct Z
// string and the identity of its shapes, the renderings by style and mark-up,
// the builders' lists, and the table's and the shared shapes' survival of a
// collection and of a heap image.
#include <gtest/gtest.h>

#include "child.h"
#include "files.h"
#include "pagefixture.h"

using namespace tarno;
using namespace pagetest;
using testsupport::expectinchild;

namespace {

// The text a text shape renders as under the current style.
std::string spec(celltype textshape) { return symtext(fmt_spec(textshape_fmt(textshape))); }

// The texts of a block's shapes, "|" for a break.
std::string texts(celltype block) {
    // Each shape gives its text, or "|" for any non-text shape, followed by a comma: for example
    // "[,x,],".
    std::string s;
    for (listtype l = blockshape_shapes(block); l != nil; l = conslist_tail(l)) {
        celltype x = conslist_head(l);
        s += kindof(x) == con::textshape ? spec(x) : "|";
        s += ",";
    }
    return s;
}

// Turns a symbol into a text shape of its name; used as the element function for pplist.
celltype lettershape(celltype x) { return texttoshape(symtext(x)); }

Boolean flip() { return TRUE; }
// Registers nil, n_0 and the shape and format tables as roots for a collection.
void collectroots() {
    collroot2(&nil);
    collroot2(&n_0);
    shapesroots(GC);
    fmtroots(GC);
}
// Applies one root operation to the same roots that collectroots registers: STASH when writing a
// heap image, GRAB when reading one back.
void eachroot(rootops op) {
    rootop(op, &nil);
    rootop(op, &n_0);
    shapesroots(op);
    fmtroots(op);
}
void stashroots() { eachroot(STASH); }
void grabroots() { eachroot(GRAB); }

}  // namespace

TEST(FormatTable, OneRecordPerStringAndItsShapes) {
    expectinchild([] {
        startpage();
        outputstyle = con::setstyle;
        // One character under one style gives the very same cell twice. Another style gives a
        // different cell from the same record, as r->troff and r->ascii show.
        celltype a = zchar2shape(0xE025), b = zchar2shape(0xE025);
        EXPECT_EQ(a, b);
        outputstyle = con::asciistyle;
        celltype c = zchar2shape(0xE025);
        EXPECT_NE(a, c);
        zchartype key[] = {0xE025, 0};
        // The key already has a record, so the two texts passed here are not used.
        fmthashstruct *r = findfhp(key, "ignored", "ignored");
        EXPECT_EQ(r->troff, a);
        EXPECT_EQ(r->ascii, c);
        EXPECT_EQ(spec(a), "\\(ZS");
        EXPECT_EQ(spec(c), "");
        EXPECT_EQ(fmtrecords(), 1u);

        // The renderings by map; an unknown character by the map's rule.
        zchartype both[] = {'a', 0x2227, 'b', 0};
        outputstyle = con::setstyle;
        EXPECT_EQ(spec(zchars2shape(both)), "a\\(ANb");
        outputstyle = con::asciistyle;
        EXPECT_EQ(spec(zchars2shape(both)), "aandb");
        // A character with no rendering in the map comes out as its hex code in angle brackets.
        EXPECT_EQ(spec(zchar2shape(0x2200)), "<2200>");

        // A known key keeps its first texts.
        celltype first = textstoshape("plain", "key", "latex");
        EXPECT_EQ(textstoshape("x", "key", "y"), first);
        EXPECT_EQ(spec(first), "plain");
        outputstyle = con::setstyle;
        EXPECT_EQ(spec(textstoshape("x", "key", "y")), "key");
        const char *saved = markup;
        markup = "latex";
        outputstyle = con::asciistyle;
        EXPECT_EQ(spec(textstoshape("p", "latexkey", "\\land")), "\\land");
        markup = saved;
        // A byte string keys as its characters: the same record.
        zchartype ab[] = {'a', 'b', 0};
        EXPECT_EQ(text2shape("ab"), zchars2shape(ab));

        // Strings that agree in their first eight characters stay apart.
        celltype long1 = texttoshape("abcdefgh1"), long2 = texttoshape("abcdefgh2");
        EXPECT_NE(long1, long2);
        EXPECT_EQ(spec(long1), "abcdefgh1");
        EXPECT_EQ(spec(long2), "abcdefgh2");
        EXPECT_EQ(texttoshape("abcdefgh1"), long1);

        // Initialising the roots empties the table; kept records stay valid.
        size_t before = fmtrecords();
        // After the table is emptied, the record already held keeps its shape. A new ASCII shape
        // for the same character is built afresh and differs from c.
        initfmtroots();
        EXPECT_EQ(fmtrecords(), 0u);
        EXPECT_GT(before, 0u);
        EXPECT_EQ(r->troff, a);
        EXPECT_NE(zchar2shape(0xE025), c);
    });
}

TEST(FormatTable, SmallBuilders) {
    expectinchild([] {
        startpage();
        outputstyle = con::setstyle;
        EXPECT_EQ(spec(pphalfems(0x2227)), "\\|\\(AN\\|");
        EXPECT_EQ(spec(ppthirdems('a')), "\\^a\\^");
        EXPECT_EQ(spec(ppsixthems('b')), "\\,b\\,");
        EXPECT_EQ(spec(ppbold("ab")), "\\fBab\\fP");
        outputstyle = con::asciistyle;
        EXPECT_EQ(spec(ppbold("ab")), "ab");
        // The largest 32-bit value prints in full. ppnat(7) and ppint(7) produce the same text and
        // therefore share one shape.
        EXPECT_EQ(spec(ppnat(4294967295u)), "4294967295");
        EXPECT_EQ(spec(ppint(-12)), "-12");
        EXPECT_EQ(ppnat(7), ppint(7));

        // The block opens with fini's text and closes with init's, as the expected "[,...,],"
        // strings show.
        listtype init = mkconslist(T("]"), nil), fini = mkconslist(T("["), nil);
        listtype sep = mkconslist(T(","), mkconslist(SH_BREAK0, nil));
        auto xs = [](std::initializer_list<const char *> names) {
            listtype l = nil;
            // Walks the names backwards so the list keeps their order.
            for (auto it = names.end(); it != names.begin();) l = mkconslist(mksym(*--it), l);
            return l;
        };
        EXPECT_EQ(texts(pplist(nil, init, sep, lettershape, fini)), "[,],");
        EXPECT_EQ(texts(pplist(xs({"x"}), init, sep, lettershape, fini)), "[,x,],");
        celltype three = pplist(xs({"x", "y", "z"}), init, sep, lettershape, fini);
        // Between elements come the comma and the break ("|"); there is none after the last
        // element.
        EXPECT_EQ(texts(three), "[,x,,,|,y,,,|,z,],");
        // The separator is copied at each use, not shared.
        listtype l = blockshape_shapes(three);
        // In the block's list, index 2 and index 5 are the two uses of the separator's comma.
        // Neither is sep itself, and they differ from each other.
        EXPECT_NE(drop(l, 2), sep);
        EXPECT_NE(drop(l, 5), drop(l, 2));
        // In ASCII style at width 79 the breaks vanish.
        EXPECT_EQ(lay(three, 79, con::asciistyle), "[x,y,z]");
    });
}

TEST(FormatTable, CollectionKeepsRecordsAndWidths) {
    expectinchild([] {
        hp_hooks.flipping = flip;
        startpage();
        outputstyle = con::setstyle;
        celltype s = zchar2shape(0x2227);
        // Attaches a width of 777 for font R to the record, so the test can check it survives the
        // collection.
        setfmtwids(textshape_fmt(s), mkconslist(mkwid(mksym("R"), 10, mknatbox(777)), nil));
        celltype shape = B({T("a"), SH_BREAK1, s, SH_NEWLINE4, T("b")});
        std::string before = lay(shape, 79, con::setstyle);
        // Fills the heap with unreferenced cells before the collection.
        for (int i = 0; i < 1000; i++) mknatbox(i);   // garbage
        gc(collectroots);
        celltype moved = zchar2shape(0x2227);
        // The record's cells have moved, yet its rendering, its width list and the layout must all
        // come out as before.
        EXPECT_NE(moved, s) << "the collection moved the record's cells";
        EXPECT_EQ(spec(moved), "\\(AN");
        listtype wids = fmt_wids(textshape_fmt(moved));
        ASSERT_NE(wids, nil);
        EXPECT_EQ(natbox_val(wid_width(conslist_head(wids))), 777u);
        EXPECT_EQ(std::string(symtext(wid_font(conslist_head(wids)))), "R");
        outputstyle = con::asciistyle;
        EXPECT_EQ(spec(zchar2shape(0x2227)), "and");
        EXPECT_EQ(lay(B({T("a"), SH_BREAK1, moved, SH_NEWLINE4, T("b")}), 79, con::setstyle), before);
    });
}

TEST(FormatTable, SharedShapesSurviveAHeapImage) {
    std::string path = testsupport::scratchdir() + "/shapes.k";
    auto kept = testsupport::inchild([&] {
        hp_hooks.flipping = flip;
        startpage();
        texttoshape("not in the image");
        // Exits with status 3 if the image is not written, which the parent's check for exit
        // status 0 reports.
        if (cumout(path.c_str(), 50, stashroots, nullptr, collectroots) != CUMWRITTEN) _exit(3);
    });
    ASSERT_EQ(kept.exitstatus, 0) << kept.err;
    expectinchild([&] {
        hp_hooks.flipping = flip;
        ASSERT_EQ(cumin(path.c_str(), 50, grabroots, nullptr), CUMREAD);
        struct Slot {
            celltype shape;
            unsigned kind;
            nattype dist, ind;
        };
        // Reading the image back restores each shared break shape with its kind, distance and
        // indent.
        for (const Slot &s : {Slot{SH_BREAK0, con::breakshape, 0, 0}, Slot{SH_IBREAK16, con::ibreakshape, 1, 6},
                              Slot{SH_NEWLINE, con::ibreakshape, 0, 0}, Slot{SH_IBREAK06, con::ibreakshape, 0, 6},
                              Slot{SH_BREAK1, con::breakshape, 1, 0}, Slot{SH_NEWLINE4, con::ibreakshape, 32767, 4}}) {
            ASSERT_EQ(kindof(s.shape), s.kind);
            if (s.kind == con::breakshape) {
                EXPECT_EQ(breakshape_dist(s.shape), s.dist);
            } else {
                EXPECT_EQ(ibreakshape_dist(s.shape), s.dist);
                EXPECT_EQ(ibreakshape_ind(s.shape), s.ind);
            }
        }
        EXPECT_EQ(arrayitem(shapesarray, 80), bottom);
        // The format table is empty after reading the image, even though a record was made before
        // it was written.
        EXPECT_EQ(fmtrecords(), 0u);
    });
}
