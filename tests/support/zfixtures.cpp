// The six fixtures of checked syntax.
#include "zfixtures.h"

namespace zsupport {

using namespace tarno;

namespace {

// Builds [X] x, y : ℕ | x < y < 10 ⊢ ∃ z : ℕ • x < z ∧ z = y; leave(4) drops X, x, y and z.
std::vector<celltype> theorem(builder &b) {
    b.section(U"G", "/s/g.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
    celltype X = b.generic(U"X");
    std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
    b.enter(xy);
    celltype hyp = b.text(xy, b.chain(b.ref(U"x"), b.lt, b.ref(U"y"), b.lt, b.num(10)));
    celltype z = b.var(U"z", b.ref(b.nat));
    b.enter({z});
    // Each b.ref call makes its own reference cell, bound to the innermost x, y or z.
    celltype body = b.conj(b.rel(b.lt, b.ref(U"x"), b.ref(U"z")), b.rel(equalsdec, b.ref(U"z"), b.ref(U"y")));
    celltype concl = b.exists(b.text({z}, bottom), body);
    b.leave(4);
    return {b.thm({X}, {hyp}, {}, {concl})};
}

// The schema term of a text, typed ℙ of the text's schema type.
celltype schema(celltype sch) {
    celltype t = mkschterm(sch);
    settermtype(t, mkpstype(mkschematype(sch_sig(sch))));
    return t;
}

// Builds S == [a : ℕ; b : ℤ | a < b] and T == [S; c : ℕ | θS = θS]; a and b leave scope before S's
// paragraph, and leave(4) later drops S, la, lb and c.
std::vector<celltype> inclusion(builder &b) {
    b.section(U"I", "/s/i.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
    celltype a = b.var(U"a", b.ref(b.nat)), bb = b.var(U"b", b.ref(b.ints));
    b.enter({a, bb});
    celltype stext = b.text({a, bb}, b.rel(b.lt, b.ref(U"a"), b.ref(U"b")));
    b.leave(2);
    celltype S = b.syn(U"S", schema(stext));
    celltype sdef = b.axdef(b.text({S}, bottom));
    b.enter({S});
    // T's text includes S: its signature holds local copies of S's a and b.
    // The inclusion's type is the included term's, ℙ of S's schema type.
    celltype incl = mkincldec(mktyte(b.ref(S)));
    settytetype(incldec_tyte(incl), term_type(tyte_term(incldec_tyte(incl))));
    // T's local declarations copy a and b with their tytes; the signature set below replaces the
    // computed one, which would hold only c because the inclusion is not named.
    celltype la = mklocaldec(a, vardec_tyte(a)), lb = mklocaldec(bb, vardec_tyte(bb));
    celltype c = b.var(U"c", b.ref(b.nat));
    b.enter({la, lb, c});
    auto theta = [&] {
        celltype t = mkthetaterm(b.ref(S), nil);
        setthetatermdecs(t, list({la, lb}));
        // θS takes the schema type, ℙ removed from the type of its reference to S.
        settermtype(t, pstype_type(term_type(thetaterm_term(t))));
        return t;
    };
    celltype ttext = b.text({incl, c}, b.rel(equalsdec, theta(), theta()));
    setschsig(ttext, mkschemasig(list({la, lb, c})));
    setlocaldecsch(la, ttext);
    setlocaldecsch(lb, ttext);
    b.leave(4);
    celltype T = b.syn(U"T", schema(ttext));
    celltype tdef = b.axdef(b.text({T}, bottom));
    return {sdef, tdef};
}

// Builds the free type F with branches k : F, f : ℙ(𝔸 × F) on ℕ, and ⊕ : ℙ((𝔸 × 𝔸) × F) on ℕ × ℕ
// with precedence 4; the paragraph is pitched but not put into scope.
std::vector<celltype> freetype(builder &b) {
    b.section(U"F", "/s/f.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
    celltype F = b.generic(U"F");
    celltype FT = mkgiventype(F);
    celltype A = b.given();
    auto branch = [&](const char32_t *name, celltype domain, celltype type) {
        celltype t = mktyte(domain);
        settytetype(t, type);
        celltype d = mkvardec(b.name(name), FALSEBOOLE, t);
        setvardecdoc(d, b.doc);
        return d;
    };
    celltype k = branch(U"k", bottom, FT);
    celltype f = branch(U"f", b.ref(b.nat), mkpstype(prod2(A, FT)));
    celltype domain = mkprodterm(builder::terms({b.ref(b.nat), b.ref(b.nat)}));
    settermtype(domain, mkpstype(prod2(A, A)));
    celltype oplus = branch(U" _ \u2295 _ ", domain, mkpstype(prod2(prod2(A, A), FT)));
    celltype plusword = builder::word(U"\u2295");
    celltype temp = list({mkpair(mknatbox(NORMRAND), plusword), mkpair(mknatbox(NORMRAND), bottom)});
    celltype fix = mkfix(FUNCAT, 4, TRUEBOOLE, temp);
    setfixword(fix, builder::word(U" _ \u2295 _ "));
    setvardecfix(oplus, fix);
    celltype bras = list({mkbra(k, bottom), mkbra(f, bottom), mkbra(oplus, fix)});
    celltype def = mkdatdef(list({mkfret(F, bras)}));
    b.leave(1);
    b.pitch(def);
    return {def};
}

std::vector<celltype> generics(builder &b) {
    b.section(U"H", "/s/h.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
    celltype X = b.generic(U"X");
    celltype f = b.var(U"f", b.power(b.ref(X)));
    b.leave(1);
    // X has already left scope, so only f is found by later references; X is the paragraph's
    // generic.
    celltype fdef = b.axdef(b.text({f}, bottom), {X});
    // X ↔ Y, a generic operator of category gencat.
    celltype Y1 = b.generic(U"X"), Y2 = b.generic(U"Y");
    b.leave(2);
    celltype rtyte = mktyte(bottom);
    settytetype(rtyte, mkpstype(mkpstype(prod2(mkgentype(Y1), mkgentype(Y2)))));
    celltype rel = mkvardec(b.name(U" _ \u2194 _ "), FALSEBOOLE, rtyte);
    setvardecgens(rel, list({Y1, Y2}));
    celltype arrow = builder::word(U"\u2194");
    celltype fix = mkfix(GENCAT, 5, FALSEBOOLE,
                         list({mkpair(mknatbox(NORMRAND), arrow), mkpair(mknatbox(NORMRAND), bottom)}));
    setfixword(fix, builder::word(U" _ \u2194 _ "));
    setvardecfix(rel, fix);
    celltype A = b.given();
    // Each call makes a new reference ℕ ↔ ℕ with explicit actuals, instantiated, typed ℙ ℙ(𝔸 × 𝔸),
    // so the two uses below are separate cells.
    auto nn = [&] {
        celltype r = b.ref(rel, mkpstype(mkpstype(prod2(A, A))), builder::terms({b.ref(b.nat), b.ref(b.nat)}));
        setreftermfix(r, fix);
        setrefterminst(r, TRUEBOOLE);
        return r;
    };
    celltype r = b.var(U"r", nn());
    b.enter({r});
    // Both references to f are typed ℙ 𝔸, one with inferred actuals and one with ℕ written and
    // marked instantiated.
    celltype inferred = b.ref(f, mkpstype(A));
    celltype written = b.ref(f, mkpstype(A), builder::terms({b.ref(b.nat)}));
    setrefterminst(written, TRUEBOOLE);
    celltype concl = b.conj(b.rel(equalsdec, inferred, written), b.rel(memdec, b.ref(U"r"), nn()));
    b.leave(1);
    celltype goal = b.thm({}, {b.text({r}, bottom)}, {}, {concl});
    return {fdef, goal};
}

std::vector<celltype> patterns(builder &b) {
    b.section(U"P", "/s/p.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
    // Jokers are built without scope; each jokterm call makes a new term bound to jx.
    auto joker = [&](const char32_t *name) { return mkjokdec(b.name(name)); };
    celltype jx = joker(U"x"), jp = joker(U"p");
    auto jterm = [&] {
        celltype t = mkjokterm(b.name(U"x"));
        setjoktermdec(t, jx);
        return t;
    };
    celltype n = b.var(U"n", b.ref(b.nat));
    b.enter({n});
    celltype all = b.forall(b.text({n}, bottom), b.rel(b.geq, b.ref(U"n"), b.num(0)));
    b.leave(1);
    celltype p = mkjokpred(b.name(U"p"));
    setjokpreddec(p, jp);
    celltype as = mkaspred(p, mkwildpred());
    celltype one = mkonepred(b.rel(equalsdec, jterm(), b.num(1)));
    // The tactic's hypotheses are ∀ n : ℕ • n ≥ 0 and p as a wildcard; its conclusions are x = x
    // and one(x = 1).
    celltype tac = mkpattac(list({mktermjok(jx), mkpredjok(jp)}), nil, mkhyp(nil, list({all, as})),
                            list({b.rel(equalsdec, jterm(), jterm()), one}), mkskiptac());
    return {tac};
}

std::vector<celltype> rule(builder &b) {
    b.section(U"R", "/s/r.z", 0, {finddoc(reinterpret_cast<const zchartype *>(U"prelude"))});
    celltype x = b.var(U"x", b.ref(b.nat));
    b.enter({x});
    // The theorem plus0 is ∀ x : ℕ • x + 0 = x, followed by the goal a : ℕ ⊢ a + 0 = a.
    celltype body = b.rel(equalsdec, b.app(b.plus, b.ref(U"x"), b.num(0)), b.ref(U"x"));
    celltype all = b.forall(b.text({x}, bottom), body);
    b.leave(1);
    celltype r = b.thm({}, {}, {}, {all});
    setthmdefword(r, builder::word(U"plus0"));
    celltype a = b.var(U"a", b.ref(b.nat));
    b.enter({a});
    celltype goal = b.thm({}, {b.text({a}, bottom)}, {},
                          {b.rel(equalsdec, b.app(b.plus, b.ref(U"a"), b.num(0)), b.ref(U"a"))});
    b.leave(1);
    return {r, goal};
}

}  // namespace

// Each entry pairs a name with the function that builds its paragraphs and returns them; every one
// imports the section named prelude and uses the builder's prelude fields, so prelude() must
// already have run on the same builder.
const fixture fixtures[6] = {
    {"theorem", theorem}, {"inclusion", inclusion}, {"freetype", freetype},
    {"generics", generics}, {"patterns", patterns}, {"rule", rule},
};

}  // namespace zsupport
