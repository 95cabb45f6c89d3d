// Matching with jokers: a joker met twice, bound declarations that
// correspond, references with and without generic actuals, the as, wild
// and one forms, the declaration joker of terms, the categories of names,
// renamings, declarations, types and numbers, refused kinds, deep data,
// every placement of alternatives in order and its bound, and goals.
#include <gtest/gtest.h>

#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// A joker's declaration, and occurrences of it in the pattern forms.
celltype joker(const char32_t *name) { return mkgendec(builder::name(name)); }
celltype jterm(celltype d) {
    celltype t = mkjokterm(gendec_name(d));
    setjoktermdec(t, d);
    return t;
}
celltype jpred(celltype d) {
    celltype p = mkjokpred(gendec_name(d));
    setjokpreddec(p, d);
    return p;
}

// The nodes an environment binds, newest first, and its jokers.
std::vector<celltype> nodes(listtype env) {
    std::vector<celltype> out;
    for (celltype p : elements(env)) out.push_back(zedcell(pair_right(p)));
    return out;
}
std::vector<celltype> jokers(listtype env) {
    std::vector<celltype> out;
    for (celltype p : elements(env)) out.push_back(pair_left(p));
    return out;
}

// A section with a : ℕ and b : ℕ in scope.
struct world {
    builder b;
    celltype a = 0, c = 0;
    world() {
        b.prelude();
        b.section(U"S");
        a = b.var(U"a", b.ref(b.nat));
        c = b.var(U"b", b.ref(b.nat));
        b.enter({a, c});
    }
    celltype a1() { return b.app(b.plus, b.ref(a), b.num(1)); }
    celltype onea() { return b.app(b.plus, b.num(1), b.ref(a)); }
    celltype eq(celltype x, celltype y) { return b.rel(equalsdec, x, y); }
    // ∀ name : ℕ • name ≥ 0, built anew.
    celltype allgeq(const char32_t *name) {
        celltype n = b.var(name, b.ref(b.nat));
        b.enter({n});
        celltype p = builder::forall(builder::text({n}, bottom), b.rel(b.geq, b.ref(n), b.num(0)));
        b.leave(1);
        return p;
    }
};

// x = x: one pair for x, bound to the first operand, whose type the joker
// takes; a + 1 = 1 + a does not match.  ∀ n : ℕ • n ≥ 0 matches a copy
// made separately (its bound declaration corresponds) and not ∀ m.
TEST(Match, AJokerTwiceAndBoundDeclarations) {
    inheap([] {
        world w;
        celltype X = joker(U"x");
        celltype x1 = jterm(X), x2 = jterm(X);
        celltype pat = w.eq(x1, x2);
        celltype same = w.eq(w.a1(), w.a1());
        listtype env = mtpred(pat, same, list({X}), nil, nil);
        ASSERT_NE(env, bottom);
        EXPECT_EQ(jokers(env), (std::vector<celltype>{X}));
        EXPECT_EQ(nodes(env), (std::vector<celltype>{argument(same, 0)}));
        EXPECT_EQ(kindof(pair_right(conslist_head(env))), con::termzed);
        EXPECT_EQ(zed_def(pair_right(conslist_head(env))), bottom);
        EXPECT_EQ(term_type(x1), term_type(argument(same, 0)));
        EXPECT_EQ(mtpred(pat, w.eq(w.a1(), w.onea()), list({X}), nil, nil), bottom);
        // The environment given is extended, not replaced.
        celltype Y = joker(U"y");
        listtype before = list({mkpair(Y, mkpredzed(bottom, same))});
        EXPECT_EQ(jokers(mtpred(pat, same, list({X, Y}), before, nil)), (std::vector<celltype>{X, Y}));

        celltype all = w.allgeq(U"n");
        EXPECT_EQ(mtpred(all, w.allgeq(U"n"), nil, nil, nil), nil);
        EXPECT_EQ(mtpred(all, w.allgeq(U"m"), nil, nil, nil), bottom);
        // Without the binder, its scope's references name other declarations.
        EXPECT_EQ(mtpred(qntpred_pred(all), qntpred_pred(w.allgeq(U"n")), nil, nil, nil), bottom);
    });
}

// A reference without actuals matches one with them, not the reverse; a
// joker outside the jokers of the match matches nothing; a wild form
// anything, adding nothing; a one form only its very cell; a term joker's
// type stays set when the match fails after it bound.
TEST(Match, ReferencesAndPatternForms) {
    inheap([] {
        world w;
        celltype plain = w.b.ref(w.a);
        celltype actual = w.b.ref(w.a, 0, builder::terms({w.b.ref(w.b.nat)}));
        EXPECT_EQ(mtterm(plain, actual, nil, nil, nil), nil);
        EXPECT_EQ(mtterm(actual, plain, nil, nil, nil), bottom);
        EXPECT_EQ(mtterm(plain, w.b.ref(w.c), nil, nil, nil), bottom);

        celltype X = joker(U"x");
        EXPECT_EQ(mtterm(jterm(X), plain, nil, nil, nil), bottom);
        EXPECT_EQ(mtterm(jterm(X), plain, list({joker(U"x")}), nil, nil), bottom);
        EXPECT_NE(mtterm(jterm(X), plain, list({X}), nil, nil), bottom);

        celltype subject = w.a1();
        EXPECT_EQ(mtterm(mkwildterm(), subject, nil, nil, nil), nil);
        EXPECT_EQ(mtterm(mkoneterm(subject), subject, nil, nil, nil), nil);
        EXPECT_EQ(mtterm(mkoneterm(subject), w.a1(), nil, nil, nil), bottom);
        // A wild schema text, without a signature, opens a scope of no pairs.
        EXPECT_EQ(mtpred(builder::forall(mkwildsch(), mkwildpred()), w.allgeq(U"n"), nil, nil, nil), nil);

        celltype x = jterm(X);
        EXPECT_EQ(mtpred(w.b.rel(w.b.lt, x, w.b.num(5)), w.b.rel(w.b.lt, w.b.ref(w.a), w.b.num(6)), list({X}), nil, nil),
                  bottom);
        EXPECT_EQ(term_type(x), decstype(w.a));
    });
}

// An as-predicate binds its joker after its pattern half: the half's
// bindings stand behind the joker's pair.  A declaration joker of terms
// binds a reference's declaration and then matches only references to it.
TEST(Match, AsFormsAndDeclarationJokers) {
    inheap([] {
        world w;
        celltype P = joker(U"p"), X = joker(U"x"), Y = joker(U"y");
        celltype subject = w.eq(w.a1(), w.onea());
        listtype env = mtpred(mkaspred(jpred(P), w.eq(jterm(X), jterm(Y))), subject, list({P, X, Y}), nil, nil);
        EXPECT_EQ(jokers(env), (std::vector<celltype>{P, Y, X}));
        EXPECT_EQ(nodes(env)[0], subject);

        celltype D = joker(U"d");
        auto dj = [&] {
            celltype t = mkdecjokterm(gendec_name(D));
            setdecjoktermdec(t, D);
            return t;
        };
        celltype d1 = dj();
        listtype bound = mtterm(d1, w.b.ref(w.a), list({D}), nil, nil);
        ASSERT_NE(bound, bottom);
        EXPECT_EQ(kindof(pair_right(conslist_head(bound))), con::deczed);
        EXPECT_EQ(nodes(bound), (std::vector<celltype>{w.a}));
        EXPECT_EQ(term_type(d1), decstype(w.a));
        celltype pat = w.eq(dj(), dj());
        EXPECT_NE(mtpred(pat, w.eq(w.b.ref(w.a), w.b.ref(w.a)), list({D}), nil, nil), bottom);
        EXPECT_EQ(mtpred(pat, w.eq(w.b.ref(w.a), w.b.ref(w.c)), list({D}), nil, nil), bottom);
        EXPECT_EQ(mtterm(dj(), w.b.num(1), list({D}), nil, nil), bottom);
    });
}

// Names, renamings, declarations, types, strings and numbers: a joker in a
// list stands for the rest of it; a renaming's joker name binds; a bound
// type joker matches only the same type again.
TEST(Match, TheOtherCategories) {
    inheap([] {
        world w;
        auto names = [](std::vector<celltype> ns, celltype end) {
            for (auto n = ns.rbegin(); n != ns.rend(); ++n) end = mkconsnames(*n, end);
            return end;
        };
        celltype N = joker(U"ns");
        celltype rest = mkjoknames(gendec_name(N));
        setjoknamesdec(rest, N);
        celltype subject = names({builder::name(U"x"), builder::name(U"y")}, mknilnames());
        listtype env = mtnames(names({builder::name(U"x")}, rest), subject, list({N}), nil);
        EXPECT_EQ(nodes(env), (std::vector<celltype>{consnames_rear(subject)}));
        EXPECT_EQ(mtnames(names({builder::name(U"y")}, rest), subject, list({N}), nil), bottom);
        EXPECT_EQ(mtnames(names({mkrefname(builder::word(U"x"), nil)}, rest), subject, list({N}), nil), bottom);

        celltype R = joker(U"r");
        celltype jn = mkjokname(gendec_name(R));
        setjoknamedec(jn, R);
        celltype z = builder::name(U"z");
        listtype renamed = mtrenms(mkconsrenms(mkrenm(w.a, jn), mknilrenms()), mkconsrenms(mkrenm(w.a, z), mknilrenms()),
                                   list({R}), nil);
        EXPECT_EQ(nodes(renamed), (std::vector<celltype>{z}));

        // x : ℕ against declarations made apart: the name and type term
        // count, and the synonym flag.
        auto decl = [&](const char32_t *n) { return builder::decls({w.b.var(n, w.b.ref(w.b.nat))}); };
        EXPECT_EQ(mtdecls(decl(U"x"), decl(U"x"), nil, nil, nil), nil);
        EXPECT_EQ(mtdecls(decl(U"x"), decl(U"y"), nil, nil, nil), bottom);
        EXPECT_EQ(mtdec(w.b.syn(U"x", w.b.num(1)), w.b.var(U"x", w.b.num(1)), nil, nil, nil), bottom);
        celltype J = joker(U"j");
        celltype jd = mkjokdec(gendec_name(J));
        setjokdecdec(jd, J);
        celltype whole = decl(U"x");
        EXPECT_EQ(nodes(mtdecls(mkconsdecls(jd, mknildecls()), whole, list({J}), nil, nil)),
                  (std::vector<celltype>{consdecls_fore(whole)}));

        celltype T = joker(U"t");
        auto jt = [&] {
            celltype t = mkjoktype(gendec_name(T));
            setjoktypedec(t, T);
            return t;
        };
        celltype A = w.b.given(), PA = mkpstype(w.b.given());
        celltype var = mkvartype();
        setvartypetype(var, mkpstype(w.b.given()));
        listtype typed = mttype(mkpstype(jt()), var, list({T}), nil);
        ASSERT_NE(typed, bottom);
        EXPECT_EQ(kindof(pair_right(conslist_head(typed))), con::typezed);
        EXPECT_EQ(kindof(nodes(typed)[0]), con::giventype);
        celltype pair = prod2(jt(), jt());
        EXPECT_NE(mttype(pair, prod2(A, A), list({T}), nil), bottom);
        EXPECT_EQ(mttype(pair, prod2(A, PA), list({T}), nil), bottom);
        EXPECT_EQ(mttype(pair, mkprodtype(list({A, A, A})), list({T}), nil), bottom);
        EXPECT_EQ(mttype(mkwildtype(), PA, nil, nil), nil);

        celltype K = joker(U"k");
        celltype jk = mkjoknumb(gendec_name(K));
        setjoknumbdec(jk, K);
        EXPECT_EQ(mtterm(w.b.num(1), w.b.num(1), nil, nil, nil), nil);
        EXPECT_EQ(mtterm(w.b.num(1), w.b.num(2), nil, nil, nil), bottom);
        EXPECT_EQ(kindof(pair_right(conslist_head(mtterm(mknumbterm(jk), w.b.num(2), list({K}), nil, nil)))),
                  con::numbzed);
        celltype s1 = mkwsymstr(mkwsym(Z(U"text"))), s2 = mkwsymstr(mkwsym(Z(U"text")));
        EXPECT_EQ(mtterm(mkstrterm(s1), mkstrterm(s2), nil, nil, nil), nil);
    });
}

// A pattern form against the same form: refused where the matcher of its
// category names no rule for it, no match for schema texts and lists.
TEST(Match, RefusedKinds) {
    EXPECT_NE(fatalline([] { mtterm(mkwildterm(), mkwildterm(), nil, nil, nil); }).find("in mtterm"), std::string::npos);
    EXPECT_NE(fatalline([] { mtpred(mkspecpred(bottom), mkspecpred(bottom), nil, nil, nil); }).find("in mtpred"),
              std::string::npos);
    EXPECT_NE(fatalline([] { mtdec(mkgendec(builder::name(U"X")), mkgendec(builder::name(U"X")), nil, nil, nil); })
                  .find("in mtdec"),
              std::string::npos);
    EXPECT_NE(fatalline([] { mttype(mkvartype(), mkvartype(), nil, nil); }).find("in mttype"), std::string::npos);
    EXPECT_NE(fatalline([] { mtterm(mktruepred(), mktruepred(), nil, nil, nil); }).find("in mtterm"), std::string::npos);
    inheap([] {
        world w;
        EXPECT_EQ(mtsch(mkwildsch(), mkwildsch(), nil, nil, nil), bottom);
        EXPECT_EQ(mtterms(mkwildterms(), mkwildterms(), nil, nil, nil), bottom);
        EXPECT_EQ(mtterm(w.b.num(1), mkwildterm(), nil, nil, nil), bottom);
    });
}

// Deep data: a set display of 20,000 elements and a conjunction nested to
// the left 20,000 deep match copies made apart.
TEST(Match, DeepData) {
    inheap([] {
        world w;
        auto display = [&] {
            std::vector<celltype> ts;
            for (int i = 0; i < 20000; i++) ts.push_back(w.b.num(i));
            return mksetterm(builder::terms(ts));
        };
        EXPECT_EQ(mtterm(display(), display(), nil, nil, nil), nil);
        auto conj = [&] {
            celltype p = w.b.rel(w.b.lt, w.b.ref(w.a), w.b.num(0));
            for (int i = 1; i < 20000; i++) p = builder::conj(p, w.b.rel(w.b.lt, w.b.ref(w.a), w.b.num(i)));
            return p;
        };
        EXPECT_EQ(mtpred(conj(), conj(), nil, nil, nil), nil);
    });
}

// Two patterns that each match any of three items: the six placements in
// order; two patterns that only one item matches: none.
TEST(Match, EveryPlacementInOrder) {
    inheap([] {
        world w;
        celltype P1 = joker(U"p"), P2 = joker(U"q");
        celltype s1 = mktruepred(), s2 = mkfalsepred(), s3 = w.eq(w.a1(), w.a1());
        listtype envs = mtpreds(list({jpred(P1), jpred(P2)}), list({s1, s2, s3}), list({P1, P2}), list({nil}), nil);
        std::vector<std::vector<celltype>> got;
        for (celltype e : elements(envs)) got.push_back(nodes(e));   // (p2's item, p1's item)
        EXPECT_EQ(got, (std::vector<std::vector<celltype>>{{s3, s1}, {s3, s2}, {s2, s1}, {s2, s3}, {s1, s2}, {s1, s3}}));

        celltype X = joker(U"x"), Y = joker(U"y");
        listtype none = mtpreds(list({w.eq(jterm(X), jterm(X)), w.eq(jterm(Y), jterm(Y))}), list({s3, s1}),
                                list({X, Y}), list({nil}), nil);
        EXPECT_EQ(none, nil);
    });
}

TEST(Match, ThePlacementBound) {
    std::string line = fatalline([] {
        std::vector<celltype> items;
        for (int i = 0; i < 317; i++) items.push_back(mktruepred());
        mtpreds(list({mkwildpred(), mkwildpred()}), list(items), nil, list({nil}), nil);
    });
    EXPECT_NE(line.find("mtpreds: more than 100000 ways to place 2 patterns among 317 predicates"), std::string::npos)
        << line;
}

// Goals: a pattern with nothing gives the one empty environment; the
// hypothesis schema texts are placed first, then their predicates and the
// consequents, whose references to the pattern's hypothesis components
// correspond to the theorem's; too few schema texts give bottom, and
// consequents that cannot be placed an empty list.
TEST(Match, Goals) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> rule = fixtures[5].build(b);
        celltype goal = rule[1];   // [a : ℕ] ⊢ a + 0 = a
        celltype empty = mkpattac(nil, nil, mkhyp(nil, nil), nil, mkskiptac());
        EXPECT_EQ(elements(mtgoal(empty, goal)), (std::vector<celltype>{nil}));

        celltype H = joker(U"h"), X = joker(U"x"), Y = joker(U"y");
        celltype jh = mkjoksch(gendec_name(H));
        setjokschdec(jh, H);
        celltype tac = mkpattac(list({mkschjok(H), mktermjok(X), mktermjok(Y)}), nil, mkhyp(list({jh}), nil),
                                list({b.rel(equalsdec, jterm(X), jterm(Y))}), mkskiptac());
        listtype envs = mtgoal(tac, goal);
        ASSERT_EQ(length(envs), 1u);
        celltype concl = conslist_head(thmdef_preds(goal));
        celltype hypsch = conslist_head(hyp_schs(thmdef_hyp(goal)));
        EXPECT_EQ(jokers(conslist_head(envs)), (std::vector<celltype>{Y, X, H}));
        EXPECT_EQ(nodes(conslist_head(envs)), (std::vector<celltype>{argument(concl, 1), argument(concl, 0), hypsch}));
        EXPECT_EQ(sch_sig(jh), sch_sig(hypsch));

        // [a : ℕ] ⊢ a + 0 = a written apart matches through the hypotheses.
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype text = builder::text({a}, bottom);
        celltype body = b.rel(equalsdec, b.app(b.plus, b.ref(a), b.num(0)), b.ref(a));
        b.leave(1);
        celltype same = mkpattac(nil, nil, mkhyp(list({text}), nil), list({body}), mkskiptac());
        EXPECT_EQ(elements(mtgoal(same, goal)), (std::vector<celltype>{nil}));

        celltype two = mkpattac(nil, nil, mkhyp(list({mkwildsch(), mkwildsch()}), nil), nil, mkskiptac());
        EXPECT_EQ(mtgoal(two, goal), bottom);
        celltype wrong = mkpattac(nil, nil, mkhyp(nil, nil), list({mkfalsepred()}), mkskiptac());
        EXPECT_EQ(mtgoal(wrong, goal), nil);
    });
}

}  // namespace
