// The capture check: a bound name that would capture a free name of the
// same printing name is renamed with subscript 0 decorations where the
// output is typeset on paper or in the error window, and the renamings
// are shown where bound names are released or captured.
#include <gtest/gtest.h>

#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;
using zsupport::list;

namespace {

// ∃ x : ℕ • x = x', where x' is a free x of the body (or the bound x
// itself when free is bottom), with the text's own signature.
struct quantifier {
    celltype bound, sch, body;
};

quantifier exists(builder &b, celltype free, celltype extra = 0) {
    celltype x = b.var(U"x", b.ref(b.nat));
    celltype sch = builder::text({x}, bottom);
    celltype other = free == bottom ? b.ref(x) : b.ref(free);
    celltype body = b.rel(equalsdec, b.ref(x), other);
    if (extra != 0) body = builder::conj(body, b.rel(equalsdec, b.ref(extra), b.ref(extra)));
    return {x, sch, body};
}

// The printing name of the bound declaration after the check, typeset.
std::string renamed(const quantifier &q, ordtype style, markstype marks) {
    troffconnection c = {nullptr, nullptr, FALSE, nullptr, marks};
    pptroff = &c;
    outputstyle = style;
    renamecaptures(q.sch, q.body, ctpred, bottom, nullptr, bottom, nullptr);
    pptroff = nullptr;
    return built([&] { return ppdecname(q.bound); }, con::setstyle);
}

TEST(Captures, BoundNamesThatWouldCapture) {
    inpage([](builder &b) {
        celltype outer = b.var(U"x", b.ref(b.nat));
        celltype outer0 = b.var(U"x", b.ref(b.nat));
        setvardecname(outer0, builder::name(U"x", list({mknatdecor(0)})));
        setvardecpname(outer0, vardec_name(outer0));
        struct {
            ordtype style;
            markstype marks;
            const char *shown;
        } cases[] = {
            {con::setstyle, PAPER, "{x\\d0\\u}"}, {con::setstyle, NONE, "{x\\d0\\u}"},
            {con::setstyle, SCREEN, "{x}"},        {con::asciistyle, PAPER, "{x}"},
            {con::setasciistyle, NONE, "{x}"},
        };
        for (auto &c : cases) EXPECT_EQ(renamed(exists(b, outer), c.style, c.marks), c.shown) << c.style << c.marks;
        // x0 is taken by a free x0 as well: x00.
        EXPECT_EQ(renamed(exists(b, outer, outer0), con::setstyle, NONE), "{x\\d0\\d0\\u\\u}");
        // A reference to the text's own x is no clash.
        EXPECT_EQ(renamed(exists(b, bottom), con::setstyle, NONE), "{x}");
        // Nor is an x bound again inside the part.
        quantifier inner = exists(b, bottom);
        quantifier q = exists(b, bottom);
        q.body = builder::exists(inner.sch, inner.body);
        EXPECT_EQ(renamed(q, con::setstyle, NONE), "{x}");
        // A renaming lasts: the declaration is not renamed twice.
        quantifier once = exists(b, outer);
        renamed(once, con::setstyle, NONE);
        EXPECT_EQ(renamed(once, con::setstyle, NONE), "{x\\d0\\u}");
    });
}

TEST(Captures, TestsByKind) {
    inpage([](builder &b) {
        celltype outer = b.var(U"x", b.ref(b.nat));
        celltype xname = builder::name(U"x");
        celltype none = nil;
        EXPECT_EQ(ctterm(b.ref(outer), xname, none), TRUE);
        EXPECT_EQ(ctterm(b.ref(outer), xname, list({outer})), FALSE);
        EXPECT_EQ(ctterm(b.num(1), xname, none), FALSE);
        EXPECT_EQ(ctterms(builder::terms({b.num(1), b.ref(outer)}), xname, none), TRUE);
        EXPECT_EQ(ctpreds(list({mktruepred(), b.rel(b.lt, b.num(1), b.ref(outer))}), xname, none), TRUE);
        EXPECT_EQ(ctname(xname, xname, none), FALSE);
        celltype ref = mkrefname(litname_word(xname), nil);
        setrefnamedec(ref, outer);
        EXPECT_EQ(ctnames(mkconsnames(ref, mknilnames()), xname, none), TRUE);
        EXPECT_EQ(ctrefdecs(list({b.nat, outer}), xname, none), TRUE);
        EXPECT_EQ(ctrefdec(b.nat, xname, none), FALSE);
        // A declaration is tested by its type term.
        celltype y = b.var(U"y", b.power(b.ref(outer)));
        EXPECT_EQ(ctdecls(builder::decls({y}), xname, none), TRUE);
        EXPECT_EQ(ctdecs(list({y}), xname, none), TRUE);
        EXPECT_EQ(ctsch(builder::text({y}, bottom), xname, none), TRUE);
    });
}

TEST(Captures, RenamingsShownLastPairFirst) {
    inpage([](builder &b) {
        celltype x1 = b.var(U"x", b.ref(b.nat)), y1 = b.var(U"y", b.ref(b.nat));
        celltype x2 = b.var(U"x", b.ref(b.nat)), y2 = b.var(U"y", b.ref(b.nat)), z = b.var(U"z", b.ref(b.nat));
        setvardecpname(x1, builder::name(U"x", list({mknatdecor(0)})));
        setvardecpname(y1, builder::name(U"y", list({mknatdecor(0)})));
        auto released = [&](listtype d1, listtype d2) {
            return built(
                [&] {
                    return mkblockshape(renamereleased(d1, d2, list({texttoshape("body")}),
                                                       texts2shape("let%c", 0xE022)));
                },
                con::asciistyle);
        };
        EXPECT_EQ(released(list({x1, y1}), list({x2, y2})), "(let y == y^0; x == x^0 @ body)");
        // A pair is shown when its names differ, renamed or not.
        EXPECT_EQ(released(list({z}), list({x2})), "(let x == z @ body)");
        EXPECT_EQ(released(list({x2}), list({x2})), "body");
        auto capturedtext = [&](listtype d1, listtype d2) {
            return built([&] { return mkblockshape(renamecaptured(d1, d2)); }, con::asciistyle);
        };
        EXPECT_EQ(capturedtext(list({x1, z, y1}), list({x2, z, y2})), "[y/y^0; x/x^0]");
        EXPECT_EQ(renamecaptured(list({x2}), list({x2, y2})), nil);
    });
}

}  // namespace
