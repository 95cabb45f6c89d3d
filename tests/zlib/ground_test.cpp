// Grounding: binders renewed in the error document and references pointed
// at them while outside references stay, the type of a declaration and the
// sharing of one new type term, generic parameters renewed once, reasoning
// mode and its restoration, type variables, free types, program text, the
// statistics line, properties over every fixture, and deep data.
#include <gtest/gtest.h>


#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// Grounds a one-declaration text `[x : ℕ | 0 < x]`. Only the text's own binder may change. The
// relation `<` and the type `ℕ`, declared in the prelude, must still name their original
// declarations.
TEST(Ground, BindersAreRenewedAndOutsideReferencesStay) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype sch = builder::text({x}, b.rel(b.lt, b.num(0), b.ref(U"x")));
        b.leave(1);
        // Taken before grounding, so that the final `unchanged` check shows that `gdsch` built its
        // result without writing into the source schema.
        snapshot s(sch);
        // `gdsch` returns a pair. The left side is the grounded schema; the right side maps each
        // old binder to its renewal, which `assoc` reads back below.
        pairtype p = gdsch(sch, nil);
        celltype g = pair_left(p);
        celltype nx = fore(textsch_decls(g), 0);
        EXPECT_NE(nx, x);
        EXPECT_EQ(vardec_doc(nx), errordoc);
        EXPECT_EQ(assoc(x, pair_right(p)), nx);
        celltype pred = textsch_pred(g);
        // `argument(pred, 1)` is the `x` of `0 < x`. It must follow the map to the new binder
        // rather than keep naming the source's `x`.
        EXPECT_EQ(refterm_dec(argument(pred, 1)), nx);
        EXPECT_EQ(refterm_dec(relpred_rel(pred)), b.lt);
        EXPECT_EQ(refterm_dec(tyte_term(vardec_tyte(nx))), b.nat);
        EXPECT_EQ(textsch_bar(g), TRUEBOOLE);
        EXPECT_EQ(elements(sigdecs(sch_sig(g))), (std::vector<celltype>{nx}));
        // The grounded reference carries a type cell of its own, not the one hanging off the
        // source reference.
        EXPECT_NE(term_type(argument(pred, 1)), term_type(argument(textsch_pred(sch), 1)));
        EXPECT_TRUE(s.unchanged());
        // A second grounding renews the binder again.
        celltype g2 = pair_left(gdsch(sch, nil));
        EXPECT_NE(fore(textsch_decls(g2), 0), nx);
        EXPECT_EQ(refterm_dec(relpred_rel(textsch_pred(g2))), b.lt);
        // A zed of the same kind and paragraph over grounded content.
        celltype def = b.thm({}, {}, {}, {});
        // `gdzed` keeps the zed's kind and its paragraph (`zed_def`) and grounds only the content.
        celltype z = gdzed(mkschzed(def, sch));
        EXPECT_EQ(kindof(z), con::schzed);
        EXPECT_EQ(zed_def(z), def);
        EXPECT_NE(fore(textsch_decls(schzed_sch(z)), 0), x);
        celltype dz = gdzed(mkdeczed(def, x));
        EXPECT_NE(deczed_dec(dz), x);
        // A declaration zed gets a renewed declaration, and with it a renewed type-and-term pair,
        // not the source's.
        EXPECT_NE(vardec_tyte(deczed_dec(dz)), vardec_tyte(x));
    });
}

// `x` and `y` come from a single `vars` call and so share one type term. Grounding must keep that
// sharing with one new tyte, while `s`, a synonym, keeps the power type set on its defining term.
TEST(Ground, DeclaredTypesAndSharedTypeTerms) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        celltype one = mksetterm(builder::terms({b.num(1)}));
        settermtype(one, mkpstype(b.given()));
        celltype s = b.syn(U"s", one);
        celltype g = gddecls(builder::decls({xy[0], xy[1], s}), nil);
        celltype nx = fore(g, 0), ny = fore(g, 1), ns = fore(g, 2);
        EXPECT_EQ(vardec_tyte(nx), vardec_tyte(ny));
        EXPECT_NE(vardec_tyte(nx), vardec_tyte(xy[0]));
        // x : ℕ has the element type of ℙ 𝔸; s == {1} keeps ℙ 𝔸.
        EXPECT_EQ(kindof(tyte_type(vardec_tyte(nx))), con::giventype);
        // `s == {1}` was given the type `ℙ 𝔸` by `settermtype`, so its declared type stays a power
        // type. It is not reduced to an element type as `x : ℕ` is.
        EXPECT_EQ(kindof(tyte_type(vardec_tyte(ns))), con::pstype);
        EXPECT_EQ(vardec_syn(ns), TRUEBOOLE);
        // The renewed name is a new cell that spells the same, so messages still print the source
        // name.
        EXPECT_NE(vardec_name(nx), vardec_name(xy[0]));
        EXPECT_TRUE(equalnames(vardec_name(nx), vardec_name(xy[0])));
        // Instances and local declarations become variable declarations too.
        celltype inst = mkinstdec(xy[0], vardec_tyte(xy[0])), local = mklocaldec(s, vardec_tyte(s));
        // An instance of `x` and a local declaration for `s`: each grounded entry must come out as
        // a plain variable declaration in the error document.
        celltype g2 = gddecls(builder::decls({inst, local}), nil);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(deckind(fore(g2, i)), con::vardec);
            EXPECT_EQ(vardec_doc(fore(g2, i)), errordoc);
        }
        EXPECT_TRUE(equalnames(vardec_name(fore(g2, 1)), vardec_name(s)));
        EXPECT_EQ(vardec_syn(fore(g2, 1)), TRUEBOOLE);
    });
}

// Sets the theorem's `gtcs` list to the same parameter as `gens`. The test checks that both lists
// receive one shared renewal, not two unrelated ones.
TEST(Ground, GenericParametersRenewedOnceForBothLists) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"T", "/s/t.z");
        celltype X = b.generic(U"X");
        celltype x = b.var(U"x", b.ref(X));
        b.enter({x});
        celltype def = b.thm({X}, {builder::text({x}, bottom)}, {}, {b.rel(equalsdec, b.ref(U"x"), b.ref(U"x"))});
        setthmdefgtcs(def, list({X}));
        b.leave(2);
        // The second argument is the reasoning flag. `FALSE` keeps the logical connectives as
        // written, as `ReasoningModeAndItsRestoration` shows.
        celltype g = gddef(def, FALSE);
        celltype nX = conslist_head(thmdef_gens(g));
        EXPECT_NE(nX, X);
        EXPECT_EQ(conslist_head(thmdef_gtcs(g)), nX);
        // The renewed parameter points back at the grounded paragraph, not at `def`.
        EXPECT_EQ(gendec_def(nX), g);
        EXPECT_EQ(gendec_doc(nX), errordoc);
        celltype nx = fore(textsch_decls(conslist_head(hyp_schs(thmdef_hyp(g)))), 0);
        // Generic renewal reaches inside the hypothesis: `x : X` now refers to `nX`.
        EXPECT_EQ(refterm_dec(tyte_term(vardec_tyte(nx))), nX);
        // The predicate list and the hypothesis share one binder map. The `x` in `x = x` therefore
        // names the grounded hypothesis declaration `nx`.
        EXPECT_EQ(refterm_dec(argument(conslist_head(thmdef_preds(g)), 0)), nx);
        EXPECT_EQ(defdoc(g), defdoc(def));
    });
}

// Declarations written with one type term share its generic parameters'
// renewal as well; the chain x < y < 10 of the theorem fixture stays a
// chain when grounded, and when rebound with y redirected.
TEST(Ground, NeighboursShareRenewedParametersAndChainsStayChained) {
    inheap([] {
        builder b;
        b.prelude();
        celltype Y = b.generic(U"Y");
        std::vector<celltype> pq = b.vars({U"p", U"q"}, b.power(b.ref(Y)));
        b.leave(1);
        // Both declarations get the same generic list, so their grounding should produce one
        // renewed `Y` and share it.
        for (celltype d : pq) setvardecgens(d, list({Y}));
        celltype g = gddecls(builder::decls(pq), nil);
        celltype np = fore(g, 0), nq = fore(g, 1);
        // Equal cells, not just equal contents: `p` and `q` hold the very same renewed generic
        // list.
        EXPECT_EQ(vardec_gens(np), vardec_gens(nq));
        celltype nY = conslist_head(vardec_gens(np));
        EXPECT_NE(nY, Y);
        EXPECT_EQ(refterm_dec(psterm_term(tyte_term(vardec_tyte(np)))), nY);

        celltype G = fixtures[0].build(b)[0];
        celltype hyp = conslist_head(hyp_schs(thmdef_hyp(G)));
        // The first hypothesis of the grounded theorem fixture, whose predicate is the chain `x <
        // y < 10`.
        celltype chain = textsch_pred(conslist_head(hyp_schs(thmdef_hyp(gddef(G, FALSE)))));
        EXPECT_TRUE(chainableconjunction(chain));
        celltype y = fore(textsch_decls(hyp), 1);
        celltype y2 = b.var(U"y", b.ref(b.nat));
        // Rebinding with `y` mapped to a new `y2` must produce a new predicate that is still
        // recognised as a chain.
        celltype rebound = rbpred(textsch_pred(hyp), list({mkpair(y, y2)}));
        ASSERT_NE(rebound, textsch_pred(hyp));
        EXPECT_TRUE(chainableconjunction(rebound));
        // `logpred_pred2` is the chain's second relation, `y < 10`. Its left operand is the
        // redirected `y`.
        EXPECT_EQ(refterm_dec(argument(logpred_pred2(rebound), 0)), y2);
    });
}

TEST(Ground, ReasoningModeAndItsRestoration) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"T", "/s/t.z");
        celltype p = b.rel(b.lt, b.num(1), b.num(2)), q = b.rel(b.lt, b.num(2), b.num(3));
        // `(p ; q)` joined by a newline to a narrative line `c`. This gives one `NLAND`, one
        // `SEMIAND` and an `nlpred` for the two modes to treat differently.
        celltype lines = mklogpred(mkandlog(NLAND), mklogpred(mkandlog(SEMIAND), p, q), mknlpred(mkwsymstr("c")));
        celltype def = b.thm({}, {}, {}, {lines});
        auto andkind = [](celltype pred) { return andlog_and(logpred_log(pred)); };
        // The global is set opposite to the mode requested. This shows that `gddef` sets
        // `gdreasoning` for the call and restores the caller's value afterwards.
        gdreasoning = TRUE;
        celltype plain = conslist_head(thmdef_preds(gddef(def, FALSE)));
        EXPECT_EQ(gdreasoning, TRUE);
        EXPECT_EQ(andkind(plain), NLAND);
        EXPECT_EQ(andkind(logpred_pred1(plain)), SEMIAND);
        EXPECT_EQ(kindof(logpred_pred2(plain)), con::nlpred);
        // In reasoning mode every connective becomes `ANDAND` and the narrative line becomes
        // `true`. The global must again read `FALSE` after the call.
        gdreasoning = FALSE;
        celltype reasoned = conslist_head(thmdef_preds(gddef(def, TRUE)));
        EXPECT_EQ(gdreasoning, FALSE);
        EXPECT_EQ(andkind(reasoned), ANDAND);
        EXPECT_EQ(andkind(logpred_pred1(reasoned)), ANDAND);
        EXPECT_EQ(kindof(logpred_pred2(reasoned)), con::truepred);
        // Even the inner conjunction gets a new connective cell rather than reusing the source's.
        EXPECT_NE(logpred_log(logpred_pred1(reasoned)), logpred_log(logpred_pred1(lines)));
    });
}

TEST(Ground, TypeVariablesFreeTypesAndSignatures) {
    inheap([] {
        builder b;
        b.prelude();
        celltype v = mkvartype();
        // Each grounding of an unbound type variable gives a new cell. Both copies keep the
        // original's id, so they still denote the same variable.
        celltype t1 = gdtype(v, nil), t2 = gdtype(v, nil);
        EXPECT_NE(t1, t2);
        EXPECT_NE(t1, v);
        EXPECT_EQ(vartype_id(t1), vartype_id(v));
        EXPECT_EQ(vartype_id(t2), vartype_id(v));
        celltype bound = mkvartype();
        setvartypetype(bound, mkpstype(b.given()));
        // A bound type variable grounds to what it is bound to, here a power type.
        EXPECT_EQ(kindof(gdtype(bound, nil)), con::pstype);
        celltype vs = mkvarsig();
        EXPECT_EQ(varsig_id(gdsig(vs, nil)), varsig_id(vs));
        // A signature component the map does not name becomes an instance.
        celltype x = b.var(U"x", b.ref(b.nat)), y = b.var(U"y", b.ref(b.nat));
        celltype y2 = b.var(U"y", b.ref(b.ints));
        // The map names only `y`. `x` therefore becomes an instance of the source `x`, and `y` is
        // replaced by `y2` itself.
        celltype sig = gdsig(mkmergesig(mkschemasig(list({x})), mkschemasig(list({y}))), list({mkpair(y, y2)}));
        ASSERT_EQ(kindof(sig), con::mergesig);
        celltype ix = conslist_head(schemasig_decs(mergesig_sig1(sig)));
        EXPECT_EQ(deckind(ix), con::instdec);
        EXPECT_EQ(instdec_dec(ix), x);
        EXPECT_EQ(conslist_head(schemasig_decs(mergesig_sig2(sig))), y2);

        // `fixtures[2]` is used for its free type. `f[0]` is its paragraph.
        std::vector<celltype> f = fixtures[2].build(b);
        celltype g = gddef(f[0], FALSE);
        celltype fret = conslist_head(datdef_frets(g)), old = conslist_head(datdef_frets(f[0]));
        EXPECT_NE(fret_dec(fret), fret_dec(old));
        // The renewed given declaration of the free type belongs to the grounded paragraph.
        EXPECT_EQ(gendec_def(fret_dec(fret)), g);
        for (celltype bra : elements(fret_bras(fret))) {
            celltype t = decstype(bra_dec(bra));
            while (kindof(t) != con::giventype) t = kindof(t) == con::pstype ? pstype_type(t) : foot(prodtype_types(t));
            // Constructor types still name the source's given declaration, which is why
            // `freshness` is not checked for free types in `GroundFixtures`.
            EXPECT_EQ(giventype_dec(t), fret_dec(old));
            EXPECT_EQ(vardec_def(bra_dec(bra)), g);
        }
    });
}

TEST(Ground, ProgramText) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        celltype pre = b.rel(b.lt, b.num(0), b.ref(U"x"));
        b.leave(1);
        celltype cond = mkcharaexp(1);
        celltype stmt = mkspecastm(bottom, nil, pre, mktruepred());
        celltype inner = list({mknullastm()});
        celltype ifs = mkifastm(cond, list({stmt}), list({mkpair(cond, inner)}), nil);
        celltype var = mkvaradec(list({builder::name(U"v")}), builder::name(U"T"));
        celltype body = mkprcbody(builder::name(U"P"), list({var}), list({ifs}), nil, bottom);
        // The map sends `x` to `ℤ`, so the precondition `0 < x` inside the nested statement should
        // come out referring to `ℤ`.
        celltype g = gdbody(body, list({mkpair(x, b.ints)}));
        EXPECT_NE(g, body);
        EXPECT_NE(body_name(g), body_name(body));
        EXPECT_TRUE(equalnames(body_name(g), body_name(body)));
        celltype gvar = conslist_head(body_adecs(g));
        EXPECT_NE(conslist_head(varadec_names(gvar)), conslist_head(varadec_names(var)));
        celltype gif = conslist_head(body_astms(g));
        // Program expressions stay as the same cells, while statement lists such as the `elsif`
        // branch are rebuilt.
        EXPECT_EQ(ifastm_aexp(gif), cond);
        celltype pairs = ifastm_elsif(gif);
        EXPECT_EQ(pair_left(conslist_head(pairs)), cond);
        EXPECT_NE(pair_right(conslist_head(pairs)), inner);
        celltype gstmt = conslist_head(ifastm_then(gif));
        EXPECT_NE(specastm_pre(gstmt), pre);
        EXPECT_EQ(refterm_dec(argument(specastm_pre(gstmt), 1)), b.ints);
        // A specification predicate grounds its statement.
        celltype sp = gdpred(mkspecpred(stmt), nil);
        EXPECT_NE(specpred_astm(sp), stmt);
        // `gdastm` given a predicate instead of a statement must end fatally, naming itself.
        EXPECT_NE(fatalline([] { gdastm(mktruepred(), nil); }).find("in gdastm"), std::string::npos);
    });
}

TEST(Ground, TheStatisticsLineAndStrayKinds) {
    // Runs in a child process with its own heap, so the statistics counter and `programname` start
    // fresh. The child's stdout and stderr are captured for checking.
    auto o = testsupport::inchild([] {
        startzheap();
        builder b;
        b.prelude();
        programname = "t";
        b.section(U"T", "/s/t.z");
        gddef(b.thm({}, {}, {}, {b.rel(b.lt, b.num(1), b.num(2))}), FALSE);
        // Any line printed here lands in `o.out`. The empty-output check then fails if `gddef`
        // counted nothing, or if a bare `gdpred` changed the count.
        if (gdspaceused <= 0) printf("nothing counted\n");
        long before = gdspaceused;
        gdpred(b.rel(b.lt, b.num(1), b.num(2)), nil);
        if (gdspaceused != before) printf("counted outside gddef\n");
        tracegd();
    });
    EXPECT_EQ(o.out, "");
    // `rfind` at position 0 tests that stderr starts with the program name and the allocation
    // line.
    EXPECT_EQ(o.err.rfind("t: allocated ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(" bytes in gddef\n"), std::string::npos) << o.err;
    struct {
        void (*run)();
        const char *name;
    } cases[] = {
        {[] { gdterm(mkjokterm(builder::name(U"J")), nil); }, "in gdterm"},
        {[] { gdpred(mkaspred(mkjokpred(builder::name(U"J")), mktruepred()), nil); }, "in gdpred"},
        {[] { gdsch(mkwildsch(), nil); }, "in gdsch"},
        {[] { gddecls(mkconsdecls(mkwilddec(), mknildecls()), nil); }, "in gddecls"},
        {[] { gdtype(mkwildtype(), nil); }, "in gdtype"},
        {[] { gddef(mkgivdef(nil), FALSE); }, "in gddef"},
        {[] { gdzed(mkdefzed(mkgivdef(nil))); }, "in gdzed"},
        {[] { gdgen(mkvardec(builder::name(U"v"), FALSEBOOLE, mktyte(bottom))); }, "in gdgen"},
    };
    // Each stray kind must stop its grounding function with a "bad abstract syntax" line that
    // names that function.
    for (auto &c : cases) {
        std::string line = fatalline(c.run);
        EXPECT_NE(line.find("bad abstract syntax ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
    }
}

// Over every fixture: the grounded paragraph is equal to its source,
// reaches none of the binders it introduces, and leaves the source as it
// was.
class GroundFixtures : public ::testing::TestWithParam<int> {};

// Only theorem, axiomatic and free-type paragraphs are grounded. Other entries of a fixture, and
// those that are not doors, are skipped.
TEST_P(GroundFixtures, GroundedCopiesAreEqualFreshAndLeaveTheSource) {
    inheap([] {
        const fixture &f = fixtures[GetParam()];
        builder b;
        b.prelude();
        for (celltype d : f.build(b)) {
            if (kindof(d) != DOORK) continue;
            unsigned k = kindof(doordefval(d));
            if (k != con::thmdef && k != con::axidef && k != con::datdef) continue;
            snapshot s(d);
            celltype g = gddef(d, FALSE);
            if (k == con::thmdef) {
                EXPECT_TRUE(eqdef(d, g, nil)) << f.name;
            } else if (k == con::axidef) {
                // Pairs each source generic with its renewal, so that `eqsch` treats corresponding
                // parameters as equal. A result other than `bottom` means the two schemas are
                // equal.
                listtype c = zip(axidef_gens(d), axidef_gens(g));
                EXPECT_NE(eqsch(axidef_sch(d), axidef_sch(g), c), bottom) << f.name;
            }
            // A free type's constructors go on naming its given declaration,
            // and through it the source paragraph.
            if (k != con::datdef) {
                // An empty string from `freshness` means no binder introduced by the source is
                // reachable from the grounded copy.
                EXPECT_EQ(freshness(g, introduced(d)), "") << f.name;
            }
            EXPECT_EQ(defenv(g), defenv(d));
            EXPECT_TRUE(s.unchanged()) << f.name;
        }
    });
}

// One instance per fixture, from 0 to 5, named after the fixture.
INSTANTIATE_TEST_SUITE_P(All, GroundFixtures, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return fixtures[i.param].name; });

// Deep and wide data: a conjunction of 10,000 conjuncts nested to the
// left, a chain of 10,000 relations, a text of 20,000 declarations and a
// set display of 100,000 elements are grounded and rebound.
TEST(Ground, DeepConjunctionsAndLongDisplays) {
    inheap([] {
        builder b;
        b.prelude();
        celltype x = b.var(U"x", b.ref(b.nat));
        b.enter({x});
        listbuilder conjuncts;
        for (int i = 0; i < 10000; i++) conjuncts.add(b.rel(b.lt, b.ref(U"x"), b.num(i)));
        // `conjstopred` joins the 10,000 relations `x < i`. The test checks that grounding and
        // rebinding handle the depth of the result.
        celltype big = conjstopred(conjuncts.finish(nil));
        b.leave(1);
        celltype text = builder::text({x}, big);
        celltype g = pair_left(gdsch(text, nil));
        celltype gx = fore(textsch_decls(g), 0);
        std::vector<celltype> cs = elements(predtoconjs(textsch_pred(g)));
        ASSERT_EQ(cs.size(), 10000u);
        EXPECT_EQ(refterm_dec(argument(cs[9999], 0)), gx);
        EXPECT_TRUE(eqsch(g, text, nil) != bottom);
        // Rebinding under the empty map gives back the same cell, not a copy.
        EXPECT_EQ(rbpred(big, nil), big);
        celltype moved = rbpred(big, list({mkpair(x, gx)}));
        EXPECT_EQ(refterm_dec(argument(elements(predtoconjs(moved))[5000], 0)), gx);

        // A chain 0 < 1 < ... < 10000 stays a chain, decided once per
        // conjunction rather than down the spine at every level.
        celltype prev = b.num(0), chain = bottom;
        // Each relation reuses the previous right operand as its left one, so
        // `chainableconjunction` can treat the conjunction as one chain.
        for (int i = 1; i <= 10000; i++) {
            celltype next = b.num(i), r = b.rel(b.lt, prev, next);
            chain = chain == bottom ? r : builder::conj(chain, r);
            prev = next;
        }
        ASSERT_TRUE(chainableconjunction(chain));
        EXPECT_TRUE(chainableconjunction(gdpred(chain, nil)));
        EXPECT_EQ(rbpred(chain, nil), chain);

        // A text of 20,000 declarations whose predicate refers to each: the
        // lookups in the map cost the same however many binders it holds (a
        // search along the list would take minutes here).
        std::vector<celltype> wide;
        listbuilder uses;
        for (int i = 0; i < 20000; i++) {
            std::u32string w = U"v";
            // Builds the names `v0` to `v19999` by appending the decimal digits of `i` as UTF-32
            // characters.
            for (char c : std::to_string(i)) w.push_back(static_cast<char32_t>(c));
            wide.push_back(b.var(w.c_str(), b.ref(b.nat)));
            uses.add(b.rel(b.lt, b.ref(wide.back()), b.num(1)));
        }
        celltype widetext = mktextsch(builder::decls(wide), conjstopred(uses.finish(nil)));
        // The text is made with `mktextsch` here, unlike the `builder::text` cases above, and
        // `localisesch` is applied to it with the builder's document before grounding.
        localisesch(widetext, b.doc);
        celltype gw = pair_left(gdsch(widetext, nil));
        EXPECT_EQ(refterm_dec(argument(elements(predtoconjs(textsch_pred(gw)))[19999], 0)), fore(textsch_decls(gw), 19999));
        celltype rw = pair_left(rbsch(widetext, nil));
        // Under the empty map, `rbsch` turns a reference to a text declaration into a reference to
        // an instance of it. Index 7 is an arbitrary conjunct.
        EXPECT_EQ(deckind(refterm_dec(argument(elements(predtoconjs(textsch_pred(rw)))[7], 0))), con::instdec);

        std::vector<celltype> elems;
        // The 100,000 elements repeat the values 0 to 999. The length check shows that grounding
        // keeps every element of the display, duplicates included.
        for (int i = 0; i < 100000; i++) elems.push_back(b.num(i % 1000));
        celltype set = mksetterm(builder::terms(elems));
        settermtype(set, mkpstype(b.given()));
        celltype gset = gdterm(set, nil);
        EXPECT_EQ(termslength(setterm_terms(gset)), 100000u);
        EXPECT_TRUE(eqterm(set, gset, nil));
        EXPECT_EQ(rbterm(set, nil), set);
    });
}

}  // namespace
