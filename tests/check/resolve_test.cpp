// Resolution: names and the informal-link rule, name types turned in place
// into given and generic types, signatures, jokers that must be declared,
// and the stand-ins for unresolved declarations and generic instances.
#include <gtest/gtest.h>

#include "generationtest.h"
#include "zlib.h"

using namespace tarno;
using namespace gentest;

namespace {

using strings = std::vector<std::string>;

TEST(Resolve, NamesDeclaredByALinkResolveOnlyInJumps) {
    inheap([] {
        celltype x = vardec(U"x", ref(U"A"));
        mklinkdef(x);   // x's paragraph is now the link
        celltype y = vardec(U"y", ref(U"A"));
        celltype env = mkschemasig(list({x, y}));
        celltype doc = checker->doc;

        clearreports();
        celltype r = refname(U"x");
        ckname(r, env);   // in an axiomatic paragraph: not found, with the link flag
        EXPECT_EQ(reports(), strings{"R_UNDEFREF (It's declared as an informal link.)"});
        EXPECT_EQ(refname_dec(r), bottom);

        enter(doc, mkjumpdef(ref(U"x")));
        clearreports();
        ckname(r, env);
        EXPECT_TRUE(reports().empty());
        EXPECT_EQ(refname_dec(r), x);

        // An unknown name: no link flag; a known one resolves anywhere.
        celltype z = refname(U"z"), ry = refname(U"y");
        ckname(z, env);
        ckname(ry, env);
        EXPECT_EQ(reports(), strings{"R_UNDEFREF"});
        EXPECT_EQ(refname_dec(ry), y);
    });
}

TEST(Resolve, NameTypesBecomeGivenOrGenericTypesInPlace) {
    inheap([] {
        celltype A = mkgendec(lit(U"A"));
        mkgivdef(list({A}));
        celltype F = mkgendec(lit(U"F"));
        mkdatdef(list({mkfret(F, nil)}));
        celltype X = mkgendec(lit(U"X"));
        mkaxidef(con::omitbox, list({X}), nil, text({}, mktruepred()));
        celltype v = vardec(U"v", ref(U"A"));
        celltype env = mkschemasig(list({A, F, X, v}));

        struct row {
            const char32_t *name;
            unsigned kind;
            celltype dec;
            strings reports;
        } rows[] = {
            {U"A", con::giventype, A, {}},
            {U"F", con::giventype, F, {}},
            {U"X", con::gentype, X, {}},
            {U"u", con::nametype, 0, {"R_UNDECNAME"}},
            {U"v", con::nametype, 0, {"R_DECNOTTYPE"}},
        };
        for (const row &r : rows) {
            celltype t = mknametype(lit(r.name));
            clearreports();
            cktype(t, env);
            EXPECT_EQ(kindof(t), r.kind);
            EXPECT_EQ(reports(), r.reports);
            if (r.kind == con::giventype) {
                EXPECT_EQ(giventype_dec(t), r.dec);
            } else if (r.kind == con::gentype) {
                EXPECT_EQ(gentype_dec(t), r.dec);
            }
        }

        // Inside sets, products and the components of signatures, merged at any depth.
        celltype inner = mknametype(lit(U"A")), deep = mknametype(lit(U"X"));
        celltype w = vardec(U"w", ref(U"A"));
        settytetype(vardec_tyte(w), mkprodtype(list({mkpstype(inner)})));
        celltype sig = mkschemasig(list({w}));
        for (int i = 0; i < 1000; i++) sig = mkmergesig(sig, mkvarsig());
        cktype(mkschematype(mkmergesig(sig, mkschemasig(nil))), env);
        EXPECT_EQ(kindof(inner), con::giventype);
        cktype(mkpstype(mkprodtype(list({deep, mkwildtype()}))), env);
        EXPECT_EQ(kindof(deep), con::gentype);
    });
}

TEST(Resolve, JokersMustBeDeclared) {
    EXPECT_NE(fatalline([] { ckname(mkjokname(lit(U"J")), mkschemasig(nil)); }).find("Undeclared joker in ckname.  Ejecting..."), std::string::npos);
    EXPECT_NE(fatalline([] { cknames(mkjoknames(lit(U"J")), mkschemasig(nil)); }).find("Undeclared joker in cknames.  Ejecting..."), std::string::npos);
    EXPECT_NE(fatalline([] { cktype(mkjoktype(lit(U"J")), mkschemasig(nil)); }).find("Undeclared joker in cktype.  Ejecting..."), std::string::npos);
    EXPECT_NE(fatalline([] { cksig(mkoversig(mkschemasig(nil), mkschemasig(nil)), mkschemasig(nil)); }).find("cksig"),
              std::string::npos);
    inheap([] {
        celltype J = mkjokdec(lit(U"J"));
        celltype env = mkschemasig(list({J}));
        celltype n = mkjokname(lit(U"J"));
        ckname(n, env);
        EXPECT_EQ(jokname_dec(n), J);
        // A name list: each name of the list, then the joker at its end.
        celltype a = refname(U"J"), ns = mkjoknames(lit(U"J"));
        cknames(mkconsnames(a, mkasnames(ns, mknilnames())), env);
        EXPECT_EQ(refname_dec(a), J);
        EXPECT_EQ(joknames_dec(ns), J);
    });
}

TEST(Resolve, DummiesStandInForWhatIsMissing) {
    inheap([] {
        celltype d = dummydec(lit(U"q"));
        EXPECT_EQ(decsyn(d), FALSEBOOLE);
        EXPECT_EQ(decterm(d), bottom);
        EXPECT_EQ(kindof(decstype(d)), con::vartype);
        EXPECT_EQ(decdoc(d), checker->doc);

        // The last parameter first; an instantiable one gets a fresh variable as tame as it.
        celltype X = mkgendec(lit(U"X")), Y = mkgendec(lit(U"Y"));
        generify(list({Y}));
        setgendectame(Y, FALSEBOOLE);
        listtype env = dummyenv(list({X, Y}));
        ASSERT_EQ(length(env), 2u);
        celltype py = conslist_head(env), px = conslist_head(conslist_tail(env));
        EXPECT_EQ(pair_left(py), Y);
        ASSERT_EQ(kindof(pair_right(py)), con::vartype);
        EXPECT_EQ(vartype_tame(pair_right(py)), FALSEBOOLE);
        EXPECT_EQ(pair_left(px), X);
        ASSERT_EQ(kindof(pair_right(px)), con::gentype);
        EXPECT_EQ(gentype_dec(pair_right(px)), X);
    });
}

}  // namespace
