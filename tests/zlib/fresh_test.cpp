// Fresh generic instances: what does not change comes back as the same cell,
// every renewed variable has one new counterpart within a freshstart and
// another in the next, rigid parameters stay, and the companions: generify
// and ungenerify, genstoterms.
#include <gtest/gtest.h>

#include "decstest.h"

using namespace decstest;
using namespace zlibtest;

namespace {

celltype renewable() {
    celltype v = mkvartype();
    setvartypefsh(v, TRUEBOOLE);
    return v;
}

TEST(Fresh, UnchangedPartsAreShared) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype X = mkgendec(builder::name(U"X"));
        celltype rigid = mkvartype();   // fsh false: never renewed
        celltype sig = mkschemasig(list({named(U"x", "", A), named(U"y", "", rigid)}));
        celltype t = mkpstype(prod2(mkschematype(sig), mkgentype(X)));
        EXPECT_EQ(pair_left(freshstart(t, nil, nil)), t);
        // Only the changed path is new: the schema type keeps its cell.
        generify(list({X}));
        celltype inst = fresh(t, list({mkpair(X, A)}));
        ASSERT_NE(inst, t);
        cells parts = items(prodtype_types(pstype_type(inst)));
        EXPECT_EQ(parts[0], conslist_head(prodtype_types(pstype_type(t))));
        EXPECT_EQ(parts[1], A);
        // An abbreviation keeps the pairs that do not change.
        celltype alpha = renewable();
        celltype keep = mkpair(X, A), change = mkpair(X, alpha);
        celltype abbr = mkabbrtype(named(U"N", "", mkpstype(A)), list({keep, change}));
        cells pairs = items(abbrtype_env(pair_left(freshstart(abbr, nil, nil))));
        EXPECT_EQ(pairs[0], keep);
        EXPECT_NE(pairs[1], change);
        EXPECT_EQ(pair_left(pairs[1]), X);
    });
}

TEST(Fresh, OneNewVariablePerOldOneAndCall) {
    inheap([] {
        celltype alpha = renewable();
        celltype t = mkpstype(prod2(alpha, alpha));
        celltype u = pair_left(freshstart(t, nil, nil));
        cells parts = items(prodtype_types(pstype_type(u)));
        EXPECT_NE(parts[0], alpha);
        EXPECT_EQ(parts[0], parts[1]);
        EXPECT_EQ(kindof(parts[0]), con::vartype);
        celltype again = conslist_head(prodtype_types(pstype_type(pair_left(freshstart(t, nil, nil)))));
        EXPECT_NE(again, parts[0]);
        EXPECT_NE(vartype_id(again), vartype_id(parts[0]));
        // A constraint and the type share the renewal; the constraints are
        // renewed first.
        celltype zed = mktypezed(bottom, alpha);
        celltype c = mkunifyconstraint(zed, bottom, alpha, bottom, mkpstype(alpha), bottom, bottom);
        celltype r = freshstart(alpha, list({c}), nil);
        celltype fc = conslist_head(pair_right(r));
        EXPECT_NE(fc, c);
        EXPECT_EQ(unifyconstraint_type1(fc), pair_left(r));
        EXPECT_EQ(pstype_type(unifyconstraint_type2(fc)), pair_left(r));
        // Signature variables likewise.
        celltype v = mkvarsig();
        setvarsigfsh(v, TRUEBOOLE);
        celltype m = mkmergesig(v, v);
        celltype fm = pair_left(freshstart(mkschematype(m), nil, nil));
        celltype fs = schematype_sig(fm);
        EXPECT_NE(mergesig_sig1(fs), v);
        EXPECT_EQ(mergesig_sig1(fs), mergesig_sig2(fs));
    });
}

// A signature that nothing in it lets change is remembered as such and
// not walked again; the cases where it could still change must not be.
TEST(Fresh, WhatCannotChangeIsRememberedOnlyWhereNothingCan) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        // Given types: unchanged under the empty environment, replaced
        // under one that maps their declaration, however often asked.
        celltype withgiven = mkschemasig(list({named(U"x", "", A)}));
        for (int i = 0; i < 2; i++) EXPECT_EQ(freshsig(withgiven, nil), withgiven);
        celltype mapped = freshsig(withgiven, list({mkpair(giventype_dec(A), B)}));
        ASSERT_NE(mapped, withgiven);
        EXPECT_EQ(decstype(conslist_head(schemasig_decs(mapped))), B);
        // Nothing but types of types: unchanged under any environment.
        celltype X = mkgendec(builder::name(U"X"));
        generify(list({X}));
        celltype bare = mkschemasig(list({named(U"y", "", schemapower({}))}));
        EXPECT_EQ(freshsig(bare, nil), bare);
        EXPECT_EQ(freshsig(bare, list({mkpair(X, A)})), bare);
        // A variable not renewed now may be bound to one that is, and a
        // component without a type may be given one: neither signature is
        // remembered as unchangeable.
        celltype rigid = mkvartype();
        celltype later = mkschemasig(list({named(U"z", "", rigid)}));
        EXPECT_EQ(freshsig(later, nil), later);
        setvartypetype(rigid, renewable());
        EXPECT_NE(schematype_sig(pair_left(freshstart(mkschematype(later), nil, nil))), later);
        celltype untyped = mkvardec(mklitname(builder::word(U"w"), nil), FALSEBOOLE, bottom);
        celltype open = mkschemasig(list({untyped}));
        EXPECT_EQ(freshsig(open, nil), open);
        celltype tyte = mktyte(bottom);
        settytetype(tyte, renewable());
        setvardectyte(untyped, tyte);
        EXPECT_NE(freshsig(open, nil), open);
    });
}

TEST(Fresh, RigidParametersAndGivenSets) {
    inheap([] {
        celltype A = givenset(U"A"), B = givenset(U"B");
        celltype X = mkgendec(builder::name(U"X"));
        celltype GX = mkgentype(X);
        celltype env = list({mkpair(X, A), mkpair(giventype_dec(B), A)});
        ungenerify(list({X}));
        EXPECT_EQ(gendec_fsh(X), FALSEBOOLE);
        EXPECT_EQ(fresh(GX, env), GX);
        celltype gs = mkgensig(X);
        EXPECT_EQ(freshsig(gs, list({mkpair(X, mkschemasig(nil))})), gs);
        generify(list({X}));
        EXPECT_EQ(gendec_fsh(X), TRUEBOOLE);
        EXPECT_EQ(fresh(GX, env), A);
        // A given set is replaced whenever the environment has it.
        EXPECT_EQ(fresh(B, env), A);
        celltype C = givenset(U"C");
        EXPECT_EQ(fresh(C, env), C);
        celltype sigA = mkschemasig(nil);
        EXPECT_EQ(freshsig(mkgensig(X), list({mkpair(X, sigA)})), sigA);
        // An unbound variable that is not renewable stays.
        celltype rigid = mkvartype();
        EXPECT_EQ(pair_left(freshstart(rigid, nil, nil)), rigid);
    });
    EXPECT_EQ(fatalline([] { generify(list({mkincldec(mktyte(bottom))})); }),
              testsupport::ejected("bad abstract syntax (DOOR onto incldec) in setgendecfsh"));
}

TEST(Fresh, DeclarationsAndConstraints) {
    inheap([] {
        celltype A = givenset(U"A");
        celltype X = mkgendec(builder::name(U"X"));
        generify(list({X}));
        celltype env = list({mkpair(X, A)});
        celltype x = named(U"x", "", mkgentype(X)), y = named(U"y", "", A);
        celltype fx = freshdec2(x, env);
        ASSERT_EQ(kindof(doorval(fx)), con::instdec);
        EXPECT_EQ(instdec_dec(fx), x);
        EXPECT_EQ(instdec_env(fx), env);
        EXPECT_EQ(tyte_type(instdec_tyte(fx)), A);
        EXPECT_EQ(freshdec2(y, env), y);
        listtype ys = list({y});
        EXPECT_EQ(freshdecs2(ys, env), ys);
        EXPECT_EQ(items(freshdecs2(list({y, x}), env))[0], y);
        celltype zed = mktypezed(bottom, A);
        celltype sig = mkschemasig(list({x}));
        celltype theta = mkthetaconstraint(zed, sig);
        celltype ftheta = freshconstraint(theta, env);
        EXPECT_EQ(kindof(ftheta), con::thetaconstraint);
        EXPECT_EQ(constraint_zed(ftheta), zed);
        EXPECT_NE(thetaconstraint_env(ftheta), sig);
        celltype same = mkrefconstraint(zed, mkschemasig(list({y})));
        EXPECT_NE(freshconstraint(same, env), same);   // always new, its signature shared
        EXPECT_EQ(refconstraint_env(freshconstraint(same, env)), refconstraint_env(same));
        celltype compat = mkcompatconstraint(zed, list({sig}));
        EXPECT_EQ(kindof(conslist_head(compatconstraint_sigs(freshconstraint(compat, env)))), con::schemasig);
        celltype tusel = mktuselconstraint(zed);
        EXPECT_EQ(freshconstraint(tusel, env), tusel);
        EXPECT_EQ(length(freshconstraints(list({tusel, theta}), env)), 2u);
    });
    EXPECT_EQ(fatalline([] { freshconstraint(mkjokstrconstraint(bottom, mkschemasig(nil)), nil); }),
              testsupport::ejected("bad abstract syntax (jokstrconstraint) in freshconstraint"));
    EXPECT_EQ(fatalline([] { fresh(mkjoktype(builder::name(U"J")), nil); }),
              testsupport::ejected("bad abstract syntax (joktype) in fresh"));
}

TEST(Genstoterms, UnresolvedReferences) {
    inheap([] {
        celltype X = mkgendec(builder::name(U"X")), Y = mkgendec(mklitname(builder::word(U"Y"), decors("'")));
        celltype ts = genstoterms(list({X, Y}));
        strings names;
        for (celltype t = ts; kindof(t) == con::consterms; t = consterms_rear(t)) {
            celltype r = consterms_fore(t);
            EXPECT_EQ(refterm_dec(r), bottom);
            EXPECT_EQ(term_type(r), bottom);
            EXPECT_EQ(kindof(refterm_terms(r)), con::nilterms);
            EXPECT_NE(refterm_name(r), gendec_name(X));
            names.push_back(spellname(refterm_name(r)));
        }
        EXPECT_EQ(names, (strings{"X", "Y'"}));
        EXPECT_EQ(kindof(genstoterms(nil)), con::nilterms);
    });
}

}  // namespace
