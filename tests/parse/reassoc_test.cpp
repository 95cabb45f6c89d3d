// Re-association of operator applications delivered nested along their
// first operands: precedence, associativity, prefix and postfix templates,
// brackets, sequence operands and parentheses; the internal faults of word
// classes a function application cannot have; and chains long enough that a
// walk with a frame per operator would exhaust the stack.
#include <gtest/gtest.h>

#include "fatal.h"
#include "parsetest.h"

using namespace tarno;
using namespace parsetest;

namespace {

// Each row gives the form as the grammar delivers it, nested along first operands, and the tree
// tfterm rebuilds; for "a + b * c" the input is (* (+ a b) c), and since * at 4 binds tighter than
// + at 3, b moves under the *, giving (+ a (* b c)).
TEST(Reassociation, PrecedenceAssociativityAndBrackets) {
    inparseheap([] {
        celltype plus = infix(U"_ + _", 3), times = infix(U"_ * _", 4);
        // The rows show that pow, made with FALSEBOOLE, groups to the right: (^ (^ a b) c) becomes
        // (^ a (^ b c)), while minus, made without it, stays (- (- a b) c).
        celltype minus = infix(U"_ - _", 3), pow = infix(U"_ ^ _", 6, FALSEBOOLE);
        // At 5 the prefix minus binds tighter than * but looser than ^, so "− a * b" keeps (− a)
        // as the operand of *, while "− a ^ b" puts the whole power under the minus; the postfix !
        // at 7 takes only the operand just before it.
        celltype neg = infix(U"\u2212 _", 5, FALSEBOOLE), fact = infix(U"_ !", 7);
        // The rows show F's operand reaching over every operator to its right, ∪ and + included,
        // so F binds more loosely than all the other templates here.
        celltype low = infix(U"F _", static_cast<nattype>(-200), FALSEBOOLE);
        celltype cup = infix(U"_ \u222a _", 4);
        // The bracket template at 9 takes only b, as ! does; the sequence template has no
        // underscore operands, and its operand is the L list of items.
        celltype img = infix(U"_ \u2987 _ \u2988", 9), seq = infix(U"\u27e8 ,, \u27e9", 9);
        // At 1, the last operand of the conditional extends over c + d, because + at 3 binds
        // tighter.
        celltype cond = infix(U"if _ then _ else _", 1);
        celltype a = V(U"a"), b = V(U"b"), c = V(U"c"), d = V(U"d");
        struct {
            const char *what;
            celltype frm;
            const char *want;
        } rows[] = {
            {"a + b * c", A(times, {A(plus, {a, b}), c}), "(+ a (* b c))"},
            {"a * b + c", A(plus, {A(times, {a, b}), c}), "(+ (* a b) c)"},
            {"a - b - c, left", A(minus, {A(minus, {a, b}), c}), "(- (- a b) c)"},
            {"a ^ b ^ c, right", A(pow, {A(pow, {a, b}), c}), "(^ a (^ b c))"},
            {"a + b * c * d", A(times, {A(times, {A(plus, {a, b}), c}), d}), "(+ a (* (* b c) d))"},
            {"a ^ b ^ c ^ d", A(pow, {A(pow, {A(pow, {a, b}), c}), d}), "(^ a (^ b (^ c d)))"},
            {"a * b ^ c + d", A(plus, {A(pow, {A(times, {a, b}), c}), d}), "(+ (* a (^ b c)) d)"},
            {"\u2212 a * b", A(times, {A(neg, {a}), b}), "(* (\u2212 a) b)"},
            {"\u2212 a ^ b", A(pow, {A(neg, {a}), b}), "(\u2212 (^ a b))"},
            {"F a \u222a b", A(cup, {A(low, {a}), b}), "(F (\u222a a b))"},
            {"F a * b + c", A(plus, {A(times, {A(low, {a}), b}), c}), "(F (+ (* a b) c))"},
            {"a + b !", A(fact, {A(plus, {a, b})}), "(+ a (! b))"},
            {"a ^ b !", A(fact, {A(pow, {a, b})}), "(^ a (! b))"},
            {"a + b \u2987 c \u2988", A(img, {A(plus, {a, b}), c}), "(+ a (\u2987\u2988 b c))"},
            {"if a then b else c + d", A(plus, {A(cond, {a, b, c}), d}), "(ifthenelse a b (+ c d))"},
            {"\u27e8 a + b, c \u27e9 * d", A(times, {A(seq, {L({A(plus, {a, b}), P(c)})}), d}),
             "(* (\u27e8\u27e9 <(+ a b) [c]>) d)"},
            {"(a + b) * c", A(times, {P(A(plus, {a, b})), c}), "(* [(+ a b)] c)"},
            {"a * (b + c)", A(times, {a, P(A(plus, {b, c}))}), "(* a (+ b c))"},
            {"a * ((b))", A(times, {a, P(P(b))}), "(* a b)"},
            {"f (a + b * c)", mkfappfrm(V(U"f"), P(A(times, {A(plus, {a, b}), c}))), "{function application expression}"},
        };
        // In showfrm's text an application reads as (operator operands…), and a parenthesized
        // first operand keeps its brackets as [..]; a parenthesized last operand appears without
        // them, and nested parentheses collapse to one level.
        for (auto &r : rows) EXPECT_EQ(showfrm(tfterm(r.frm)), r.want) << r.what;
        // Inside a function application's argument.
        celltype app = tfterm(mkfappfrm(V(U"f"), P(A(times, {A(plus, {a, b}), c}))));
        // The argument of a function application is re-associated as well, and it keeps its
        // bracket.
        EXPECT_EQ(showfrm(fappfrm_frm2(app)), "[(+ a (* b c))]");
        // No report may have been made by any of the rows.
        EXPECT_EQ(reports(), "");
    });
}

// The operator ⊖ is built by fixof but never installed with infix, so no template in force decides
// how it groups.
TEST(Reassociation, AnOperatorWithoutATemplateIsLeftAsItIs) {
    inparseheap([] {
        celltype plus = infix(U"_ + _", 3);
        celltype unknown = fixof(U"_ \u2296 _", FUNCAT, 9, TRUEBOOLE);
        celltype a = V(U"a"), b = V(U"b"), c = V(U"c");
        celltype top = A(unknown, {A(plus, {a, b}), c});
        // The call returns the very same cell, not a rebuilt copy.
        EXPECT_EQ(tfterm(top), top);
        celltype inner = A(plus, {A(unknown, {a, b}), c});
        // The uninstalled application stays whole as the first operand of +.
        EXPECT_EQ(showfrm(tfterm(inner)), "(+ (\u2296 a b) c)");
        EXPECT_EQ(reports(), "");
    });
}

// Starts a parse heap and runs fn through ejectinchild, then returns the err text of the outcome;
// the test below looks for the fault message there.
std::string faultof(const std::function<void()> &fn) {
    auto o = testsupport::ejectinchild([&] {
        startparseheap();
        fn();
    });
    return o.err;
}

// A relation template is a fault in either place: "fix1" is reported when it is the inner template
// in the first operand, and "fix2" when it is the outer one.
TEST(Reassociation, RelationWordClassesInAnApplicationAreFaults) {
    auto fault = [](bool relationabove) {
        return faultof([relationabove] {
            celltype plus = infix(U"_ + _", 3), rel = infix(U"_ \u227a _", 5, TRUEBOOLE, RELCAT);
            celltype a = V(U"a"), b = V(U"b"), c = V(U"c");
            tfterm(relationabove ? A(rel, {A(plus, {a, b}), c}) : A(plus, {A(rel, {a, b}), c}));
        });
    };
    EXPECT_NE(fault(false).find("Bad tok in tfterm from fix1"), std::string::npos) << fault(false);
    EXPECT_NE(fault(true).find("Bad tok in tfterm from fix2"), std::string::npos) << fault(true);
}

// Checks for bottom before calling kindof, so the walks below stop cleanly at a leaf or an empty
// operand.
bool isapp(celltype frm) { return frm != bottom && kindof(frm) == con::appfrm; }

// A chain of n operators as the grammar delivers it, the operator of each
// step chosen by pick(i).
celltype chain(int n, const std::function<celltype(int)> &pick) {
    celltype x = V(U"x0");
    celltype y = V(U"y");
    // Each step makes the previous result the first operand, with y as the second, so two steps
    // give (op1 (op0 x0 y) y), nested to depth n.
    for (int i = 0; i < n; i++) x = A(pick(i), {x, y});
    return x;
}

// The depth walks in this test are loops, so only tfterm and frm2term face the depth of a hundred
// thousand.
TEST(Reassociation, ChainsOfAHundredThousandOperators) {
    inparseheap([] {
        celltype plus = infix(U"_ + _", 3), times = infix(U"_ * _", 4), pow = infix(U"_ ^ _", 6, FALSEBOOLE);
        const int n = 100000;
        // Left associative, mixed: every * binds its neighbours first.
        celltype left = tfterm(chain(n, [&](int i) { return i % 2 ? times : plus; }));
        int depth = 0;
        // Only the 50000 applications of + lie on the first-operand spine, because each * sits
        // inside a second operand.
        for (celltype x = left; isapp(x); x = conslist_head(appfrm_frms(x))) depth++;
        EXPECT_EQ(depth, n / 2);
        EXPECT_NE(frm2term(left), bottom);
        // Right associative: the whole chain nests in the last operands.
        celltype right = tfterm(chain(n, [&](int) { return pow; }));
        depth = 0;
        for (celltype x = right; isapp(x); x = conslist_head(conslist_tail(appfrm_frms(x)))) depth++;
        EXPECT_EQ(depth, n);
        celltype t = frm2term(right);
        depth = 0;
        // In term form each application's argument is a tuple of terms; the walk steps into the
        // term reached by consterms_rear and then consterms_fore, and it finds all n levels there
        // too.
        for (; t != bottom && kindof(t) == con::appterm; t = consterms_fore(consterms_rear(tupleterm_terms(appterm_arg(t)))))
            depth++;
        EXPECT_EQ(depth, n);
        EXPECT_EQ(reports(), "");
    });
}

}  // namespace
