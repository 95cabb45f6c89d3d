// The dialogue with GNU troff through the installed wrapper and macro sets:
// the paragraph set-up answer, the boxed paragraph's line and indentation,
// widths at two point sizes, and the wrapper run with the words of the
// error window, as troff and as roffcopy.
#include <gtest/gtest.h>

#include <filesystem>

#include "child.h"
#include "trofffixture.h"

using namespace tarno;
using namespace pagetest;
using testsupport::expectinchild;

namespace {

struct seen {
    int zp, zk, maxlinelength, zo;
    std::string zf;
};
seen lastseen;
celltype watch(celltype) {
    lastseen = {zp, zk, maxlinelength, zo, zf};
    return B({T("a"), SH_BREAK1, T("b")});
}

}  // namespace

TEST(Groff, TheParagraphSetUpOnTheSpecificationWindow) {
    expectinchild([] {
        startpage();
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, gnutroff(), SCREEN);
        putdef2(&troff, mkgivdef(nil), con::setstyle, watch);
        seen plain = lastseen;
        celltype boxed = mkaxidef(con::namebox, nil, nil, bottom);
        putdef2(&troff, boxed, con::setstyle, watch);
        EXPECT_EQ(endtroff(&troff, pid), 0);
        // 10 points in R, a line of 6 inches indented by a quarter inch, at
        // 72,000 units an inch; an em is 10,000 units.
        EXPECT_EQ(plain.zp, 10);
        EXPECT_EQ(plain.zf, "R");
        EXPECT_EQ(plain.zk, 0);
        EXPECT_EQ(plain.maxlinelength, 432000);
        EXPECT_EQ(plain.zo, 18000);
        EXPECT_EQ(lastseen.maxlinelength, plain.maxlinelength - 20000);
        EXPECT_EQ(lastseen.zo, plain.zo + 20000);
        EXPECT_EQ(defpage(boxed), 1u) << "the page after the paragraph";
    });
}

TEST(Groff, WidthsAtTwoSizesAreCachedApart) {
    expectinchild([] {
        startpage();
        outputstyle = con::setstyle;
        troffconnection troff = {};
        pid_t pid = starttroff(&troff, gnutroff(), SCREEN);
        strcpy(zf, "R");
        celltype fmt = textshape_fmt(T("abc"));
        zp = 10;
        nattype at10 = troffdialogue.width(&troff, fmt);
        writeln(troff.outlp, "'ps 12");
        zp = 12;
        nattype at12 = troffdialogue.width(&troff, fmt);
        zp = 10;
        EXPECT_EQ(troffdialogue.width(&troff, fmt), at10) << "from the cache";
        EXPECT_EQ(endtroff(&troff, pid), 0);
        EXPECT_EQ(at10, 13880u);
        EXPECT_EQ(at12, 16656u);
        EXPECT_EQ(length(fmt_wids(fmt)), 2u);
    });
}

TEST(Groff, TheWrapperRunsWithTheErrorWindowsWords) {
    std::string dir = testsupport::scratchdir();
    const std::string input = "'tm Z:\\n(ZP,\\*(zH,\\n(.l\nhello\n";
    for (const char *name : {"troff", "roffcopy"}) {
        auto o = testsupport::runprogram({testsupport::bindir() + "/" + name, "-G0", "-Tpsc", "-i", "-mlproof"}, input,
                                         {"TMP=" + dir});
        EXPECT_EQ(o.exitstatus, 0) << name << ": " << o.err;
        EXPECT_EQ(o.err, "Z:12,R,468000\n") << name;
        EXPECT_EQ(o.out.substr(0, 9), "x T ps\nx ") << name;
    }
    // roffcopy kept what it was given in a file of its own.
    std::vector<std::string> copies;
    for (auto &e : std::filesystem::directory_iterator(dir)) copies.push_back(e.path().string());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(std::filesystem::path(copies[0]).filename().string().substr(0, 9), "roffcopy.");
    EXPECT_EQ(testsupport::readfile(copies[0]), input);
}
