// Schema texts of schema references, zeds, type and signature variables,
// program-text declarations, nat lists and arrays.
#include <gtest/gtest.h>

#include "typestest.h"

using namespace tarno;
using testsupport::expectinchild;
using typestest::badconsline;
using typestest::fatalline;
using typestest::list1;

namespace {

// A new textsch reads bar 64, so the bar is set to 63 here to give the shape that mktermsch hands
// back unwrapped.
celltype plaintext(celltype decls) {
    celltype sch = mktextsch(decls, mktruepred());
    settextschbar(sch, 63);
    return sch;
}

}  // namespace

TEST(Schemas, TextsOfSchemaReferences) {
    expectinchild([] {
        heaptest::startheap();
        celltype inner = plaintext(mknildecls());
        celltype sref = mkschterm(inner);
        // A schterm over a plain text gives back that very text, and bytesinuse stays the same, so
        // nothing is allocated.
        nattype before = bytesinuse();
        EXPECT_EQ(mktermsch(sref), inner);
        EXPECT_EQ(bytesinuse(), before);

        // [R] of a plain reference: one inclusion of the term, no bar.
        celltype ref = mkrefterm(bottom, bottom);
        celltype sch = mktermsch(ref);
        ASSERT_EQ(kindof(sch), con::textsch);
        EXPECT_EQ(textsch_bar(sch), 63);
        EXPECT_EQ(kindof(textsch_pred(sch)), con::truepred);
        celltype decls = textsch_decls(sch);
        ASSERT_EQ(kindof(decls), con::consdecls);
        EXPECT_EQ(kindof(consdecls_rear(decls)), con::nildecls);
        EXPECT_EQ(tyte_term(incldec_tyte(consdecls_fore(decls))), ref);
        EXPECT_EQ(tyte_type(incldec_tyte(consdecls_fore(decls))), bottom);
        // The text made for a refterm is not marked by istermsch, unlike the wrapped text checked
        // below.
        EXPECT_FALSE(istermsch(sch));

        // A schema term whose text has a bar or another predicate is wrapped.
        celltype barred = mktextsch(mknildecls(), mktruepred());
        // A new text keeps bar 64, so a schterm over it is not plain and gets wrapped.
        EXPECT_EQ(textsch_bar(barred), 64);
        EXPECT_FALSE(istermsch(mktermsch(mkschterm(barred))));
        celltype withpred = mktextsch(mknildecls(), mkfalsepred());
        settextschbar(withpred, 63);
        // A plain bar with a predicate other than truepred also forces a wrap: the result is a new
        // cell, marked by istermsch, and the inner text stays unmarked.
        celltype wrapped = mktermsch(mkschterm(withpred));
        EXPECT_NE(wrapped, withpred);
        EXPECT_TRUE(istermsch(wrapped));
        EXPECT_FALSE(istermsch(withpred));
        EXPECT_FALSE(istermsch(inner));

        // mkdeclssch gives back the text of a lone inclusion of a plain text.
        celltype lone = mkconsdecls(mkincldec(mktyte(sref)), mknildecls());
        // A single inclusion whose term is a schterm over a plain text gives back that text
        // itself.
        EXPECT_EQ(mkdeclssch(lone), inner);
        celltype vdecls = mkconsdecls(mkvardec(bottom, 63, mktyte(bottom)), mknildecls());
        // Any other declarations get a fresh text that holds the same decls list with bar 63.
        celltype made = mkdeclssch(vdecls);
        EXPECT_EQ(textsch_decls(made), vdecls);
        EXPECT_EQ(textsch_bar(made), 63);
    });
}

TEST(Zeds, LocatedCells) {
    expectinchild([] {
        heaptest::startheap();
        celltype def = mkaxidef(67, nil, nil, bottom);
        celltype term = mkrefterm(bottom, bottom);
        // A defzed locates its def and a termzed its term; the zed link of a new termzed or
        // multized is bottom.
        EXPECT_EQ(zedcell(mkdefzed(def)), def);
        celltype tz = mktermzed(def, term);
        EXPECT_EQ(zedcell(tz), term);
        EXPECT_EQ(zed_zed(tz), bottom);
        celltype m = mkmultized(def, tz, mkdefzed(def));
        EXPECT_EQ(zed_zed(m), bottom);
        EXPECT_EQ(multized_zed1(m), tz);
        // A numbzed made with bottom gives bottom as its cell.
        EXPECT_EQ(zedcell(mknumbzed(def, bottom)), bottom);
        EXPECT_EQ(pat_zed(mktermpat(nil, bottom, nil)), bottom);
    });
    // fatalline starts its own heap, so these cases run outside the child above; zedcell refuses a
    // multized and a symzed as well as a cell that is no zed.
    EXPECT_EQ(fatalline([] { zedcell(mkmultized(bottom, bottom, bottom)); }), badconsline("multized", "zedcell"));
    EXPECT_EQ(fatalline([] { zedcell(mksymzed(bottom, bottom)); }), badconsline("symzed", "zedcell"));
    EXPECT_EQ(fatalline([] { zedcell(mknatbox(0)); }), badconsline("natbox", "zedcell"));
}

TEST(Types, PruningFollowsBindings) {
    expectinchild([] {
        heaptest::startheap();
        celltype given = mkgiventype(bottom);
        // A given type and an unbound variable each prune to themselves.
        EXPECT_EQ(prune(given), given);
        celltype free = mkvartype();
        EXPECT_EQ(prune(free), free);
        celltype v1 = mkvartype(), v2 = mkvartype();
        // In the chain v1 to v2 to given, prune gives the end of the chain while v1 still points
        // at v2, so pruning does not shorten the chain.
        setvartypetype(v1, v2);
        setvartypetype(v2, given);
        EXPECT_EQ(prune(v1), given);
        EXPECT_EQ(vartype_type(v1), v2);   // the chain is not shortened

        // Signature variables prune the same way, and binding sv1 leaves its fsh field at 63.
        celltype s = mkschemasig(nil);
        celltype sv1 = mkvarsig(), sv2 = mkvarsig();
        EXPECT_EQ(prunesig(sv1), sv1);
        setvarsigsig(sv1, sv2);
        setvarsigsig(sv2, s);
        EXPECT_EQ(prunesig(sv1), s);
        EXPECT_EQ(prunesig(s), s);
        EXPECT_EQ(varsig_fsh(sv1), 63);
    });
}

TEST(Program, AdecVariants) {
    expectinchild([] {
        heaptest::startheap();
        celltype toks = list1(mknatbox(3));
        celltype pkg = mkpkgadec(bottom, nil, nil, toks);
        // A pkgadec keeps the token list from its maker, while a varadec reads nil.
        EXPECT_EQ(adectoks(pkg), toks);
        EXPECT_EQ(adectoks(mkvaradec(nil, bottom)), nil);
        celltype sub = mksubadec(bottom, bottom, nil);
        // A subadec takes its tokens through setadectoks and starts with bottom as its mum.
        setadectoks(sub, toks);
        EXPECT_EQ(adectoks(sub), toks);
        EXPECT_EQ(adecmum(sub), bottom);
        celltype var = mkvaradec(nil, bottom);
        setvaradecmum(var, pkg);
        EXPECT_EQ(adecmum(var), pkg);
        // Through a DOOR onto the declaration.
        EXPECT_EQ(adectoks(mkdoor(pkg)), toks);
        EXPECT_EQ(adecmum(mkdoor(var)), pkg);
    });
    // A conadec is refused by the setter and by both readers.
    EXPECT_EQ(fatalline([] { setadectoks(mkconadec(nil, bottom, bottom), nil); }), badconsline("conadec", "setadectoks"));
    EXPECT_EQ(fatalline([] { adectoks(mkconadec(nil, bottom, bottom)); }), badconsline("conadec", "adectoks"));
    EXPECT_EQ(fatalline([] { adecmum(mkconadec(nil, bottom, bottom)); }), badconsline("conadec", "adecmum"));
}

TEST(Arrays, BlocksGrowAsPositionsAreReached) {
    expectinchild([] {
        heaptest::startheap();
        celltype a = mkarray();
        celltype x = mknatbox(1), y = mknatbox(2);
        // Position 64 lands in slot 63 of the first 64-slot block, so positions count from 1:
        // position 1 reads bottom below and position 0 is fatal.
        setarrayitem(a, 64, x);
        EXPECT_EQ(arrayitem(a, 64), x);
        EXPECT_EQ(array_elem(a, 63), x);
        EXPECT_EQ(array_hunk(a), bottom);
        // Reading position 65, one past the first block, reads bottom and adds a second block, so
        // blocks grow on reads as well as writes.
        EXPECT_EQ(arrayitem(a, 65), bottom);
        ASSERT_NE(array_hunk(a), bottom);
        EXPECT_EQ(array_hunk(array_hunk(a)), bottom);

        // With 64 slots a block, position 200 falls in the fourth block (193 to 256) at slot 200 -
        // 193 = 7, and writing it grows the chain to exactly four blocks.
        setarrayitem(a, 200, y);
        celltype fourth = array_hunk(array_hunk(array_hunk(a)));
        ASSERT_NE(fourth, bottom);
        EXPECT_EQ(array_elem(fourth, 7), y);
        EXPECT_EQ(array_hunk(fourth), bottom);
        EXPECT_EQ(arrayitem(a, 200), y);
        EXPECT_EQ(arrayitem(a, 1), bottom);

        // nfoot returns the number in the last cell of an nlist: 1, 2, 7 gives 7.
        celltype one = mknlist(7, bottom);
        EXPECT_EQ(nfoot(one), 7u);
        EXPECT_EQ(nfoot(mknlist(1, mknlist(2, one))), 7u);
    });
    // These failures print a plain "failed" line, not the bad-abstract-syntax message.
    EXPECT_EQ(fatalline([] { nfoot(bottom); }), "k: nfoot failed.  Ejecting...\n");
    EXPECT_EQ(fatalline([] { arrayitem(mkarray(), 0); }), "k: arrayitem failed.  Ejecting...\n");
    EXPECT_EQ(fatalline([] { setarrayitem(mkarray(), 0, bottom); }), "k: setarrayitem failed.  Ejecting...\n");
}
