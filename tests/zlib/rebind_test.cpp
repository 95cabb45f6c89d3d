// Rebinding: what an empty map gives back as itself and what always comes
// back new, references redirected to the new declaration's name, the
// sharing of unchanged parts and of a new type term between neighbours,
// schema texts with an inclusion localised again, the components of renamed
// schemas, and the renaming-list operations.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

// The components of a renamed schema as a walk of the lists finds them,
// every lookup a search from the front: the reference the table-driven
// renamedecs is held to.  It runs after renamedecs, which has given the
// new declarations their types already.
celltype renamedecsbywalk(celltype renms, listtype decs) {
    listtype results = nil, pairs = nil, unknown = nil, repeated = nil, clashing = nil;
    listtype unrenamed = decs;
    celltype accepted = mknilrenms();
    for (celltype l = renms; kindof(l) == con::consrenms; l = consrenms_rear(l)) {
        celltype r = consrenms_fore(l), c = finddec(renm_name(r), decs), fresh = renm_dec2(r);
        if (c == bottom) unknown = mkconslist(r, unknown);
        if (c == bottom) continue;
        EXPECT_EQ(dectyte(fresh), dectyte(c));
        if (finddec(decname(fresh), results) != bottom) clashing = mkconslist(fresh, clashing);
        else results = mkconslist(fresh, results);
        if (member(c, unrenamed)) {
            setrenmdec(r, c);
            unrenamed = removeset(c, unrenamed);
            pairs = mkconslist(mkpair(c, fresh), pairs);
            accepted = mkconsrenms(r, accepted);
        } else {
            repeated = mkconslist(mkpair(r, findrenm(renm_name(r), accepted)), repeated);
        }
    }
    for (listtype l = unrenamed; l != nil; l = conslist_tail(l)) {
        celltype c = conslist_head(l);
        celltype namesake = finddec(decname(c), results);
        if (namesake != bottom) clashing = mkconslist(namesake, clashing);
        else results = mkconslist(c, results);
    }
    return mkquin(results, pairs, unknown, repeated, clashing);
}

TEST(Rename, TheTablesGiveWhatTheWalkOfTheListsGives) {
    inheap([] {
        builder b;
        b.prelude();
        // Components by letter: a and b of two types, a second a (a
        // namesake), and c standing twice in one list.
        std::map<char32_t, celltype> comps;
        for (char32_t ch : std::u32string(U"abcdefgh")) {
            char32_t text[2] = {ch, 0};
            comps[ch] = b.var(text, b.ref(ch == U'b' ? b.ints : b.nat));
        }
        celltype a2 = b.var(U"a", b.ref(b.ints));
        auto decsof = [&](const std::u32string &letters) {
            std::vector<celltype> ds;
            for (char32_t ch : letters) ds.push_back(ch == U'A' ? a2 : comps[ch]);
            return list(ds);
        };
        // "xa yb": x for a, y for b.
        auto renmsof = [](const std::vector<std::pair<std::u32string, std::u32string>> &rs) {
            celltype l = mknilrenms();
            for (auto r = rs.rbegin(); r != rs.rend(); ++r)
                l = mkconsrenms(mkrenm(mkvardec(builder::name(r->first.c_str()), FALSEBOOLE, mktyte(bottom)),
                                       builder::name(r->second.c_str())),
                                l);
            return l;
        };
        struct {
            const char *what;
            std::u32string decs;
            std::vector<std::pair<std::u32string, std::u32string>> renms;
        } cases[] = {
            {"no renamings", U"abc", {}},
            {"one", U"abc", {{U"x", U"a"}}},
            {"each", U"abc", {{U"x", U"a"}, {U"y", U"b"}, {U"z", U"c"}}},
            {"onto a component", U"abc", {{U"b", U"a"}}},
            {"two onto one name", U"abc", {{U"x", U"a"}, {U"x", U"b"}}},
            {"one renamed twice", U"abc", {{U"x", U"a"}, {U"y", U"a"}, {U"z", U"a"}}},
            {"unknown", U"abc", {{U"x", U"q"}, {U"y", U"b"}}},
            {"swapped", U"ab", {{U"b", U"a"}, {U"a", U"b"}}},
            {"a namesake behind", U"aAb", {{U"x", U"a"}}},
            {"a namesake taken by the renaming", U"aAb", {{U"x", U"a"}, {U"y", U"a"}}},
            {"a component standing twice", U"cbc", {{U"x", U"c"}, {U"y", U"c"}, {U"z", U"c"}}},
            {"a chain", U"abcdefgh", {{U"b", U"a"}, {U"c", U"b"}, {U"d", U"c"}, {U"h", U"g"}, {U"g", U"h"}}},
            {"empty list", U"", {{U"x", U"a"}}},
        };
        auto same = [](celltype q1, celltype q2, const char *what) {
            EXPECT_EQ(elements(quin_first(q1)), elements(quin_first(q2))) << what << ": results";
            EXPECT_EQ(elements(quin_second(q1)).size(), elements(quin_second(q2)).size()) << what << ": pairs";
            for (listtype x = quin_second(q1), y = quin_second(q2); x != nil && y != nil;
                 x = conslist_tail(x), y = conslist_tail(y)) {
                EXPECT_EQ(pair_left(conslist_head(x)), pair_left(conslist_head(y))) << what;
                EXPECT_EQ(pair_right(conslist_head(x)), pair_right(conslist_head(y))) << what;
            }
            EXPECT_EQ(elements(quin_third(q1)), elements(quin_third(q2))) << what << ": unknown";
            std::vector<std::pair<celltype, celltype>> r1, r2;
            for (listtype x = quin_fourth(q1); x != nil; x = conslist_tail(x))
                r1.push_back({pair_left(conslist_head(x)), pair_right(conslist_head(x))});
            for (listtype x = quin_fourth(q2); x != nil; x = conslist_tail(x))
                r2.push_back({pair_left(conslist_head(x)), pair_right(conslist_head(x))});
            EXPECT_EQ(r1, r2) << what << ": repeated";
            EXPECT_EQ(elements(quin_fifth(q1)), elements(quin_fifth(q2))) << what << ": clashing";
        };
        // Each renaming's declaration as renamedecs set it, then forgotten
        // for the walk to set again.
        auto taken = [](celltype renms) {
            std::vector<celltype> decs;
            for (celltype l = renms; kindof(l) == con::consrenms; l = consrenms_rear(l)) {
                decs.push_back(renm_dec(consrenms_fore(l)));
                setrenmdec(consrenms_fore(l), bottom);
            }
            return decs;
        };
        auto check = [&](celltype renms, listtype decs, const char *what) {
            celltype tabled = renamedecs(renms, decs);
            std::vector<celltype> set = taken(renms);
            same(tabled, renamedecsbywalk(renms, decs), what);
            size_t i = 0;
            for (celltype l = renms; kindof(l) == con::consrenms; l = consrenms_rear(l), i++)
                EXPECT_EQ(renm_dec(consrenms_fore(l)), set[i]) << what;
        };
        for (auto &c : cases) check(renmsof(c.renms), decsof(c.decs), c.what);
        // Many components, every other one renamed onto its successor's
        // name and the rest to new names.
        std::vector<celltype> many;
        std::vector<std::pair<std::u32string, std::u32string>> rs;
        for (int i = 0; i < 400; i++) {
            std::u32string n = U"v" + std::u32string(1, U'a' + i % 26) + std::u32string(1, U'a' + i / 26);
            many.push_back(b.var(n.c_str(), b.ref(i % 3 == 0 ? b.ints : b.nat)));
            if (i % 2 == 1) rs.push_back({n, std::u32string(U"v") + std::u32string(1, U'a' + (i - 1) % 26) +
                                                 std::u32string(1, U'a' + (i - 1) / 26)});
            else if (i % 5 == 0) rs.push_back({U"w" + n, n});
        }
        check(renmsof(rs), list(many), "400 components");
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
