// A randomised cross-check of re-association: random templates (infix
// operators of random precedences, one associativity per precedence; a
// prefix operator at the head of a chain and a postfix one at its tail),
// random chains nested as the grammar delivers them, and tfterm's result
// compared with an operator-precedence parser written from the binding rule
// alone.  The seed is fixed and printed with every failure.
#include <gtest/gtest.h>

#include <random>

#include "parsetest.h"

using namespace tarno;
using namespace parsetest;

namespace {

struct op {
    std::string name;   // as showfrm writes it
    int prec;
    bool right;
    celltype fix;
};

// The binding rule: a binds tighter than b when its precedence is higher,
// or equal and both are right associative.
bool tighter(const op &a, const op &b) { return a.prec > b.prec || (a.prec == b.prec && a.right && b.right); }

// The chain "[pre] x0 o1 x1 ... on xn [post]" parsed by shunting: an
// operator waiting on the stack is applied before the next one unless the
// next binds tighter.
std::string oracle(const op *pre, const std::vector<const op *> &infixes, const op *post) {
    std::vector<std::string> operands;
    struct wait {
        const op *o;
        bool prefix;   // waiting for one operand, else for two
    };
    std::vector<wait> waiting;
    auto apply = [&] {
        wait w = waiting.back();
        waiting.pop_back();
        std::string r = operands.back();
        if (w.prefix) {
            operands.back() = "(" + w.o->name + " " + r + ")";
            return;
        }
        operands.pop_back();
        operands.back() = "(" + w.o->name + " " + operands.back() + " " + r + ")";
    };
    auto arrive = [&](const op &o) {
        while (!waiting.empty() && !tighter(o, *waiting.back().o)) apply();
    };
    if (pre != nullptr) waiting.push_back({pre, true});
    operands.push_back("x0");
    for (size_t i = 0; i < infixes.size(); i++) {
        arrive(*infixes[i]);
        waiting.push_back({infixes[i], false});
        operands.push_back("x" + std::to_string(i + 1));
    }
    if (post != nullptr) {
        arrive(*post);
        operands.back() = "(" + post->name + " " + operands.back() + ")";
    }
    while (!waiting.empty()) apply();
    return operands.back();
}

TEST(CrossCheck, ReassociationAgreesWithAPrecedenceParser) {
    const unsigned seed = 20261215;
    inparseheap([seed] {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        int failures = 0;
        for (int trial = 0; trial < 3000 && failures < 5; trial++) {
            yyclearfixs();
            // One associativity per precedence.
            std::vector<bool> rightat(9);
            for (size_t p = 0; p < rightat.size(); p++) rightat[p] = pick(0, 1) == 1;
            std::vector<op> ops;
            int ninfix = pick(1, 4);
            for (int i = 0; i < ninfix + 2; i++) {
                int prec = pick(0, 8);
                std::u32string word = U"o" + std::u32string(1, U'a' + i);
                std::u32string form = i == ninfix ? word + U" _" : i == ninfix + 1 ? U"_ " + word : U"_ " + word + U" _";
                celltype fix = infix(form.c_str(), static_cast<nattype>(prec), rightat[prec] ? FALSEBOOLE : TRUEBOOLE);
                ops.push_back({"o" + std::string(1, static_cast<char>('a' + i)), prec, rightat[prec], fix});
            }
            const op *pre = pick(0, 2) == 0 ? &ops[ninfix] : nullptr;
            const op *post = pick(0, 2) == 0 ? &ops[ninfix + 1] : nullptr;
            int n = pick(pre != nullptr || post != nullptr ? 0 : 1, 8);
            std::vector<const op *> chain;
            for (int i = 0; i < n; i++) chain.push_back(&ops[pick(0, ninfix - 1)]);

            // As the grammar nests it: the prefix applies to x0, each infix
            // to all that stands before it, the postfix to the whole.
            celltype f = V(U"x0");
            if (pre != nullptr) f = A(pre->fix, {f});
            for (int i = 0; i < n; i++) {
                std::u32string x = U"x" + std::u32string(1, U'1' + i);
                f = A(chain[i]->fix, {f, V(x.c_str())});
            }
            if (post != nullptr) f = A(post->fix, {f});

            std::string got = showfrm(tfterm(f)), want = oracle(pre, chain, post);
            if (got != want) {
                failures++;
                std::string ops_;
                for (const op &o : ops) ops_ += " " + o.name + "(" + std::to_string(o.prec) + (o.right ? "R" : "L") + ")";
                ADD_FAILURE() << "seed " << seed << " trial " << trial << " templates" << ops_ << "\n  nested " << showfrm(f)
                              << "\n  tfterm " << got << "\n  oracle " << want;
            }
        }
    });
}

}  // namespace
