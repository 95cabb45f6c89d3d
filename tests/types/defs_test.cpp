// Paragraphs: the answers of each kind, the kinds set quietly, the kinds
// that are fatal, and the documents of paragraphs made by commands.
#include <gtest/gtest.h>

#include "typestest.h"

using namespace tarno;
using testsupport::expectinchild;
using typestest::badconsline;
using typestest::fatalline;
using typestest::list1;
using typestest::namecell;

namespace {

// Wraps mksym only so the tests below stay short.
celltype sym(const char *s) { return mksym(s); }
// Builds a reportdef whose quiet field is the given value, with every symbol field "w" and the
// rest bottom; the tests use it as a kind that quietly ignores several setters and always reports
// errordoc.
celltype mkreport(ordtype quiet) {
    return mkreportdef(bottom, bottom, quiet, sym("w"), sym("w"), sym("w"), bottom);
}

}  // namespace

TEST(Defs, PagesSitesAndPlaces) {
    expectinchild([] {
        heaptest::startheap();
        celltype ax = mkaxidef(67, nil, nil, bottom);
        celltype tac = mktacdef(bottom, nil, bottom);
        // A fresh axidef reads page 65535 until setdefpage stores one, and a fresh thmdef reads
        // the same.
        EXPECT_EQ(defpage(ax), 65535u);
        // axidef and tacdef each keep their own page, so the two setdefpage calls do not disturb
        // each other.
        setdefpage(ax, 3);
        setdefpage(tac, 4);
        EXPECT_EQ(defpage(ax), 3u);
        EXPECT_EQ(defpage(tac), 4u);
        EXPECT_EQ(defpage(mkthmdef(nil, nil, bottom, nil)), 65535u);

        // defsite of a linkdef is read from the vardec it links to: the 17 stored on v comes back
        // through mklinkdef(v).
        celltype v = mkvardec(namecell("x"), 63, mktyte(bottom));
        setvardecsite(v, 17);
        EXPECT_EQ(defsite(mklinkdef(v)), 17u);
        // A jumpdef likewise gives the site stored on its term (9), not a field of its own.
        celltype term = mkrefterm(bottom, bottom);
        settermsite(term, 9);
        EXPECT_EQ(defsite(mkjumpdef(term)), 9u);
        // An informaldef has no site to set and reads 0.
        EXPECT_EQ(defsite(mkinformaldef()), 0u);
        celltype tc = mktcdef(bottom, bottom, bottom, bottom, 63, bottom, bottom, bottom, bottom, bottom);
        settcdefsite(tc, 5);
        EXPECT_EQ(defsite(tc), 5u);

        // Syntax errors take a place when set, but do not give one back.
        celltype yy = mkyydef(bottom, 63, bottom, 0, bottom, bottom, bottom);
        // The line and file are accepted on a yydef, but only the kind's own reader yydef_line
        // returns them; deffile on a yydef is fatal in the cases below.
        setdefline(yy, 12);
        setdeffile(yy, sym("f.z"));
        EXPECT_EQ(yydef_line(yy), 12u);
        // Unlike an enddef, where setdefline is fatal, a reportdef accepts the call and the call
        // stops nothing.
        setdefline(mkreport(63), 1);   // no effect
        // An axidef both stores and returns its line and its file.
        setdefline(ax, 8);
        setdeffile(ax, sym("a.z"));
        EXPECT_EQ(defline(ax), 8u);
        EXPECT_STREQ(symtext(deffile(ax)), "a.z");
    });
}

TEST(Defs, DocumentsEnvironmentsAndCommands) {
    expectinchild([] {
        heaptest::startheap();
        // errordoc gets a real doc so that a result equal to errordoc cannot be confused with
        // bottom.
        errordoc = mkdoc(mkword(mkwsymstr("errors")), sym(""), 0);
        celltype doc = mkdoc(mkword(mkwsymstr("s")), sym("s.z"), 0);

        // A paragraph made by a command belongs to errordoc, whatever its own
        // field says.
        celltype ax = mkaxidef(67, nil, nil, bottom);
        // Before a command is attached, defdoc returns the doc stored on the axidef.
        setdefdoc(ax, doc);
        EXPECT_EQ(defdoc(ax), doc);
        // Once setdefcmd attaches a command, defdoc switches to errordoc, while defdoc2 still
        // reads the stored field.
        setdefcmd(ax, mkboingcmd(nil));
        EXPECT_EQ(defdoc(ax), errordoc);
        EXPECT_EQ(defdoc2(ax), doc);

        celltype g = mkgendec(namecell("G"));
        setgendecdoc(g, doc);
        // A givdef takes its doc from the gendec in its list, so the setdefdoc call below leaves
        // defdoc2 at doc.
        celltype giv = mkgivdef(list1(g));
        setdefdoc(giv, errordoc);   // no effect
        EXPECT_EQ(defdoc2(giv), doc);
        celltype t = mkgendec(namecell("T"));
        setgendecdoc(t, doc);
        // A datdef's doc comes from the gendec t inside the first fret of its list.
        EXPECT_EQ(defdoc(mkdatdef(list1(mkfret(t, nil)))), doc);
        // tracedef and reportdef give errordoc with no doc set at all.
        EXPECT_EQ(defdoc(mktracedef(bottom, bottom)), errordoc);
        EXPECT_EQ(defdoc(mkreport(63)), errordoc);

        celltype sig = mkschemasig(nil);
        setdefenv(ax, sig);
        EXPECT_EQ(defenv(ax), sig);

        // sectdef and filedef read bottom as their command; setdefcmd on a sectdef is fatal in the
        // cases below.
        celltype sect = mksectdef(bottom, nil);
        EXPECT_EQ(defcmd(sect), bottom);
        EXPECT_EQ(defcmd(mkfiledef(bottom, 0)), bottom);
        setdefcmd(mkreport(63), mkboingcmd(nil));   // no effect
        // A typdef stores the command it is given and returns the same cell.
        celltype typ = mktypdef(bottom);
        celltype cmd = mkboingcmd(nil);
        setdefcmd(typ, cmd);
        EXPECT_EQ(defcmd(typ), cmd);
    });
}

TEST(Defs, QuietErrorsAndTactics) {
    expectinchild([] {
        heaptest::startheap();
        // defquiet of a reportdef or an enddef gives 63 even when 64 was passed to the maker,
        // while a sectdef returns the 64 stored by setsectdefquiet.
        EXPECT_EQ(defquiet(mkreport(64)), 63);
        EXPECT_EQ(defquiet(mkenddef(64)), 63);
        celltype sect = mksectdef(bottom, nil);
        setsectdefquiet(sect, 64);
        EXPECT_EQ(defquiet(sect), 64);

        // An enddef has no error list and reads nil.
        EXPECT_EQ(deferrs(mkenddef(63)), nil);
        // A termdef ignores setdeferrs and keeps reading nil.
        celltype term = mktermdef(bottom);
        setdeferrs(term, list1(mkreport(63)));   // no effect
        EXPECT_EQ(deferrs(term), nil);
        celltype ax = mkaxidef(67, nil, nil, bottom);
        celltype errs = list1(mkreport(63));
        // An axidef returns the very list cell it was given.
        setdeferrs(ax, errs);
        EXPECT_EQ(deferrs(ax), errs);

        // A new axidef starts with a failtac as its tactic.
        EXPECT_EQ(kindof(deftac(ax)), con::failtac);
        // A givdef reads nil as its gens even though its list holds a gendec, while a thmdef
        // returns the list passed to its maker.
        EXPECT_EQ(defgens(mkgivdef(list1(mkgendec(bottom)))), nil);
        celltype gens = list1(mkgendec(bottom));
        EXPECT_EQ(defgens(mkthmdef(gens, nil, bottom, nil)), gens);
        // An axidef's constraints start as bottom and take the nil stored by setdefconstraints.
        EXPECT_EQ(defconstraints(ax), bottom);
        setdefconstraints(ax, nil);
        EXPECT_EQ(defconstraints(ax), nil);
        celltype typ = mktypdef(bottom);
        // On a typdef, defconstraints reads nil while the typdef's own field still holds bottom,
        // so the generic reader does not return that field.
        setdefconstraints(typ, nil);   // no effect
        EXPECT_EQ(defconstraints(typ), nil);
        EXPECT_EQ(typdef_constraints(typ), bottom);
    });
}

// Each case hands an operation a kind it does not handle; fatalline runs it on a fresh heap in a
// child, and its first error line must name the kind found and the operation.
TEST(Defs, KindsAnOperationDoesNotHandleAreFatal) {
    struct Case {
        void (*run)();
        std::string what, caller;
    };
    static const Case cases[] = {
        {[] { defquiet(mktracedef(bottom, bottom)); }, "DOOR onto tracedef", "defquiet"},
        {[] { setdefdoc(mkfiledef(bottom, 0), bottom); }, "DOOR onto filedef", "setdefdoc"},
        {[] { setdefcmd(mksectdef(bottom, nil), bottom); }, "DOOR onto sectdef", "setdefcmd"},
        {[] { defpage(mkenddef(63)); }, "DOOR onto enddef", "defpage"},
        {[] { setdefpage(mksectdef(bottom, nil), 1); }, "DOOR onto sectdef", "setdefpage"},
        {[] { defsite(mkenddocdef()); }, "DOOR onto enddocdef", "defsite"},
        {[] { defdoc(mkfiledef(bottom, 0)); }, "DOOR onto filedef", "defdoc"},
        {[] { defdoc2(mkoperdef(bottom)); }, "DOOR onto operdef", "defdoc2"},
        {[] { defenv(mksectdef(bottom, nil)); }, "DOOR onto sectdef", "defenv"},
        {[] { setdefenv(mkgivdef(nil), bottom); }, "DOOR onto givdef", "setdefenv"},
        {[] { deferrs(mktypdef(bottom)); }, "DOOR onto typdef", "deferrs"},
        {[] { setdeferrs(mkenddef(63), nil); }, "DOOR onto enddef", "setdeferrs"},
        {[] { deftac(mktacdef(bottom, nil, bottom)); }, "DOOR onto tacdef", "deftac"},
        {[] { deffile(mkyydef(bottom, 63, bottom, 0, bottom, bottom, bottom)); }, "DOOR onto yydef", "deffile"},
        {[] { defline(mkreportdef(bottom, bottom, 63, bottom, bottom, bottom, bottom)); }, "DOOR onto reportdef",
         "defline"},
        {[] { setdeffile(mklinedef(1), bottom); }, "DOOR onto linedef", "setdeffile"},
        {[] { setdefline(mkenddef(63), 1); }, "DOOR onto enddef", "setdefline"},
        {[] {
             // After the link's declaration is swapped for a gendec, defsite follows the link and
             // stops at the gendec, so the message names the gendec rather than the linkdef.
             celltype link = mklinkdef(mkvardec(bottom, 63, bottom));
             setlinkdefdec(link, mkgendec(bottom));
             defsite(link);
         },
         "DOOR onto gendec", "defsite"},
    };
    // The operation name is streamed so that a failing case identifies itself.
    for (const Case &c : cases) EXPECT_EQ(fatalline(c.run), badconsline(c.what, c.caller)) << c.caller;
}
