// Selection marks: the end mark chosen for a site by the connection's marks
// mode and the proof step, and the shapes with marks removed or kept alone.
#include <gtest/gtest.h>

#include "child.h"
#include "pagefixture.h"
#include "zlib.h"
#include "zpage.h"

using namespace tarno;
using namespace pagetest;
using testsupport::expectinchild;

namespace {

// A zed whose site is n.
celltype zedat(nattype n) {
    celltype pred = mktruepred();
    cellword(pred, 0) = n;
    return mkpredzed(bottom, pred);
}

zchartype endof(markstype marks, nattype site) {
    troffconnection c = {nullptr, nullptr, FALSE, nullptr, marks};
    troffconnection *saved = pptroff;
    pptroff = &c;
    celltype mark = zeorzm(site);
    pptroff = saved;
    for (zchartype ch : {ENDMARK, ERRORMARK, FIRSTSTEPMARK, STEPMARK})
        if (mark == zchar2shape(ch)) return ch;
    return 0;
}

TEST(Marks, EndMarkByConnection) {
    expectinchild([] {
        startpage();
        zeorzmroots(INIT);
        proofzeds = mkconslist(zedat(7), mkconslist(zedat(3), nil));
        struct {
            markstype marks;
            nattype site;
            zchartype want;
        } cases[] = {
            {PAPER, 7, FIRSTSTEPMARK}, {PAPER, 3, STEPMARK}, {PAPER, 4, ENDMARK},
            {NONE, 7, ENDMARK},        {SCREEN, 0, ENDMARK}, {SCREEN, 5, ENDMARK},   // no paragraph
        };
        for (auto &c : cases) EXPECT_EQ(endof(c.marks, c.site), c.want) << c.marks << " " << c.site;
        proofzeds = nil;
        EXPECT_EQ(endof(PAPER, 7), ENDMARK);
    });
}

TEST(Marks, EmptyselsAndWithoutsels) {
    expectinchild([] {
        startpage();
        zeorzmroots(INIT);
        celltype s = zchar2shape(STARTMARK), e = zchar2shape(ENDMARK);
        EXPECT_EQ(emptysels(B({T("a"), SH_BREAK0, B({T("b")})})), nil);
        celltype nested = B({s, T("a"), B({s, e, SH_BREAK0, B({s, T("b"), e})}), e});
        std::vector<celltype> got;
        for (listtype l = emptysels(nested); l != nil; l = conslist_tail(l)) got.push_back(conslist_head(l));
        EXPECT_EQ(got, (std::vector<celltype>{s, s, e, s, e, e}));
        celltype bare = withoutsels(nested);
        EXPECT_EQ(emptysels(bare), nil);
        EXPECT_EQ(lay(bare, 79, con::asciistyle), lay(B({T("a"), B({SH_BREAK0, B({T("b")})})}), 79, con::asciistyle));
        listtype top = blockshape_shapes(bare);
        EXPECT_EQ(conslist_head(top), T("a"));
        EXPECT_EQ(conslist_head(blockshape_shapes(conslist_head(conslist_tail(top)))), SH_BREAK0);
        // A selected item is the start mark, the shape and its end mark.
        listtype item = blockshape_shapes(ppselectshape(T("a"), 2));
        EXPECT_EQ(conslist_head(item), s);
        EXPECT_EQ(conslist_head(conslist_tail(conslist_tail(item))), e);
    });
}

// A report recorded at a site marks that item on the screen only.
TEST(Marks, ReportsOnTheScreen) {
    zpage::inpage([](zsupport::builder &b) {
        celltype pred = b.rel(b.lt, b.num(1), b.num(2));
        celltype def = b.thm({}, {}, {}, {pred});
        ptdef(def, b.doc);
        celltype report = mkreportdef(bottom, mkpredzed(def, pred), FALSEBOOLE, mksym("here"), mksym("Warning: odd"),
                                      mksym(""), bottom);
        setdeferrs(def, mkconslist(report, nil));
        curdefn = def;
        nattype site = pred_site(pred);
        EXPECT_EQ(endof(SCREEN, site), ERRORMARK);
        EXPECT_EQ(endof(SCREEN, site + 1), ENDMARK);
        EXPECT_EQ(endof(SCREEN, 0), ENDMARK);
        EXPECT_EQ(endof(NONE, site), ENDMARK);
        EXPECT_EQ(endof(PAPER, site), ENDMARK);
        // In the specification window the reported predicate ends with the error mark.
        std::string text = zpage::built([&] { return pppred(pred, FALSE); }, con::setstyle, SCREEN);
        EXPECT_EQ(text.substr(text.size() - 4), "{}}!") << text;
        EXPECT_EQ(text.find("}!"), text.size() - 2);
    });
}

}  // namespace
