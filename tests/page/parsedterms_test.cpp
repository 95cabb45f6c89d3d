// Terms parsed from Z text, typeset through sputterm in the plain style
// (troff and LaTeX mark-up) and in the troff style with its marks shown:
// one row per kind of the notation; and over checked fixtures, what needs
// the declarations the checker resolves: operator precedence, the built-in
// equality's word that is not selectable.
#include "zparsed.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;

namespace {

TEST(Terms, GoldenTable) {
    inparsed([](builder &b) {
        const golden rows[] = {
            {"f x y", "f x y", "=",
            "{{{f{}}\\^{x{}}}\\^{y{}}}"},
            {"f (g x)", "f (g x)", "=",
            "{{f{}}\\^({{g{}}\\^{x{}}})}"},
            {"(λ x : T ⦁ x) y", "(lambdax : T @ x) y", "(\\lambda x : T @ x) y",
            "{({\\(*l\\,{{}{x}{}\\|:\\|{T{}}{}{}}\\|\\(sp\\h'1u'{x{}}})\\^{y{}}}"},
            {"⟨ a, b, c ⟩", "< a, b, c >", "\\langle a, b, c \\rangle",
            "{{\\(la{}}\\^{}{}{a{}},\\|{b{}},\\|{c{}}\\^\\(ra{}}"},
            {"A × (B × C) × D", "A cross (B cross C) cross D", "A \\cross (B \\cross C) \\cross D",
            "{{}{A{}}\\|\\(mu\\|{}({{}{B{}}\\|\\(mu\\|{}{C{}}{}})\\|\\(mu\\|{}{D{}}{}}"},
            {"ℙ (A × B)", "power(A cross B)", "\\power (A \\cross B)",
            "{\\(PS\\,({{}{A{}}\\|\\(mu\\|{}{B{}}{}})}"},
            {"{x : T | p}", "{x : T | p}", "{ x : T | p }",
            "{{\\,{{}{x}{}\\|:\\|{T{}}{}\\||\\|{{p{}}}}{{}}\\,}}"},
            {"{x : T | p ⦁ x}", "{x : T | p @ x}", "{ x : T | p @ x }",
            "{{\\,{{}{x}{}\\|:\\|{T{}}{}\\||\\|{{p{}}}}\\|\\(sp\\h'1u'{x{}}\\,}}"},
            {"λ x : T ⦁ x", "lambdax : T @ x", "\\lambda x : T @ x",
            "{\\(*l\\,{{}{x}{}\\|:\\|{T{}}{}{}}\\|\\(sp\\h'1u'{x{}}}"},
            {"μ x : T | p ⦁ x", "mux : T | p @ x", "\\mu x : T | p @ x",
            "{\\(*m\\,{{}{x}{}\\|:\\|{T{}}{}\\||\\|{{p{}}}}\\|\\(sp\\h'1u'{x{}}}"},
            {"(μ x : T | p)", "(mux : T | p)", "(\\mu x : T | p)",
            "{(\\(*m\\,{{}{x}{}\\|:\\|{T{}}{}\\||\\|{{p{}}}}{{}})}"},
            {"(let x == 1 ⦁ x)", "let x == 1 @ x", "=",
            "{let\\|{{}{x}{}\\|==\\|{{}1}{}{}}\\|\\(sp\\h'1u'{x{}}}"},
            {"θ S", "thetaS", "\\theta S",
            "{\\(*h\\,{S{}}}"},
            {"s.x", "s.x", "s . x",
            "{{s{}}\\,.\\,{x}}"},
            {"t.1", "t.1", "t . 1",
            "{{t{}}\\,.\\,{1}}"},
            {"if p then a else b", "if p then a else b", "=",
            "{if\\|{{p{}}}\\h'1u'then\\|{a{}}\\h'1u'else\\|{b{}}}"},
            {"⦉ x == 1 ⦊", "<2989>x == 1<298A>", "<2989> x == 1 <298A>",
            "{<2989>\\,{}{x}{}\\|==\\|{{}1}{}\\,<298A>}"},
            {"[x : T | p]", "[x : T | p]", "=",
            "{[{{}{x}{}\\|:\\|{T{}}{}\\||\\|{{p{}}}}]}"},
            {"S [y / x]", "S [y/x]", "S [y / x]",
            "{{S{}}\\h'1u'[{}{y}{}\\,/\\,{x}{}]}"},
            {"¬ S", "not S", "\\lnot S",
            "{\\(no\\|{S{}}}"},
            {"pre S", "pre S", "=",
            "{pre\\^{S{}}}"},
            {"[x : T] ∧ [y : U]", "[x : T] and [y : U]", "[x : T] \\land [y : U]",
            "{{[{{}{x}{}\\|:\\|{T{}}{}{}}]}\\|\\(AN\\|{[{{}{y}{}\\|:\\|{U{}}{}{}}]}}"},
            {"S ⧹ (x, y)", "S <29F9> (x, y)", "=",
            "{{S{}}\\|<29F9>\\|({}{x},\\|{}{y}{})}"},
            {"S ⨟ T", "S <2A1F> T", "=",
            "{{S{}}\\|<2A1F>\\|{T{}}}"},
            {"S ⨡ T", "S <2A21> T", "=",
            "{{S{}}\\|<2A21>\\|{T{}}}"},
            {"{a, b}", "{a, b}", "=",
            "{{{}{a{}},\\|{}{b{}}{}}}"},
            {"{}", "{}", "=",
            "{{{}}}"},
            {"(a, b)", "(a, b)", "=",
            "{({}{a{}},\\|{}{b{}}{})}"},
            {"(∃ x : T ⦁ S)", "existsx : T @ S", "\\exists x : T @ S",
            "{\\(te\\,{{}{x}{}\\|:\\|{T{}}{}{}}\\|\\(sp\\h'1u'{S{}}}"},
            {"\"str\"", "\"str\"", "=",
            "{{}\\(dqstr\\(dq}"},
            // A prefix operator's term in brackets where anything follows
            // it, and as an argument: the reader lets its operand run on.
            {"(ℙ A) × B", "(powerA) cross B", "(\\power A) \\cross B",
            "{{}({\\(PS\\,{A{}}})\\|\\(mu\\|{}{B{}}{}}"},
            {"f (ℙ A)", "f (powerA)", "f (\\power A)",
            "{{f{}}\\^({\\(PS\\,{A{}}})}"},
            {"A × ℙ B", "A cross powerB", "A \\cross \\power B",
            "{{}{A{}}\\|\\(mu\\|{}{\\(PS\\,{B{}}}{}}"},
            // A term that ends with a symbol stands apart from a comma.
            {"{∅ , a + ∅ , b}", "{<2205> , a + <2205> , b}", "=",
            "{{{}{<2205>{}},\\|{}{{}{}{a{}}\\^{+{}}\\^{}{<2205>{}}{}},\\|{}{b{}}{}}}"},
            {"⟨ ∅ , a ⟩", "< <2205> , a >", "\\langle <2205> , a \\rangle",
            "{{\\(la{}}\\^{}{}{<2205>{}},\\|{a{}}\\^\\(ra{}}"},
        };
        for (const golden &g : rows) expectgolden(g, rendered(sputterm, termof(g.text, b)));
        // A hushed term shows an ellipsis and keeps its marks.
        celltype hushed = termof("a, b", b, [](celltype t) {
            setconstermsfore(tupleterm_terms(t), mkhushterm(consterms_fore(tupleterm_terms(t))));
        });
        expectgolden({"(... , b)", "( ... , b)", "=", "{({}{ ... {{}}},\\|{}{b{}}{})}"}, rendered(sputterm, hushed));
    });
}

// The operators' words carry the application's marks, but for the
// built-in equality; brackets follow the declared templates.
TEST(Terms, OperatorsOfCheckedFixtures) {
    inpage([](builder &b) {
        std::vector<celltype> v = b.vars({U"a", U"b", U"c"}, b.ref(b.nat));
        b.enter(v);
        auto sum = [&](celltype x, celltype y) { return b.app(b.plus, x, y); };
        celltype left = sum(sum(b.ref(U"a"), b.ref(U"b")), b.ref(U"c"));
        celltype right = sum(b.ref(U"a"), sum(b.ref(U"b"), b.ref(U"c")));
        celltype eq = b.rel(equalsdec, left, right);
        celltype lt = b.rel(b.lt, b.ref(U"a"), b.ref(U"b"));
        ptdef(b.thm({}, {}, {}, {eq, lt}), b.doc);
        EXPECT_EQ(taken(sputpred(eq, ASCIISTYLE)), "a + b + c = a + (b + c)");
        std::string set = taken(sputpred(eq, SETSTYLE));
        // "=" shows no item of its own, "+" is one.
        EXPECT_EQ(set,
                  "{{}{}{{}{}{{}{}{{}a}\\^{+{}}\\^{}{{}b}{}}\\^{+{}}\\^{}{{}c}{}}\\|={}{}\\|\n"
                  "{}{{}{}{{}a}\\^{+{}}\\^{}({{}{}{{}b}\\^{+{}}\\^{}{{}c}{}}){}}{}}");
        EXPECT_EQ(taken(sputpred(lt, SETSTYLE)), "{{}{}{{}a}\\|{<{}}\\|{}{{}b}{}}");
    });
}

}  // namespace
