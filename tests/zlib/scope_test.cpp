// The declarations in scope at a cell, localisation of schema texts, and
// carrier terms: the scope of a quantifier's declarations and body, the
// four localisation cases of an included schema, and the carrier table.
#include <gtest/gtest.h>

#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// The components of a signature, by their names.
std::vector<celltype> components(celltype sig) { return elements(sigdecs(sig)); }

TEST(Scope, QuantifiersAndParagraphs) {
    inheap([] {
        builder b;
        b.prelude();
        celltype outer = b.var(U"x", b.ref(b.nat));
        b.enter({outer});
        celltype settype = b.ref(b.nat);
        celltype x = b.var(U"x", settype);
        b.enter({x});
        celltype body = b.rel(b.lt, b.ref(U"x"), b.num(1));
        b.leave(1);
        celltype forall = builder::forall(builder::text({x}, bottom), body);
        celltype goal = b.thm({}, {builder::text({outer}, bottom)}, {}, {forall});
        b.leave(1);
        EXPECT_EQ(kindof(lddef(goal, goal)), con::schemasig);
        EXPECT_EQ(schemasig_decs(lddef(goal, goal)), nil);
        EXPECT_EQ(lddef(goal, mktruepred()), bottom);
        // In ∀ x : ℕ • P, ℕ sees the outer x only, P the inner one as well.
        celltype atset = lddef(goal, settype), atbody = lddef(goal, body);
        ASSERT_EQ(kindof(atset), con::oversig);
        EXPECT_EQ(components(oversig_sig2(atset)), (std::vector<celltype>{outer}));
        ASSERT_EQ(kindof(atbody), con::oversig);
        EXPECT_EQ(components(oversig_sig2(atbody)), (std::vector<celltype>{x}));
        EXPECT_NE(ldpred(forall, body, mkschemasig(nil)), bottom);
        EXPECT_NE(fatalline([] { ldpred(mkjokpred(builder::name(U"J")), mktruepred(), nil); }).find("in ldpred"),
                  std::string::npos);
    });
}

TEST(Localise, IncludedComponentsBecomeLocalUnlessANamesakeCameFirst) {
    inheap([] {
        builder b;
        b.prelude();
        celltype sx = b.var(U"x", b.ref(b.nat)), sy = b.var(U"y", b.ref(b.ints));
        celltype stext = builder::text({sx, sy}, bottom);
        auto inclusion = [&] {
            celltype t = mkschterm(stext);
            settermtype(t, mkpstype(mkschematype(sch_sig(stext))));
            return mkincldec(mktyte(t));
        };
        auto localised = [&](std::vector<celltype> decs) {
            celltype sch = mktextsch(builder::decls(decs), mktruepred());
            localisesch(sch, errordoc);
            return sch;
        };
        auto islocal = [](celltype d, celltype of) { return kindof(doordecval(d)) == con::localdec && localdec_dec(d) == of; };
        // [x : ℕ; S]: the text's own x stands for S's x, y gets a local one.
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype incl = inclusion();
        celltype s1 = localised({x, incl});
        std::vector<celltype> c = components(sch_sig(s1));
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0], x);
        EXPECT_TRUE(islocal(c[1], sy));
        EXPECT_EQ(localdec_sch(c[1]), s1);
        celltype ityp = tyte_type(incldec_tyte(incl));
        EXPECT_EQ(components(schematype_sig(pstype_type(ityp))), c);
        // [S; x : ℕ]: two local declarations, the own x left out.
        celltype s2 = localised({inclusion(), b.var(U"x", b.ref(b.nat))});
        c = components(sch_sig(s2));
        ASSERT_EQ(c.size(), 2u);
        EXPECT_TRUE(islocal(c[0], sx));
        EXPECT_TRUE(islocal(c[1], sy));
        // [S; x : ℙ ℕ]: both declarations of x (ℕ and ℤ have one type here).
        celltype xz = b.var(U"x", builder::power(b.ref(b.nat)));
        celltype s3 = localised({inclusion(), xz});
        EXPECT_EQ(components(sch_sig(s3)).size(), 3u);
        // Localising again makes new local declarations.
        celltype before = components(sch_sig(s2))[0];
        localisesch(s2, errordoc);
        EXPECT_NE(components(sch_sig(s2))[0], before);
        EXPECT_TRUE(islocal(components(sch_sig(s2))[0], sx));
    });
}

TEST(Carriers, TheCarrierTableAndCarrierTerms) {
    inheap([] {
        builder b;
        b.prelude();
        arithmosdec = b.arithmos;
        celltype A = b.given();
        celltype X = b.generic(U"X"), Y = b.generic(U"Y");
        celltype GX = mkgentype(X), GY = mkgentype(Y);
        celltype xs = b.var(U"x", b.ref(X));
        celltype y = b.var(U"y", b.ref(X));
        celltype sig2 = mkschemasig(list({xs, y}));
        struct {
            celltype term, type;
            carriertype want;
        } cases[] = {
            {b.ref(b.nat), A, NOT_CARRIER},
            {b.ref(b.arithmos), A, NONGENERIC_CARRIER},
            {b.ref(X), GX, GENERIC_CARRIER},
            {builder::power(b.ref(X)), mkpstype(GX), NONGENERIC_CARRIER},
            {mkprodterm(builder::terms({b.ref(X), b.ref(Y)})), mkprodtype(list({GX, GY})), GENERIC_CARRIER},
            {mkschterm(builder::text({b.var(U"x", b.ref(X))}, bottom)), mkschematype(sig2), NOT_CARRIER},
        };
        for (auto &c : cases) EXPECT_EQ(istermcarrier(c.term, c.type), c.want);

        // The carrier term of ℙ(𝔸 × X) is a carrier of it, typed ℙ of it.
        celltype type = mkpstype(mkprodtype(list({A, GX})));
        celltype t = typetoterm(type);
        EXPECT_EQ(kindof(t), con::psterm);
        EXPECT_EQ(pstype_type(term_type(t)), type);
        EXPECT_EQ(istermcarrier(t, type), NONGENERIC_CARRIER);
        celltype v = typetoterm(mkvartype());
        EXPECT_EQ(kindof(v), con::strterm);
        EXPECT_EQ(kindof(pstype_type(term_type(v))), con::vartype);
        // A schema type of components x, y over X: a schema term of carriers.
        celltype st = typetoterm(mkschematype(sig2));
        ASSERT_EQ(kindof(st), con::schterm);
        EXPECT_EQ(declslength(textsch_decls(schterm_sch(st))), 2u);
        EXPECT_EQ(istermcarrier(st, mkschematype(sig2)), NONGENERIC_CARRIER);

        // Characteristic tuples of [x, y : ℕ], [x : ℕ] and [].
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        celltype pairt = characterm(builder::text(xy, bottom), TRUE);
        ASSERT_EQ(kindof(pairt), con::tupleterm);
        EXPECT_EQ(refterm_dec(consterms_fore(tupleterm_terms(pairt))), xy[0]);
        EXPECT_EQ(kindof(term_type(pairt)), con::prodtype);
        celltype one = characterm(builder::text({xy[0]}, bottom), TRUE);
        EXPECT_EQ(refterm_dec(one), xy[0]);
        EXPECT_EQ(kindof(characterm(builder::text({}, bottom), TRUE)), con::bindterm);
    });
}

}  // namespace
