// Free and other declarations: the order of the result, equality never
// reported, binders and generic parameters bound, a chain's shared operand
// met once, θ terms and schema predicates in the other walk, and deep data.
#include <gtest/gtest.h>

#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

// The names of the declarations of the list, in order, comma-separated.
std::string names(listtype decs) {
    std::string out;
    for (listtype l = decs; l != nil; l = conslist_tail(l)) {
        celltype w, d;
        namespelling(decname(conslist_head(l)), &w, &d);
        out += (out.empty() ? "" : ",") + spelling(w);
    }
    return out;
}

// The last operand of a chain's second relation.
celltype argument3(celltype chain) {
    return consterms_fore(consterms_rear(tupleterm_terms(relpred_term(logpred_pred2(chain)))));
}

TEST(FreeVars, OrderBindersAndEquality) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        std::vector<celltype> xy = b.vars({U"x", U"y"}, b.ref(b.nat));
        b.enter(xy);
        celltype eq = b.rel(equalsdec, b.ref(U"x"), b.ref(U"y"));
        EXPECT_EQ(names(fvpred(eq, nil, nil)), "y,x");
        celltype x2 = b.var(U"x", b.ref(b.nat));
        b.enter({x2});
        celltype body = b.rel(equalsdec, b.ref(U"x"), b.ref(U"y"));
        b.leave(1);
        celltype all = builder::forall(builder::text({x2}, bottom), body);
        EXPECT_EQ(names(fvpred(all, nil, nil)), "y,\u2115");
        // x + y: the argument (x, y) before the function +; a repeated
        // reference is collected once; the bound list and an earlier
        // accumulator are honoured.
        celltype sum = b.app(b.plus, b.ref(U"x"), b.app(b.plus, b.ref(U"y"), b.ref(U"x")));
        EXPECT_EQ(names(fvterm(sum, nil, nil)), " _ + _ ,y,x");
        EXPECT_EQ(names(fvterm(sum, list({xy[1]}), nil)), " _ + _ ,x");
        EXPECT_EQ(names(fvterm(sum, nil, list({b.plus}))), "y,x, _ + _ ");
        // A chain a < b < c: a, b, < and c, b met once.
        celltype chain = b.chain(b.ref(U"x"), b.lt, b.ref(U"y"), b.lt, b.num(3));
        EXPECT_EQ(names(fvpred(chain, nil, nil)), " _ < _ ,y,x");
        celltype z = b.var(U"z", b.ref(b.nat));
        b.enter({z});
        celltype chain3 = b.conj(chain, b.rel(b.lt, argument3(chain), b.ref(U"z")));
        b.leave(1);
        EXPECT_EQ(names(fvpred(chain3, nil, nil)), "z, _ < _ ,y,x");
        // The other walk reports the declarations of no paragraph (x and y
        // here), not + of the prelude's paragraph.
        EXPECT_EQ(names(odterm(sum, nil, nil)), "y,x");
        b.leave(2);
    });
}

TEST(FreeVars, GenericParametersAndSchemaTexts) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        // [X] f : ℙ X: the declaration's own parameter is not free.
        celltype X = b.generic(U"X");
        celltype f = b.var(U"f", builder::power(b.ref(X)));
        setvardecgens(f, list({X}));
        EXPECT_EQ(names(fvdec(f, nil, nil)), "");
        b.leave(1);
        // [a : ℕ | a < 1]: ℕ from the declaration, then < (a is bound).
        celltype a = b.var(U"a", b.ref(b.nat));
        b.enter({a});
        celltype text = builder::text({a}, b.rel(b.lt, b.ref(U"a"), b.num(1)));
        b.leave(1);
        EXPECT_EQ(names(fvsch(text, nil, nil)), " _ < _ ,\u2115");
        // {a : ℕ | a < 1 • a}: the body is bound by the text as well.
        b.enter({a});
        celltype comp = mkcompterm(text, b.ref(U"a"));
        b.leave(1);
        EXPECT_EQ(names(fvterm(comp, nil, nil)), " _ < _ ,\u2115");
        EXPECT_EQ(names(odterm(comp, nil, nil)), "");
    });
}

TEST(FreeVars, OtherDeclarationsOfThetaAndLocals) {
    inheap([] {
        builder b;
        b.prelude();
        std::vector<celltype> ps = fixtures[1].build(b);   // S, and T == [S; c : ℕ | θS = θS]
        celltype ttext = schterm_sch(tyte_term(dectyte(consdecls_fore(textsch_decls(axidef_sch(ps[1]))))));
        celltype eq = textsch_pred(ttext);
        celltype theta = consterms_fore(tupleterm_terms(relpred_term(eq)));
        // The θ term lists its components (local declarations of T's text);
        // the schema reference inside it is not looked at.
        EXPECT_EQ(names(odterm(theta, nil, nil)), "b,a");
        EXPECT_EQ(names(fvterm(theta, nil, nil)), "S");
        // Met twice, inserted once; bound ones left out.
        EXPECT_EQ(names(odterm(relpred_term(eq), nil, nil)), "b,a");
        EXPECT_EQ(names(odterm(theta, list({conslist_head(thetaterm_decs(theta))}), nil)), "b");
        // A θ term whose components were never set counts as binding none.
        celltype unset = mkthetaterm(thetaterm_term(theta), nil);
        EXPECT_EQ(names(odterm(unset, nil, nil)), "");
    });
}

TEST(FreeVars, DeepConjunctionsAndLongChains) {
    inheap([] {
        builder b;
        b.prelude();
        b.section(U"G");
        // A chain 0 < x1 < x2 < ... of 10,000 relations, left-nested.
        const int n = 10000;
        std::vector<celltype> xs;
        celltype prev = b.num(0), chain = bottom;
        for (int i = 0; i < n; i++) {
            celltype x = b.var(U"v", b.ref(b.nat));
            celltype r = b.ref(x);
            celltype rel = b.rel(b.lt, prev, r);
            chain = chain == bottom ? rel : builder::conj(chain, rel);
            prev = r;
            xs.push_back(x);
        }
        EXPECT_TRUE(chainableconjunction(chain));
        listtype fv = fvpred(chain, nil, nil);
        EXPECT_EQ(length(fv), static_cast<nattype>(n + 1));
        EXPECT_EQ(conslist_head(fv), xs.back());
        EXPECT_EQ(foot(fv), xs.front());
    });
}

TEST(FreeVars, StrayKindsAreFatal) {
    EXPECT_EQ(fatalline([] { fvterm(mkwildterm(), nil, nil); }), testsupport::ejected("bad abstract syntax (wildterm) in fvterm"));
    EXPECT_EQ(fatalline([] { odterm(mkwildterm(), nil, nil); }), testsupport::ejected("bad abstract syntax (wildterm) in odterm"));
    EXPECT_EQ(fatalline([] { fvpred(mkwildpred(), nil, nil); }), testsupport::ejected("bad abstract syntax (wildpred) in fvpred"));
    EXPECT_EQ(fatalline([] { fvsch(mkwildsch(), nil, nil); }), testsupport::ejected("bad abstract syntax (wildsch) in fvsch"));
}

}  // namespace
