// Rebinding: what an empty map gives back as itself and what always comes
// back new, references redirected to the new declaration's name, the
// sharing of unchanged parts and of a new type term between neighbours,
// schema texts with an inclusion localised again, the components of renamed
// schemas, and the renaming-list operations.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

TEST(Rebind, AnEmptyMapGivesBackAllButTheKindsAlwaysRenewed) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype rel = b.rel(b.lt, b.ref(U"x"), b.num(1));
        celltype set = mksetterm(builder::terms({b.ref(U"x"), b.num(2), b.app(b.plus, b.ref(U"x"), b.num(3))}));
        settermtype(set, mkpstype(b.given()));
        celltype theta = mkthetaterm(b.ref(U"x"), nil);
        settermtype(theta, b.given());
        b.leave(1);
        celltype text = builder::text({x}, rel);
        celltype incltext = mktextsch(mknildecls(), mktruepred());
        setschsig(incltext, mkschemasig(nil));
        struct {
            const char *what;
            celltype x;
            bool same;
        } cases[] = {
            {"relation", rel, true},
            {"set display", set, true},
            {"negation", mknegpred(rel), true},
            {"chain", textsch_pred(conslist_head(hyp_schs(thmdef_hyp(fixtures[0].build(b)[0])))), true},
            {"true", mktruepred(), true},
            {"text without declarations", incltext, true},
            {"theta", theta, false},
            {"schema predicate", mktermpred(b.ref(b.nat)), false},
            {"text with a variable", text, false},
            {"quantifier over a variable", builder::forall(text, rel), false},
            {"binding of a variable", mkbindterm(builder::decls({x})), false},
        };
        for (auto &c : cases) {
            snapshot s(c.x);
            unsigned f = familyof[kindof(c.x)];
            celltype r = f == fam::pred ? rbpred(c.x, nil) : f == fam::sch ? pair_left(rbsch(c.x, nil)) : rbterm(c.x, nil);
            EXPECT_EQ(r == c.x, c.same) << c.what;
            EXPECT_TRUE(s.unchanged()) << c.what;
        }
        celltype tyte = vardec_tyte(x);
        EXPECT_NE(rbtyte(tyte, nil), tyte);
        EXPECT_EQ(tyte_term(rbtyte(tyte, nil)), tyte_term(tyte));
    });
}

TEST(Rebind, ARedirectedReferenceTakesTheNewNameAndTheRestIsShared) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", b.ref(b.nat));
        celltype x2 = b.var(U"x\u2032", b.ref(b.nat));
        b.enter({x, y});
        celltype rel = b.rel(b.lt, b.ref(U"x"), b.ref(U"y"));
        celltype ts = builder::terms({b.ref(U"y"), b.ref(U"x"), b.ref(U"y"), b.ref(U"y")});
        b.leave(2);
        listtype map = list({mkpair(x, x2)});
        celltype r = rbpred(rel, map);
        ASSERT_NE(r, rel);
        celltype rx = argument(r, 0);
        EXPECT_EQ(refterm_dec(rx), x2);
        EXPECT_EQ(refterm_name(rx), vardec_name(x2));
        EXPECT_EQ(argument(r, 1), argument(rel, 1));   // y unchanged, shared
        EXPECT_EQ(relpred_rel(r), relpred_rel(rel));
        // A term list is new up to its last changed element.
        celltype rts = rbterm(mktupleterm(ts), map);
        celltype l = tupleterm_terms(rts);
        EXPECT_EQ(consterms_fore(l), consterms_fore(ts));
        EXPECT_NE(consterms_fore(consterms_rear(l)), consterms_fore(consterms_rear(ts)));
        EXPECT_EQ(consterms_rear(consterms_rear(l)), consterms_rear(consterms_rear(ts)));
        // A map that names no declaration of the phrase changes nothing.
        EXPECT_EQ(rbpred(rel, list({mkpair(b.nat, b.ints)})), rel);
    });
}

TEST(Rebind, NeighboursWhoseTypeTermChangesShareOneNewOne) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        celltype z = b.var(U"z", b.ref(b.nat));
        b.enter(xy);
        celltype text = builder::text({xy[0], xy[1], z}, b.rel(b.lt, b.ref(U"x"), b.ref(U"y")));
        b.leave(2);
        pairtype p = rbsch(text, list({mkpair(b.nat, b.ints)}));
        celltype r = pair_left(p);
        ASSERT_NE(r, text);
        celltype nx = fore(textsch_decls(r), 0), ny = fore(textsch_decls(r), 1), nz = fore(textsch_decls(r), 2);
        EXPECT_EQ(deckind(nx), con::instdec);
        EXPECT_EQ(instdec_dec(nx), xy[0]);
        EXPECT_EQ(dectyte(nx), dectyte(ny));
        EXPECT_NE(dectyte(nx), dectyte(xy[0]));
        EXPECT_NE(dectyte(nz), dectyte(nx));
        EXPECT_EQ(refterm_dec(tyte_term(dectyte(nx))), b.ints);
        // The predicate refers to the new declarations, and the map handed
        // back pairs the old components with the new.
        EXPECT_EQ(refterm_dec(argument(textsch_pred(r), 0)), nx);
        EXPECT_EQ(refterm_dec(argument(textsch_pred(r), 1)), ny);
        EXPECT_EQ(assoc(xy[0], pair_right(p)), nx);
        EXPECT_EQ(textsch_bar(r), textsch_bar(text));
    });
}

// T == [S; c : ℕ | θS = θS]: remade, its inclusion's components become new
// local declarations, and the θ terms' declarations point at them.
TEST(Rebind, ATextWithAnInclusionIsLocalisedAgain) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> defs = fixtures[1].build(b);
        celltype tdec = fore(textsch_decls(axidef_sch(defs[1])), 0);
        celltype ttext = schterm_sch(tyte_term(vardec_tyte(tdec)));
        snapshot s(defs[1]);
        celltype r = pair_left(rbsch(ttext, nil));
        ASSERT_NE(r, ttext);
        std::vector<celltype> oldcomps = elements(sigdecs(sch_sig(ttext)));
        std::vector<celltype> comps = elements(sigdecs(sch_sig(r)));
        ASSERT_EQ(comps.size(), 3u);
        EXPECT_EQ(deckind(comps[0]), con::localdec);
        EXPECT_NE(comps[0], oldcomps[0]);
        celltype theta = consterms_fore(tupleterm_terms(relpred_term(textsch_pred(r))));
        EXPECT_EQ(elements(thetaterm_decs(theta)), (std::vector<celltype>{comps[0], comps[1]}));
        EXPECT_TRUE(s.unchanged());

        // S[d/a] on T's components: d takes a's type term, and references to
        // a are rebound to d through the declaration pairs.
        celltype d = mkvardec(builder::name(U"d"), FALSEBOOLE, mktyte(bottom));
        celltype renm = mkrenm(d, builder::name(U"a"));
        celltype q = renamedecs(mkconsrenms(renm, mknilrenms()), sigdecs(sch_sig(ttext)));
        EXPECT_EQ(elements(quin_first(q)), (std::vector<celltype>{oldcomps[2], oldcomps[1], d}));
        EXPECT_EQ(vardec_tyte(d), dectyte(oldcomps[0]));
        EXPECT_EQ(renm_dec(renm), oldcomps[0]);
        celltype rebound = rbpred(textsch_pred(ttext), quin_second(q));
        celltype theta2 = consterms_fore(tupleterm_terms(relpred_term(rebound)));
        EXPECT_EQ(elements(thetaterm_decs(theta2)), (std::vector<celltype>{d, oldcomps[1]}));
    });
}

// A text of an inclusion and a predicate over an outer x: with a map that
// names nothing it comes back itself, with x redirected it is remade with
// an inclusion of its own; either way the source's inclusion keeps its
// type, and a list of texts hands on the map of each.
TEST(Rebind, AKeptInclusionStaysTheSources) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> defs = fixtures[1].build(b);
        celltype S = fore(textsch_decls(axidef_sch(defs[0])), 0);
        celltype x = b.var(U"x", b.ref(b.nat)), x2 = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype incl = mkincldec(mktyte(b.ref(S)));
        celltype text = mktextsch(builder::decls({incl}), b.rel(b.lt, b.ref(U"x"), b.num(1)));
        b.leave(1);
        localisesch(text, b.doc);
        celltype type = tyte_type(incldec_tyte(incl));
        snapshot s(text);
        EXPECT_EQ(pair_left(rbsch(text, nil)), text);
        EXPECT_EQ(tyte_type(incldec_tyte(incl)), type);
        pairtype p = rbsch(text, list({mkpair(x, x2)}));
        celltype r = pair_left(p);
        ASSERT_NE(r, text);
        celltype own = fore(textsch_decls(r), 0);
        EXPECT_NE(own, incl);
        EXPECT_EQ(tyte_term(incldec_tyte(own)), tyte_term(incldec_tyte(incl)));
        EXPECT_EQ(tyte_type(incldec_tyte(incl)), type);
        EXPECT_EQ(length(sigdecs(sch_sig(r))), 2u);
        EXPECT_EQ(refterm_dec(argument(textsch_pred(r), 0)), x2);
        EXPECT_TRUE(s.unchanged());
        // The texts of a list: the first remade, its components paired in the
        // map the second is rebound under.
        pairtype ps = rbschs(list({r, text}), nil);
        EXPECT_EQ(conslist_head(conslist_tail(pair_left(ps))), text);
        pairtype ps2 = rbschs(list({text, text}), list({mkpair(x, x2)}));
        EXPECT_EQ(length(pair_right(ps2)), 1u + 2u * 2u);
    });
}

TEST(Rename, UnknownRepeatedAndClashingRenamings) {
    inheap([] {
        builder b;
        b.prelude();
        celltype a = b.var(U"a", b.ref(b.nat)), bb = b.var(U"b", b.ref(b.ints));
        listtype decs = list({a, bb});
        auto renaming = [](const char32_t *to, const char32_t *from) {
            return mkrenm(mkvardec(builder::name(to), FALSEBOOLE, mktyte(bottom)), builder::name(from));
        };
        auto renms = [](std::vector<celltype> rs) {
            celltype l = mknilrenms();
            for (auto r = rs.rbegin(); r != rs.rend(); ++r) l = mkconsrenms(*r, l);
            return l;
        };
        // S[a/b, c/b]: both new declarations are results, the second
        // renaming is repeated with the first as its partner.
        celltype ab = renaming(U"a", U"b"), cb = renaming(U"c", U"b");
        celltype q = renamedecs(renms({ab, cb}), list({bb}));
        EXPECT_EQ(elements(quin_first(q)), (std::vector<celltype>{renm_dec2(cb), renm_dec2(ab)}));
        ASSERT_EQ(length(quin_fourth(q)), 1u);
        EXPECT_EQ(pair_left(conslist_head(quin_fourth(q))), cb);
        EXPECT_EQ(pair_right(conslist_head(quin_fourth(q))), ab);
        EXPECT_EQ(renm_dec(cb), bottom);
        // S[a/b] where S has a and b: the new a stays a result and clashes;
        // S's own a is dropped.
        celltype ab2 = renaming(U"a", U"b");
        q = renamedecs(renms({ab2}), decs);
        EXPECT_EQ(elements(quin_first(q)), (std::vector<celltype>{renm_dec2(ab2)}));
        EXPECT_EQ(elements(quin_fifth(q)), (std::vector<celltype>{renm_dec2(ab2)}));
        EXPECT_EQ(elements(quin_second(q)).size(), 1u);
        // S[a/z]: unknown, and S's components are the results.
        celltype az = renaming(U"a", U"z");
        q = renamedecs(renms({az}), decs);
        EXPECT_EQ(elements(quin_third(q)), (std::vector<celltype>{az}));
        EXPECT_EQ(elements(quin_first(q)), (std::vector<celltype>{bb, a}));

        // The list operations.
        celltype empty = mknilrenms(), y = renms({az});
        EXPECT_EQ(renmsappendquick(empty, y), y);
        EXPECT_EQ(renmslength(empty), 0u);
        celltype two = renms({ab, cb});
        EXPECT_EQ(findrenm(builder::name(U"b"), two), ab);
        EXPECT_EQ(findrenm(builder::name(U"q"), two), bottom);
        celltype joined = renmsappendquick(two, y);
        EXPECT_EQ(renmslength(joined), 3u);
        celltype back = renmsreversequick(joined);
        EXPECT_EQ(consrenms_fore(back), az);
        EXPECT_EQ(renmslength(back), 3u);
        // Rebinding a renaming list: only renamings whose declaration the
        // map names are new, and the list ends in a new nilrenms.
        setrenmdec(ab, a);
        celltype l = renms({ab, az});
        EXPECT_EQ(rbrenms(l, list({mkpair(bb, a)})), l);
        celltype r = rbrenms(l, list({mkpair(a, bb)}));
        ASSERT_NE(r, l);
        EXPECT_EQ(renm_dec(consrenms_fore(r)), bb);
        EXPECT_EQ(consrenms_fore(consrenms_rear(r)), az);
    });
}

TEST(Rebind, StrayKindsAreReportedWithTheFunctionsName) {
    struct {
        void (*run)();
        const char *name;
    } cases[] = {
        {[] { rbterm(mkoneterm(mkwildterm()), nil); }, "in rbterm"},
        {[] { rbpred(mkonepred(mktruepred()), nil); }, "in rbpred"},
        {[] { rbsch(mkonesch(mkwildsch()), nil); }, "in rbsch"},
        {[] { rbpred(mktermpred(mkhideterm(mkwildterm(), mkonenames(mknilnames()))), nil); }, "in rbnames"},
        {[] { rbsch(mktextsch(mkonedecls(mknildecls()), mktruepred()), nil); }, "in rbdecls"},
    };
    for (auto &c : cases) {
        std::string line = fatalline(c.run);
        EXPECT_NE(line.find("bad abstract syntax ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
    }
}

}  // namespace
