// The layout engine: line breaking and indentation in the plain style on a
// string sink, the troff motions and the protection of setasciistyle, the
// mends for wide devices (saturating totals, clamped subtractions, breaks
// that never fit, a spacing unit that measures 0), and shapes long and deep
// enough that a walk recursing per element or per block would exhaust the
// stack.
#include <gtest/gtest.h>


#include "child.h"
#include "fatal.h"
#include "pagefixture.h"

using namespace tarno;
using namespace pagetest;
using testsupport::expectinchild;

namespace {

struct Case {
    const char *what;
    int width;
    std::function<celltype()> shape;
    std::string out;
};

// A device of 3333 units per character, whose third-em space measures as
// one character, on a line of 6.5 inches at 72,000 units an inch.
nattype devicewidth = 3333;
void devicesetup(troffconnection *) {
    zp = 10;
    maxlinelength = 468000;
}
nattype devicemeasure(troffconnection *, celltype fmt) {
    const char *t = symtext(fmt_spec(fmt));
    return std::string(t) == "\\^" ? devicewidth : static_cast<nattype>(strlen(t)) * 3333;
}
void deviceprewidths(troffconnection *, celltype) {}
measuredevice device = {devicesetup, devicemeasure, deviceprewidths};

}  // namespace

TEST(Layout, BreaksAndIndentsInThePlainStyle) {
    expectinchild([] {
        startpage();
        celltype brk1 = SH_BREAK1, nl = SH_NEWLINE, ib16 = SH_IBREAK16, nl4 = SH_NEWLINE4;
        std::vector<Case> cases = {
            {"worked example", 10, [&] { return B({T("abc"), brk1, T("defgh"), brk1, T("ij")}); },
             "abc defgh\nij"},
            {"the break before a block holding a forced break breaks", 79,
             [&] { return B({T("aa"), brk1, B({T("bb"), nl, T("cc")})}); }, "aa\nbb\ncc"},
            {"breaks after the forced break measure only up to it", 10,
             [&] { return B({T("aa"), brk1, B({T("bbbbbbbbbbbb"), nl, T("cc"), brk1, T("dd")})}); },
             "aa\nbbbbbbbbbbbb\ncc dd"},
            {"an over-long text, then a break", 10, [&] { return B({T("abcdefghijkl"), brk1, T("x")}); },
             "abcdefghijkl\nx"},
            {"ibreak16 pads within five units of the margin", 10,
             [&] { return B({T("abc"), ib16, T("0123456789")}); }, "abc   0123456789"},
            {"ibreak16 breaks to margin plus 6 further right", 10,
             [&] { return B({T("abcdef"), ib16, T("0123456789")}); }, "abcdef\n      0123456789"},
            {"ibreak16 writes one blank when what follows fits", 10, [&] { return B({T("ab"), ib16, T("cd")}); },
             "ab cd"},
            {"ibreak16 margins are the enclosing block's", 12,
             [&] { return B({T("xx"), B({T("abcdef"), ib16, T("0123456789")})}); },
             "xxabcdef\n        0123456789"},
            {"newline4 left of its column", 79, [&] { return B({T("ab"), nl4, T("cd")}); }, "ab\n    cd"},
            {"an ibreak whose blank does not fit", 10,
             [&] { return B({T("abcdefgh"), mkibreakshape(3, 2), T("x")}); }, "abcdefgh\n  x"},
            {"a block within ind units of the right edge", 10,
             [&] { return B({T("abcdefgh"), B({T("x"), SH_IBREAK06, T("yyyy")})}); }, "abcdefghx yyyy"},
            {"a text at the end of a long line, then a block", 10,
             [&] { return B({T("abcdefghijkl"), B({T("x"), ib16, T("y")})}); }, "abcdefghijklx\n          y"},
            {"no break without need", 79, [&] { return B({T("a"), SH_BREAK0, T("b"), brk1, T("c")}); }, "ab c"},
        };
        for (const Case &c : cases) EXPECT_EQ(lay(c.shape(), c.width, con::asciistyle), c.out) << c.what;
    });
}

TEST(Layout, TroffStylesWriteMotions) {
    expectinchild([] {
        startpage();
        celltype s = B({T("a"), SH_BREAK1, T("abcdef"), SH_IBREAK16, T("0123456789"), SH_NEWLINE4, T("c")});
        EXPECT_EQ(lay(s, 10, con::setstyle), "a\\h'1u'abcdef\n\\h'6u'0123456789\n\\h'4u'c");
        // On a string sink setasciistyle is not framed and not protected.
        EXPECT_EQ(lay(B({T(".x"), SH_BREAK1, T("y")}), 79, con::setasciistyle), ".x\\h'1u'y");
        // The column the writer is at counts against the line.
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        writeb("12345678", c.outlp);
        outputstyle = con::asciistyle;
        maxlinelength = 10;
        pretty(&c, B({T("ab"), SH_BREAK1, T("cd")}));
        EXPECT_STREQ(c.outlp->u.s.str, "12345678ab\n        cd");
        EXPECT_EQ(bare, FALSE);
    });
}

TEST(Layout, SetAsciiStyleOnAFileProtectsLinesAndBackslashes) {
    expectinchild([] {
        startpage();
        celltype s = B({T(".x\\y"), SH_NEWLINE, T("'z"), SH_BREAK1, T("\\")});
        EXPECT_EQ(lay(s, 79, con::setasciistyle, true), ".Zc\n\\&.x\\ey\n\\&'z\\h'1u'\\e\n.ZE\n");
        // A text that begins with a newline is not measured and ends no line
        // of the writer.
        EXPECT_EQ(lay(B({T("\n.PS"), SH_BREAK1, T("abcdefgh")}), 10, con::asciistyle, true), "\n.PS abcdefgh");
    });
}

// In LaTeX mark-up a line ends with the line separator, but the first
// (a paragraph's opening) and the last, and a break where nothing but
// blanks stands on the line starts no empty line of its own.
TEST(Layout, LatexPlainLinesEndWithTheSeparator) {
    expectinchild([] {
        startpage();
        markup = "latex";
        mkmap(larararorupmapping, 0x2028, "\\\\");
        mkmap(larararorupmapping, 0x20, "~");
        celltype nl = SH_NEWLINE, nl4 = SH_NEWLINE4;
        const struct {
            celltype shape;
            const char *out;
        } rows[] = {
            {B({T("open"), nl, T("a"), nl, T("b"), nl, T("close")}), "open\na\\\\\nb\\\\\nclose"},
            {B({T("open"), nl, T("a"), nl, nl, T("b"), nl, T("close")}), "open\na\\\\\nb\\\\\nclose"},
            {B({T("open"), nl, nl, T("a"), nl, T("close")}), "open\na\\\\\nclose"},
            {B({T("open"), nl, T("a"), nl4, nl, T("b"), nl, T("close")}), "open\na\\\\\n~~~~\nb\\\\\nclose"},
        };
        for (const auto &r : rows) EXPECT_EQ(lay(r.shape, 79, con::asciistyle), r.out);
    });
}

TEST(Layout, WideDevicesSaturateAndClamp) {
    expectinchild([] {
        startpage();
        troffdevice = &device;
        outputstyle = con::setstyle;
        // Forty comment breaks in one block: 40 x 32767 x 3333 units exceed
        // 32 bits; every one still starts a line at margin plus 4 units.
        listtype l = nil;
        for (int i = 0; i < 40; i++) l = mkconslist(T("x"), mkconslist(SH_NEWLINE4, l));
        celltype s = B({T("a"), SH_BREAK1, mkblockshape(l)});
        std::string out = lay(s, 0, con::setstyle, true, TRUE);
        std::string line = "\\h'13332u'x\n";
        std::string want = "a\n";
        for (int i = 0; i < 40; i++) want += i == 0 ? "x\n" : line;
        want += "\\h'13332u'";
        EXPECT_TRUE(out == want) << out.size() << " " << out.substr(0, 200);
        listtype forms = scan(0, s);
        celltype begin = pair_left(conslist_head(forms));
        EXPECT_EQ(kindof(begin), con::beginform);
        EXPECT_EQ(natbox_val(pair_right(conslist_head(forms))), UINT32_MAX);

        // A third-em space that measures 0 counts as one unit: a possible
        // break with no blank stays one.
        devicewidth = 0;
        EXPECT_EQ(lay(B({T("ab"), SH_IBREAK06, T("cd")}), 0, con::setstyle, true, TRUE), "abcd");
        EXPECT_EQ(spacewidth, 1u);
        EXPECT_EQ(zp, 0) << "zp is restored";
        troffdevice = nullptr;

        // A string sink after a troff set-up left the line length in device
        // units: the comment break still starts a line.
        EXPECT_EQ(lay(B({T("ab"), SH_NEWLINE4, T("cd")}), 468000, con::setstyle), "ab\n\\h'4u'cd");
        // A writer past the line length leaves no width, not a huge one.
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        writeb("0123456789abc", c.outlp);
        outputstyle = con::asciistyle;
        maxlinelength = 10;
        pretty(&c, B({T("ab"), SH_BREAK1, T("cd")}));
        EXPECT_STREQ(c.outlp->u.s.str, "0123456789abcab\n          cd");
    });
}

TEST(Layout, LongListsAndDeepBlocks) {
    expectinchild([] {
        startpage();
        listtype l = nil;
        for (int i = 0; i < 200000; i++) l = mkconslist(T("word"), mkconslist(SH_BREAK1, l));
        std::string out = lay(mkblockshape(l), 79, con::asciistyle);
        std::string line;
        for (int i = 0; i < 16; i++) line += i == 0 ? "word" : " word";
        std::string want;
        for (int i = 0; i < 200000 / 16; i++) want += line + "\n";
        EXPECT_TRUE(out == want) << out.size() << " " << out.substr(0, 200);

        celltype deep = B({T("z")});
        for (int i = 0; i < 50000; i++) deep = B({T("a"), SH_BREAK0, deep});
        out = lay(deep, 100, con::asciistyle);
        // A break breaks while what follows it is wider than the line; the
        // last line holds the innermost hundred texts.
        std::string deepwant;
        for (int i = 0; i < 50000 - 99; i++) deepwant += "a\n";
        deepwant += std::string(99, 'a') + "z";
        EXPECT_TRUE(out == deepwant) << out.size() << " " << out.substr(0, 200);
    });
}

TEST(Layout, UnknownConstructorsAreInternalErrors) {
    auto o = testsupport::ejectinchild([] {
        startpage();
        scan(0, B({T("a"), mknatbox(1)}));
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("bad abstract syntax (natbox) in scan"));
    o = testsupport::ejectinchild([] {
        startpage();
        troffconnection c = {nullptr, nullptr, FALSE, writetostr(), NONE};
        print(&c, mkconslist(mkpair(mknatbox(1), mknatbox(0)), nil), 10);
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("bad abstract syntax (natbox) in print"));
    o = testsupport::ejectinchild([] {
        startpage();
        ppterm(mknatbox(1));
    });
    EXPECT_EQ(testsupport::firstline(o.err), testsupport::ejected("bad abstract syntax (natbox) in ppterm"));
}

namespace {

celltype asblock(celltype x) { return B({T("long"), SH_BREAK1, x, SH_BREAK1, T("text")}); }
void putsample(troffconnection *troff, celltype x, ordtype style) { putitem(troff, x, style, asblock, TRUE); }
void putsamplenested(troffconnection *troff, celltype x, ordtype style) {
    // A builder may render a part into a string first.
    char *inner = sput(putsample, x, con::setstyle);
    putitem(troff, texttoshape(inner), style, asblock, FALSE);
    myfree(inner);
}

}  // namespace

TEST(Layout, StringRendererRestoresTheStyle) {
    expectinchild([] {
        startpage();
        outputstyle = con::setasciistyle;
        maxlinelength = 5;
        troffconnection outer = {nullptr, nullptr, TRUE, nullptr, PAPER};
        pptroff = &outer;
        // asciistyle lays single items out on one line of 32767.
        char *s = sput(putsample, T("x"), con::asciistyle);
        EXPECT_STREQ(s, "long x text");
        myfree(s);
        s = sput(putsample, T("x"), con::setstyle);
        EXPECT_STREQ(s, "long\nx\ntext");
        myfree(s);
        s = sput(putsamplenested, T("x"), con::asciistyle);
        EXPECT_STREQ(s, "long\nlong\nx\ntext\ntext");
        myfree(s);
        EXPECT_EQ(outputstyle, con::setasciistyle);
        EXPECT_EQ(maxlinelength, 5);
        EXPECT_EQ(pptroff, &outer);
    });
}

TEST(Layout, DebugLetterPrintsShapeAndForms) {
    auto o = testsupport::inchild([] {
        startpage();
        dfopt = TRUE;
        lay(B({T("a"), SH_BREAK1, T("b")}), 79, con::asciistyle);
    });
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_NE(o.err.find("blockshape"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("breakform"), std::string::npos) << o.err;
}
