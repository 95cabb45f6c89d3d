// Declaration sequences and declaration lists: the sorting and merging of
// signatures, the pre-state filter, decoration and undecoration, the set
// operations by name, component clashes, sites and generic parameters.
#include <gtest/gtest.h>

#include "decstest.h"

using namespace decstest;
using namespace zlibtest;

namespace {

// The expected order traced: y, x, x', [S], x, [S] become the later x, the earlier x, x', then y.
// The two inclusions come last, the later one first. A plain name sorts before its decorated
// namesake.
TEST(Sortdecs, NameOrderInclusionsLastTiesReversed) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype y = named(U"y", "", A), x1 = named(U"x", "", A), xn = named(U"x", "'", A);
        celltype x2 = named(U"x", "", A), S1 = inclusion(U"S", {}), S2 = inclusion(U"S", {});
        celltype input = list({y, x1, xn, S1, x2, S2});
        // The dump taken before sorting is compared after it, so sortdecs must build its result
        // without rewriting the cells of the input list.
        std::string before = zsupport::dump(input);
        // The later x first, then the earlier; the inclusions last, reversed.
        EXPECT_EQ(items(sortdecs(input)), (cells{x2, x1, xn, y, S2, S1}));
        EXPECT_EQ(zsupport::dump(input), before);
        // An empty list sorts to nil, not to a new empty cell.
        EXPECT_EQ(sortdecs(nil), nil);
        // Decorations: ? before ! before ' before a subscript, shorter first.
        celltype ds = list({named(U"a", "1", A), named(U"a", "'", A), named(U"a", "!", A), named(U"a", "?", A),
                            named(U"a", "", A), named(U"a", "2", A), named(U"a", "''", A)});
        // Seven spellings of a: the plain one first, then ?, !, and the primes shortest first,
        // then the subscripts in numeric order.
        EXPECT_EQ(spelt(sortdecs(ds)), (strings{"a", "a?", "a!", "a'", "a''", "a1", "a2"}));
    });
}

// The sort merges the runs it finds; its result must be the stable order
// of the reversed list whatever runs the list holds.
TEST(Sortdecs, RunsGiveTheStableOrderOfTheReversedList) {
    // The test is generative: each shape is a list of pool indices, and sortdecs must agree cell
    // for cell with the library sort under the comparison below.
    inheap([] {
        celltype A = givenset(U"A");
        std::vector<celltype> pool;
        // The pool is laid out as plain, primed pairs: index 2k is the k-th letter, 2k+1 its
        // primed form. So 4 is c, 5 is c', 10 is f, and 11 is f'.
        for (const char32_t *w : {U"a", U"b", U"c", U"d", U"e", U"f"}) {
            pool.push_back(named(w, "", A));
            pool.push_back(named(w, "'", A));
        }
        // Index 12 is a second c cell, equal by name to index 4 but a distinct cell, so ties
        // between distinct cells can be observed.
        pool.push_back(named(U"c", "", A));   // a namesake
        pool.push_back(inclusion(U"S", {}));
        pool.push_back(inclusion(U"T", {}));
        // The old sort's comparison, by the list library's merge sort.
        auto order = [](celltype a, celltype b) {
            bool ia = deckind(a) == con::incldec, ib = deckind(b) == con::incldec;
            if (ia || ib) return ia == ib ? 0 : (ia ? 1 : -1);
            return namecmp(decname(a), decname(b));
        };
        // With the pool layout, shape {0, 4, 12, 4, 8, 2, 12, 4} reads a, c, c*, c, e, b, c*, c,
        // where c* is the namesake at index 12. 13 and 14 are the inclusions [S] and [T].
        std::vector<std::vector<size_t>> shapes = {
            {0, 2, 4, 6, 8, 10},                          // ascending
            {10, 8, 6, 4, 2, 0},                          // strictly descending
            {0, 2, 4, 6, 8, 10, 5},                       // sorted and one more
            {0, 4, 12, 4, 8, 2, 12, 4},                   // namesakes and repeats
            {13, 0, 14, 2, 13, 1, 12, 4, 3},              // inclusions among them
            {9, 3, 7, 1, 11, 5, 0, 6, 2, 10, 4, 8, 12},   // no order
            {1, 1, 0, 0, 3, 2, 2, 3},                     // equal neighbours
        };
        for (const auto &shape : shapes) {
            std::vector<celltype> decs;
            for (size_t i : shape) decs.push_back(pool[i]);
            celltype input = list(decs);
            // Equality is by cell identity over the whole list, so every tie between namesakes
            // must come out exactly as the library sort places it.
            EXPECT_EQ(items(sortdecs(input)), items(sort(input, order)));
        }
    });
}

// mergedecs yields a triple: the merged list, pairs of a dropped cell and the cell it merged into,
// and clashes holding the name, the kept type and the dropped type.
TEST(Mergedecs, NeighboursMergeAndClashesAreReported) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype xa = named(U"x", "", A), xb = named(U"x", "", B), y = named(U"y", "", A);
        // x of type A and x of type B are neighbours. xb is dropped into xa, and the type mismatch
        // is reported because the flag is TRUE.
        celltype r = mergedecs(list({xa, xb, y}), TRUE);
        EXPECT_EQ(items(trip_first(r)), (cells{xa, y}));
        ASSERT_EQ(length(trip_second(r)), 1u);
        EXPECT_EQ(pair_left(conslist_head(trip_second(r))), xb);
        EXPECT_EQ(pair_right(conslist_head(trip_second(r))), xa);
        ASSERT_EQ(length(trip_third(r)), 1u);
        celltype clash = conslist_head(trip_third(r));
        EXPECT_TRUE(equalnames(trip_first(clash), decname(xa)));
        EXPECT_EQ(trip_second(clash), A);
        EXPECT_EQ(trip_third(clash), B);
        // With the flag FALSE the same differing types give no clash list.
        EXPECT_EQ(trip_third(mergedecs(list({xa, xb}), FALSE)), nil);
        // Equal types merge without a clash; the very cell twice is dropped
        // without a pair.
        celltype xa2 = named(U"x", "", A);
        // Traced: xa then xa again is dropped with no pair. xa2 has the equal type A, so it merges
        // into xa with one pair and no clash.
        r = mergedecs(list({xa, xa, xa2}), TRUE);
        EXPECT_EQ(items(trip_first(r)), (cells{xa}));
        EXPECT_EQ(length(trip_second(r)), 1u);
        EXPECT_EQ(trip_third(r), nil);
        // Merging stops at the first inclusion: what follows is shared.
        celltype S = inclusion(U"S", {}), z1 = named(U"z", "", A), z2 = named(U"z", "", A);
        celltype rest = list({S, z1, z2});
        // After y comes the inclusion, so z1 and z2 are left unmerged. The merged list's tail is
        // the very rest cell, compared by identity.
        r = mergedecs(mkconslist(y, rest), TRUE);
        EXPECT_EQ(conslist_tail(trip_first(r)), rest);
        EXPECT_EQ(trip_second(r), nil);
        // Empty input gives all three parts nil.
        r = mergedecs(nil, TRUE);
        EXPECT_EQ(trip_first(r), nil);
        EXPECT_EQ(trip_second(r), nil);
        EXPECT_EQ(trip_third(r), nil);
    });
}

// In the first call x' and z! are left out, and the kept x, y?, w1 come back reversed with the
// flag TRUE. In the second call nothing is left out and the flag is FALSE.
TEST(Predecs, KeepsThePreStateInReverse) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype x = named(U"x", "", A), xn = named(U"x", "'", A), y = named(U"y", "?", A);
        celltype z = named(U"z", "!", A), w = named(U"w", "1", A);
        celltype r = predecs(list({x, xn, y, z, w}));
        EXPECT_EQ(items(pair_left(r)), (cells{w, y, x}));
        EXPECT_EQ(boolebox_boole(pair_right(r)), TRUEBOOLE);
        r = predecs(list({x, y}));
        EXPECT_EQ(items(pair_left(r)), (cells{y, x}));
        EXPECT_EQ(boolebox_boole(pair_right(r)), FALSEBOOLE);
    });
}

// Undecorating by ' keeps only names whose last decoration is ', and strips that one mark: x'
// becomes x and z'' becomes z'. The undecorated y is dropped, not kept.
TEST(Decoration, UndecorateKeepsTypeTermAndOrder) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype x = named(U"x", "'", A), y = named(U"y", "", A), z = named(U"z", "''", A);
        listtype r = uddecs(mknextdecor(), list({x, y, z}));
        EXPECT_EQ(spelt(r), (strings{"x", "z'"}));
        EXPECT_EQ(vardec_tyte(conslist_head(r)), vardec_tyte(x));
        EXPECT_EQ(spelt(decls2decs(uddecls(mknextdecor(), builder::decls({x, y, z})))), (strings{"x", "z'"}));
        // Neither x' nor y ends in ?, so undecorating by ? leaves nothing.
        EXPECT_EQ(uddecs(mkindecor(), list({x, y})), nil);
        // Decorating: a new name with the decoration at the end, the type
        // term shared, the section kept.
        setvardecdoc(y, errordoc);
        // Decorating appends ! after any existing marks and keeps the list order.
        listtype d = dcdecs(list({y, x}), mkoutdecor());
        EXPECT_EQ(spelt(d), (strings{"y!", "x'!"}));
        EXPECT_EQ(vardec_tyte(conslist_head(d)), vardec_tyte(y));
        EXPECT_EQ(vardec_doc(conslist_head(d)), errordoc);
    });
}

// spell reads the decorated inclusion through its decorterm wrapper, so one nextdecor over the
// reference S spells [S'].
TEST(Decoration, AnInclusionIncludesTheDecoratedSchema) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype a = named(U"a", "", A), b = named(U"b", "", A);
        celltype S = inclusion(U"S", {a, b});
        celltype d = conslist_head(dcdecs(list({S}), mknextdecor()));
        EXPECT_EQ(spell(d), "[S']");
        EXPECT_EQ(incldec_doc(d), errordoc);
        // Both the tyte's type and the type of its term must carry the primed components, since
        // each is checked separately.
        EXPECT_EQ(spelt(sigdecs(powersig(tyte_type(incldec_tyte(d))))), (strings{"a'", "b'"}));
        EXPECT_EQ(spelt(sigdecs(powersig(term_type(tyte_term(incldec_tyte(d)))))), (strings{"a'", "b'"}));
        // A sequence keeps its joker end; an inclusion of a term that is not
        // a schema is fatal.
        celltype jend = mkjokdecls(builder::name(U"J"));
        // Only the declarations before the joker end are decorated. The joker end itself is
        // returned as the very same cell.
        celltype decls = dcdecls(mkconsdecls(a, jend), mkindecor());
        EXPECT_EQ(consdecls_rear(decls), jend);
        EXPECT_EQ(spell(consdecls_fore(decls)), "a?");
    });
    // The inclusion's term is retyped as a given type instead of a schema power type, which dcdecs
    // rejects fatally.
    EXPECT_EQ(fatalline([] {
                  celltype bad = inclusion(U"S", {});
                  settermtype(tyte_term(incldec_tyte(bad)), givenset(U"A"));
                  dcdecs(list({bad}), mknextdecor());
              }),
              testsupport::ejected("Bad type in dcdec"));
}

// xyz holds x, y, z, and the walks below index and count it.
TEST(Declsops, WalksOfASequence) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype x = named(U"x", "", A), y = named(U"y", "", A), z = named(U"z", "", A);
        celltype xyz = builder::decls({x, y, z});
        EXPECT_EQ(declslength(xyz), 3u);
        // declsitem counts from one, and indices 0 and 1 both yield the first item. Past the end
        // it yields bottom, while declsposition yields 0 for a name not present.
        EXPECT_EQ(declsitem(0, xyz), x);
        EXPECT_EQ(declsitem(1, xyz), x);
        EXPECT_EQ(declsitem(3, xyz), z);
        EXPECT_EQ(declsitem(4, xyz), bottom);
        EXPECT_EQ(declsposition(y, xyz), 2u);
        EXPECT_EQ(declsposition(mkgendec(builder::name(U"y")), xyz), 0u);
        EXPECT_TRUE(declmember(z, xyz));
        EXPECT_EQ(declsfoot(xyz), z);
        EXPECT_EQ(finddecl(builder::name(U"y"), xyz), y);
        // Dropping two returns the original third cons cell, so the result shares structure with
        // the input.
        EXPECT_EQ(declsdrop(xyz, 2), consdecls_rear(consdecls_rear(xyz)));
        EXPECT_EQ(items(decls2decs(declstake(xyz, 2))), (cells{x, y}));
        EXPECT_EQ(items(decls2decs(declsreverse(xyz))), (cells{z, y, x}));
        celltype tail = builder::decls({z});
        // declsappend copies the front but shares the tail: two rears into the result is the tail
        // cell itself.
        celltype joined = declsappend(builder::decls({x, y}), tail);
        EXPECT_EQ(consdecls_rear(consdecls_rear(joined)), tail);
        EXPECT_EQ(declsappend(mknildecls(), tail), tail);
        EXPECT_EQ(items(decls2decs(declsappendquick(builder::decls({x}), tail))), (cells{x, z}));
        celltype quick = builder::decls({x, y, z});
        celltype last = consdecls_rear(consdecls_rear(quick));
        // The quick reverse relinks in place and returns the former last cons. That cell now heads
        // z, y, x, which is why last is read before the call.
        EXPECT_EQ(declsreversequick(quick), last);
        EXPECT_EQ(items(decls2decs(last)), (cells{z, y, x}));
        EXPECT_EQ(items(decls2decs(decs2decls(list({y, x})))), (cells{y, x}));
        // Joker ends: an as-form contributes its declarations.
        celltype as = mkasdecls(mkjokdecls(builder::name(U"J")), builder::decls({z}));
        celltype jok = mkconsdecls(x, as);
        EXPECT_EQ(items(decls2decs(jok)), (cells{x, z}));
        EXPECT_TRUE(jokersin(jok));
        EXPECT_FALSE(jokersin(xyz));
        EXPECT_FALSE(anyincls(xyz));
        EXPECT_TRUE(anyincls(builder::decls({x, inclusion(U"S", {})})));
        // An empty text schema passes allsyns, while one with the declarations built by named does
        // not.
        EXPECT_TRUE(allsyns(mktextsch(mknildecls(), mktruepred())));
        EXPECT_FALSE(allsyns(mktextsch(xyz, mktruepred())));
    });
    // Each call runs in a fatal-catching wrapper and must eject with exactly the message shown.
    EXPECT_EQ(fatalline([] { declsfoot(mknildecls()); }), testsupport::ejected("foot failed"));
    EXPECT_EQ(fatalline([] { jokersin(mkwilddecls()); }),
              testsupport::ejected("bad abstract syntax (wilddecls) in jokersin"));
    EXPECT_EQ(fatalline([] { decls2decs(mkonedecls(mknildecls())); }),
              testsupport::ejected("bad abstract syntax (onedecls) in decls2decs"));
}

// a is x, y, z and b is [S], y, x, x'. Matching is by full name, so x' never matches x, and the
// inclusion is skipped.
TEST(Decsbyname, SetOperationsByName) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype x = named(U"x", "", A), y = named(U"y", "", A), z = named(U"z", "", A);
        celltype x2 = named(U"x", "", A), y2 = named(U"y", "", A), xn = named(U"x", "'", A);
        celltype S = inclusion(U"S", {});
        celltype a = list({x, y, z}), b = list({S, y2, x2, xn});
        EXPECT_EQ(finddec(builder::name(U"x"), b), x2);
        EXPECT_TRUE(decmember(x, b));
        EXPECT_FALSE(decmember(z, b));
        EXPECT_TRUE(interdecs(a, b));
        EXPECT_FALSE(interdecs(list({z}), b));
        // filterdecs keeps a's cells whose names occur in b. subsetdecs returns b's matching
        // cells, and both follow a's order.
        EXPECT_EQ(items(filterdecs(a, b)), (cells{x, y}));
        EXPECT_EQ(items(subsetdecs(a, b)), (cells{x2, y2}));
        // diffdecs splits a into the cells with no namesake in b (only z) and pairs of an a cell
        // with its b namesake. The first pair is y with y2.
        celltype d = diffdecs(a, b);
        EXPECT_EQ(items(pair_left(d)), (cells{z}));
        ASSERT_EQ(length(pair_right(d)), 2u);
        EXPECT_EQ(pair_left(conslist_head(pair_right(d))), y);
        EXPECT_EQ(pair_right(conslist_head(pair_right(d))), y2);
        celltype names = mkconsnames(builder::name(U"y"), mknilnames());
        // Removing the name y from a leaves z, x, reversed from a's order.
        EXPECT_EQ(items(subtractdecs(a, names)), (cells{z, x}));
        // A merge needs a distinct namesake cell. y against y2 counts, but y against itself does
        // not, and x' is a different name.
        EXPECT_TRUE(anymerges(list({y}), list({x, y, y2})));
        EXPECT_FALSE(anymerges(list({y, x}), list({x, y, xn})));
    });
}

// S has a component x shared with the plain x, so both go second. The inclusion E, with no
// components, goes second as well.
TEST(Nonmergeddecls, ComponentsSharedWithOtherElementsGoSecond) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype x = named(U"x", "", A), y = named(U"y", "", A), z = named(U"z", "", A);
        celltype S = inclusion(U"S", {named(U"x", "", A)});
        celltype E = inclusion(U"E", {});
        celltype r = nonmergeddecls(builder::decls({x, y, S, z, E}));
        EXPECT_EQ(items(decls2decs(pair_left(r))), (cells{y, z}));
        EXPECT_EQ(items(decls2decs(pair_right(r))), (cells{x, S, E}));
    });
}

TEST(Decsite, OwnSitesInstancesAndLocalCopies) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype a = named(U"a", "", A), c = named(U"c", "", A);
        // c's own site is 9 and S and S2 get sites 4 and 6. two is given site 2 so the text's site
        // can be told apart.
        setvardecsite(c, 9);
        celltype S = inclusion(U"S", {a}), S2 = inclusion(U"S", {a});
        setincldecsite(S, 4);
        setincldecsite(S2, 6);
        celltype one = mktextsch(builder::decls({S, c}), mktruepred());
        celltype two = mktextsch(builder::decls({S, S2, c}), mktruepred());
        setschsite(two, 2);
        // A local copy takes the declaration's tyte and points at the schema text it was found in.
        auto local = [&](celltype dec, celltype sch) {
            celltype l = mklocaldec(dec, vardec_tyte(dec));
            setlocaldecsch(l, sch);
            return l;
        };
        EXPECT_EQ(decsite(local(a, one)), 4u);    // the one inclusion that provides a
        EXPECT_EQ(decsite(local(a, two)), 2u);    // two provide it: the text's site
        EXPECT_EQ(decsite(local(c, two)), 9u);
        // An instance reports the site of the declaration it instantiates.
        EXPECT_EQ(decsite(mkinstdec(c, vardec_tyte(c))), 9u);
    });
    // A local whose text has no declarations providing it cannot be sited and ejects.
    EXPECT_EQ(fatalline([] {
                  celltype A = givenset(U"A");
                  celltype l = mklocaldec(named(U"q", "", A), bottom);
                  setlocaldecsch(l, mktextsch(mknildecls(), mktruepred()));
                  decsite(l);
              }),
              testsupport::ejected("bad abstract syntax (DOOR onto localdec) in decsite"));
}

// f and g are declared in an axiomatic paragraph with generic X. g also has its own generic Y
// stored on it.
TEST(Decallgens, TheParagraphsParametersApply) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        celltype X = b.generic(U"X");
        celltype f = b.var(U"f", b.power(b.ref(X)));
        celltype g = b.var(U"g", b.power(b.ref(X)));
        celltype own = b.generic(U"Y");
        setvardecgens(g, list({own}));
        b.leave(2);
        b.axdef(builder::text({f, g}, bottom), {X});
        EXPECT_EQ(items(decallgens(f)), (cells{X}));
        // The paragraph's parameter wins for g over the Y stored on it.
        EXPECT_EQ(items(decallgens(g)), (cells{X}));
        // A generic parameter itself has no generics.
        EXPECT_EQ(decallgens(X), nil);
        // An instance has the generics stored in what it instantiates; a
        // local copy asks its declaration.
        EXPECT_EQ(items(decallgens(mkinstdec(g, vardec_tyte(g)))), (cells{own}));
        EXPECT_EQ(items(decallgens(mklocaldec(f, vardec_tyte(f)))), (cells{X}));
        EXPECT_EQ(decallgtcs(f), nil);
        // A var outside any generic paragraph has an empty list.
        EXPECT_EQ(items(decallgens(b.var(U"h", b.ref(b.nat)))), cells{});
    });
}

// x passes through and S expands into a, b. The inclusion retyped as A and the wild declaration
// contribute nothing.
TEST(Decs2xdecs, InclusionsBecomeTheirComponents) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype a = named(U"a", "", A), b = named(U"b", "", A), x = named(U"x", "", A);
        celltype S = inclusion(U"S", {a, b});
        celltype odd = inclusion(U"T", {});
        settytetype(incldec_tyte(odd), A);
        EXPECT_EQ(items(decs2xdecs(list({x, S, odd, mkwilddec()}))), (cells{x, a, b}));
        celltype text = mktextsch(builder::decls({S}), mktruepred());
        setschsig(text, mkschemasig(list({a, b})));
        celltype other = mktextsch(builder::decls({x}), mktruepred());
        setschsig(other, mkschemasig(list({x})));
        // The later schema's components come first: other gives x, then text gives a, b.
        EXPECT_EQ(items(hypxdecs(mkhyp(list({text, other}), nil))), (cells{x, a, b}));
        // hypxdecss keeps one list per schema instead of joining them.
        EXPECT_EQ(length(hypxdecss(mkhyp(list({text, other}), nil))), 2u);
        celltype sch = mkschterm(text);
        // The schema term is typed ℙ of text's schema type, from which schtermxdecs reads the
        // components.
        settermtype(sch, mkpstype(mkschematype(sch_sig(text))));
        EXPECT_EQ(items(schtermxdecs(sch)), (cells{a, b}));
    });
    // Any other term: a complaint without a newline, and no components.
    auto o = testsupport::inchild([] {
        zsupport::startzheap();
        celltype A = givenset(U"A");
        // A plain reference term is not a schema term, so schtermxdecs complains and returns nil.
        // "components" is printed only if it returns anything else.
        if (schtermxdecs(tyte_term(incldec_tyte(inclusion(U"S", {named(U"a", "", A)})))) != nil) puts("components");
    });
    EXPECT_EQ(o.err, "schtermxdecs: bad arg");
    EXPECT_EQ(o.out, "");
}

}  // namespace
