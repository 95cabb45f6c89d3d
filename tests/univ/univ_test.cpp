// Universal numbers: normal forms, arithmetic with infinities, the undefined
// value and infinitesimal parts, integer division both ways, rounding,
// comparison, conversions to machine values, ranges and random values.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>

#include "univfixture.h"

using namespace tarno;
using namespace univtest;
using testsupport::expectinchild;

namespace {

// "p/q", "inf", "-inf", "nan", optionally followed by "|e" for an
// infinitesimal coefficient e ("3|-1/2" is 3 - (1/2)ε).
univtype V(const std::string &text) {
    // std holds the standard part and eps the coefficient text after the first bar, if any.
    std::string std = text, eps;
    size_t bar = text.find('|');
    if (bar != std::string::npos) std = text.substr(0, bar), eps = text.substr(bar + 1);
    auto part = [](const std::string &p) {
        // The infinite and undefined values are rationals with a zero denominator: 1/0, -1/0 and
        // 0/0.
        if (p == "inf") return uurat(1, 0);
        if (p == "-inf") return uurat(-1, 0);
        if (p == "nan") return uurat(0, 0);
        size_t slash = p.find('/');
        if (slash == std::string::npos) return U(p.c_str());
        // A slash divides two numerals, so "-3/4" is uudiv of -3 by 4 and comes out reduced.
        return uudiv(U(p.substr(0, slash).c_str()), U(p.substr(slash + 1).c_str()));
    };
    univtype u = part(std);
    // uuepsrat(0, 1, 1, 1) is 0 + 1ε, so "3|-1/2" becomes 3 plus (-1/2)·ε.
    if (!eps.empty()) u = uuadd(u, uumul(part(eps), uuepsrat(0, 1, 1, 1)));
    return u;
}

}  // namespace

TEST(Universal, SmallRationalsAndTheirTests) {
    expectinchild([] {
        start();
        // The sign moves to the numerator and the fraction is reduced: 3/-6 gives -1/2, and any
        // nonzero number over zero becomes 1/0 or -1/0.
        EXPECT_EQ(S(uurat(3, -6)), "-1/2");
        EXPECT_EQ(S(uurat(-5, -10)), "1/2");
        EXPECT_EQ(S(uurat(1, 0)), "1/0");
        EXPECT_EQ(S(uurat(-7, 0)), "-1/0");
        EXPECT_EQ(S(uurat(INT_MIN, 1)), "-2147483648");
        // 12/INT_MIN reduces by 4 to -3/536870912, the sign moving to the numerator.
        EXPECT_EQ(S(uurat(12, INT_MIN)), "-3/536870912");
        // Only creating 0/0 sets the NaN flag here, and it stays set until uuclearnan.
        EXPECT_FALSE(uuhadnan());
        EXPECT_EQ(S(uurat(0, 0)), "0/0");
        EXPECT_TRUE(uuhadnan());
        uuclearnan();
        EXPECT_FALSE(uuhadnan());
        EXPECT_EQ(S(uurat(0, -4)), "0");
        EXPECT_EQ(S(uuepsrat(3, 1, 1, 2)), "3 + 1/2.e");
        // A zero coefficient leaves univ_eps bottom, so the number is stored as a plain rational.
        EXPECT_EQ(univ_eps(uuepsrat(3, 1, 0, 5)), bottom);   // a zero coefficient is removed

        // uuis matches numerator and denominator only on numbers without an infinitesimal part:
        // "3|1" fails even though its standard part is 3.
        EXPECT_TRUE(uuis(uurat(1, 0), 1, 0));
        EXPECT_TRUE(uuis(uurat(-1, 0), -1, 0));
        EXPECT_TRUE(uuis(uurat(0, 0), 0, 0));
        EXPECT_TRUE(uuis(V("0"), 0, 1));
        EXPECT_TRUE(uuis(V("-3/4"), -3, 4));
        EXPECT_FALSE(uuis(V("3/4"), -3, 4));
        EXPECT_FALSE(uuis(V("3|1"), 3, 1));
        EXPECT_TRUE(uuepsis(V("3|1/2"), 3, 1, 1, 2));
        // A plain 3 does not match a zero coefficient 0/1, because a zero coefficient is stored as
        // no infinitesimal part at all.
        EXPECT_FALSE(uuepsis(V("3"), 3, 1, 0, 1));

        // An integer here is finite with denominator 1 and no infinitesimal part; inf, 3|1 and 1/2
        // fail.
        EXPECT_TRUE(uuisint(V("5")));
        EXPECT_TRUE(uuisint(V("0")));
        EXPECT_FALSE(uuisint(V("inf")));
        EXPECT_FALSE(uuisint(V("3|1")));
        EXPECT_FALSE(uuisint(V("1/2")));

        univtype q = V("-3/4");
        EXPECT_EQ(S(uunum(q)), "-3");
        // uunum and uuden share the digit chains of q, as the pointer equality of univ_num shows.
        EXPECT_EQ(univ_num(uunum(q)), univ_num(q));
        EXPECT_EQ(S(uuden(q)), "4");
        EXPECT_EQ(univ_num(uuden(q)), univ_den(q));
        EXPECT_EQ(uubitcount(q), 5u);
    });
    // Numerator and denominator are defined only for numbers without an infinitesimal part.
    EXPECT_EQ(fatal([] { uunum(V("1|1")); }), ejected("bad universal in uunum"));
    EXPECT_EQ(fatal([] { uuden(V("1|1")); }), ejected("bad universal in uuden"));
}

TEST(Universal, Arithmetic) {
    expectinchild([] {
        start();
        struct Case {
            char op;
            const char *a, *b, *result;
        } cases[] = {
            {'+', "1/2", "1/3", "5/6"},
            {'+', "-1/2", "1/3", "-1/6"},
            {'+', "inf", "-inf", "0/0"},
            {'+', "inf", "inf", "1/0"},
            {'+', "-inf", "-inf", "-1/0"},
            {'+', "-inf", "3", "-1/0"},
            {'+', "nan", "3", "0/0"},
            {'+', "3|1", "0|-1", "3"},
            {'+', "3|1", "1/2|1/3", "7/2 + 4/3.e"},
            {'-', "1/2", "1/2", "0"},
            {'-', "3", "5", "-2"},
            {'-', "0", "0|1", "0 + -1.e"},
            {'*', "inf", "0", "0/0"},
            {'*', "-inf", "-2", "1/0"},
            {'*', "-2/3", "9/4", "-3/2"},
            {'*', "3|1", "2|1", "6 + 5.e"},
            {'*', "0|1", "0|1", "0"},
            {'*', "1/2", "4|1", "2 + 1/2.e"},
            {'/', "1", "3", "1/3"},
            {'/', "1", "0", "1/0"},
            {'/', "-1", "0", "-1/0"},
            {'/', "0", "0", "0/0"},
            {'/', "6|1", "2", "3 + 1/2.e"},
            {'/', "5", "inf", "0"},
            {'/', "12345678901234567890", "-98765432109876543210", "-13717421/109739369"},
        };
        // The cases cover inf + -inf and inf × 0 giving 0/0 and first-order products such as
        // (3+ε)(2+ε) = 6 + 5ε, with ε·ε dropped (0|1 × 0|1 is 0); the second check confirms
        // operand a is left unchanged.
        for (const Case &c : cases) {
            univtype a = V(c.a), b = V(c.b), r = bottom;
            switch (c.op) {
            case '+': r = uuadd(a, b); break;
            case '-': r = uusub(a, b); break;
            case '*': r = uumul(a, b); break;
            case '/': r = uudiv(a, b); break;
            }
            EXPECT_EQ(S(r), c.result) << c.a << " " << c.op << " " << c.b;
            EXPECT_EQ(S(a), S(V(c.a))) << "operand changed";
        }
        // The inverse of 0 is 1/0, and an infinitesimal picks the sign: 1/(0 - ε) is -inf.
        EXPECT_EQ(S(uuinv(V("0"))), "1/0");
        EXPECT_EQ(S(uuinv(V("0|-1"))), "-1/0");
        // To first order 1/(2+ε) = 1/2 - ε/4.
        EXPECT_EQ(S(uuinv(V("2|1"))), "1/2 + -1/4.e");
        EXPECT_EQ(S(uuinv(V("-2/3"))), "-3/2");
        EXPECT_EQ(S(uuinv(V("inf"))), "0");
        EXPECT_EQ(S(uuneg(V("3|1"))), "-3 + -1.e");
        EXPECT_EQ(S(uuabs(V("-3|-1"))), "3 + 1.e");
        univtype c = V("-5/7|2");
        EXPECT_EQ(S(uucopy(c)), "-5/7 + 2.e");
        // uucopy gives the copy its own infinitesimal cell rather than sharing it.
        EXPECT_NE(univ_eps(uucopy(c)), univ_eps(c));
        // Squaring a number with itself as both operands.
        univtype x = V("3|1");
        // The same cell passed as both operands still squares correctly, and x is left as it was.
        EXPECT_EQ(S(uumul(x, x)), "9 + 6.e");
        EXPECT_EQ(S(x), "3 + 1.e");
    });
}

TEST(Universal, IntegerDivisionAndRounding) {
    expectinchild([] {
        start();
        struct Case {
            const char *a, *b, *idiv, *mod, *idivz, *modz;
        } cases[] = {
            {"-7", "2", "-3", "-1", "-4", "1"},
            {"7", "-2", "-3", "1", "-4", "-1"},
            {"7", "2", "3", "1", "3", "1"},
            {"-7", "-2", "3", "-1", "3", "-1"},
            {"6", "-3", "-2", "0", "-2", "0"},
            {"100000000000000000000000001", "10", "10000000000000000000000000", "1",
             "10000000000000000000000000", "1"},
        };
        // uuidiv and uumod truncate toward zero, so the remainder takes the dividend's sign (-7, 2
        // gives -3, -1); uuidivz and uumodz round down, so it takes the divisor's sign (-4, 1).
        for (const Case &c : cases) {
            univtype a = V(c.a), b = V(c.b);
            EXPECT_EQ(S(uuidiv(a, b)), c.idiv) << c.a << " div " << c.b;
            EXPECT_EQ(S(uumod(a, b)), c.mod) << c.a << " mod " << c.b;
            EXPECT_EQ(S(uuidivz(a, b)), c.idivz) << c.a << " divz " << c.b;
            EXPECT_EQ(S(uumodz(a, b)), c.modz) << c.a << " modz " << c.b;
        }
        uuclearnan();
        // Integer division of a non-integer gives 0/0 and sets the NaN flag; dividing by zero or
        // dividing inf gives 1/0.
        EXPECT_EQ(S(uuidiv(V("7/2"), V("2"))), "0/0");
        EXPECT_TRUE(uuhadnan());
        EXPECT_EQ(S(uuidiv(V("5"), V("0"))), "1/0");
        EXPECT_EQ(S(uuidiv(V("inf"), V("2"))), "1/0");

        struct Round {
            const char *u;
            const char *up, *down, *zero;
        } rounds[] = {
            {"7/2", "4", "3", "3"},
            {"-7/2", "-3", "-4", "-3"},
            {"1/3", "1", "0", "0"},
            {"-1/3", "0", "-1", "0"},
            {"3|1", "4", "3", "3"},
            {"3|-1", "3", "2", "3"},
            {"0|1", "1", "0", "0"},
            {"7/2|-1", "4", "3", "3"},
            {"inf", "1/0", "1/0", "1/0"},
        };
        // Direction 1 rounds up and -1 rounds down, with ε breaking ties at an integer (3+ε goes
        // up to 4, 3-ε down to 2); direction 0 truncates the standard part, so 3|-1 gives 3.
        for (const Round &r : rounds) {
            univtype u = V(r.u);
            EXPECT_EQ(S(uutruncate(u, 1)), r.up) << r.u;
            EXPECT_EQ(S(uutruncate(u, -1)), r.down) << r.u;
            EXPECT_EQ(S(uutruncate(u, 0)), r.zero) << r.u;
        }
        univtype five = V("5");
        // An integer comes back as the same cell, not a copy.
        EXPECT_EQ(uutruncate(five, 1), five);

        // uuapprox picks a simpler nearby fraction (355/113 gives 22/7); an integer or 1/2 comes
        // back as the same cell.
        EXPECT_EQ(S(uuapprox(V("7/3"))), "2");
        EXPECT_EQ(S(uuapprox(V("-7/3"))), "-2");
        EXPECT_EQ(S(uuapprox(V("355/113"))), "22/7");
        EXPECT_EQ(uuapprox(five), five);
        univtype half = V("1/2");
        EXPECT_EQ(uuapprox(half), half);
    });
}

TEST(Universal, Comparison) {
    expectinchild([] {
        start();
        struct Case {
            const char *a, *b;   // b null: against zero
            int rel;
        } cases[] = {
            {"3|1", "3", 1},   {"3", "3|1", -1},   {"0|-1", nullptr, -1}, {"0|1", nullptr, 1},
            {"-2", nullptr, -1}, {"0", nullptr, 0}, {"nan", "1", 0},      {"1", "nan", 0},
            {"inf", "inf", 0}, {"-inf", "inf", -1}, {"inf", "5", 1},      {"-inf", "-inf", 0},
            {"-5", "-3", -1},  {"-3", "-5", 1},     {"-3", "2", -1},      {"1/2", "1/3", 1},
            {"2/4", "1/2", 0}, {"12345678901234567890", "12345678901234567891", -1},
            {"-1/3|1", "-1/3|2", -1},
        };
        // uurel returns -1, 0 or 1, with bottom standing for zero; any comparison with nan gives
        // 0, and infinitesimal parts decide ties such as 3+ε above 3.
        for (const Case &c : cases)
            EXPECT_EQ(uurel(V(c.a), c.b ? V(c.b) : bottom), c.rel) << c.a << " vs " << (c.b ? c.b : "zero");
    });
}

TEST(Universal, MachineConversions) {
    expectinchild([] {
        start();
        // univtoi accepts exactly the int32 range; the fatal checks below cover one past each end.
        EXPECT_EQ(univtoi(V("2147483647")), INT32_MAX);
        EXPECT_EQ(univtoi(V("-2147483648")), INT32_MIN);
        EXPECT_EQ(univtoi(V("0")), 0);
        EXPECT_EQ(univtoi(V("-1073741824")), -1073741824);

        // univtonatbox returns bottom instead of failing outside 0..4294967295 and for fractions
        // or infinitesimal parts.
        celltype box = univtonatbox(V("4294967295"));
        ASSERT_NE(box, bottom);
        EXPECT_EQ(kindof(box), con::natbox);
        EXPECT_EQ(natbox_val(box), 4294967295u);
        EXPECT_EQ(natbox_val(univtonatbox(V("0"))), 0u);
        EXPECT_EQ(univtonatbox(V("4294967296")), bottom);
        EXPECT_EQ(univtonatbox(V("-1")), bottom);
        EXPECT_EQ(univtonatbox(V("1/2")), bottom);
        EXPECT_EQ(univtonatbox(V("3|1")), bottom);

        EXPECT_DOUBLE_EQ(univtod(V("1/4")), 0.25);
        // univtod drops the infinitesimal part: 3|1 negated gives -3.0.
        EXPECT_DOUBLE_EQ(univtod(V("-3|1")), -3.0);
        EXPECT_TRUE(std::isinf(univtod(V("inf"))));
        EXPECT_TRUE(std::isnan(univtod(V("nan"))));
    });
    // Values outside int32 eject "too big"; fractions, inf and infinitesimal parts eject "not
    // integer".
    EXPECT_EQ(fatal([] { univtoi(V("2147483648")); }), ejected("too big in univtoi"));
    EXPECT_EQ(fatal([] { univtoi(V("-2147483649")); }), ejected("too big in univtoi"));
    EXPECT_EQ(fatal([] { univtoi(V("99999999999999999999")); }), ejected("too big in univtoi"));
    EXPECT_EQ(fatal([] { univtoi(V("1/2")); }), ejected("not integer in univtoi"));
    EXPECT_EQ(fatal([] { univtoi(V("inf")); }), ejected("not integer in univtoi"));
    EXPECT_EQ(fatal([] { univtoi(V("1|1")); }), ejected("not integer in univtoi"));
}

TEST(Universal, Ranges) {
    expectinchild([] {
        start();
        struct Case {
            const char *low, *high;
            int32_t n;
            Boolean integer;
            const char *start, *stop, *step;   // start null: no range
        } cases[] = {
            {"1/2", "10", 4, TRUE, "1", "10", "3"},
            {"-inf", "inf", 5, FALSE, "-2", "2", "1"},
            {"-inf", "inf", 4, TRUE, "-2", "1", "1"},
            {"0", "2", 5, FALSE, "0", "2", "1"},
            {"0", "10", 4, FALSE, "0", "9", "3"},
            {"0", "10", 1, TRUE, "0", "0", "1"},
            {"1/2", "7", 3, FALSE, "1/2", "13/2", "3"},
            {"3", "inf", 4, TRUE, "3", "6", "1"},
            {"-inf", "3", 4, TRUE, "0", "3", "1"},
            {"5", "1", 3, TRUE, nullptr, nullptr, nullptr},
            {"1/3", "2/3", 3, TRUE, nullptr, nullptr, nullptr},
            {"0", "1", 0, FALSE, nullptr, nullptr, nullptr},
            {"nan", "1", 3, FALSE, nullptr, nullptr, nullptr},
            {"inf", "inf", 3, FALSE, nullptr, nullptr, nullptr},
            {"-inf", "-inf", 3, FALSE, nullptr, nullptr, nullptr},
        };
        for (const Case &c : cases) {
            univtype stop = bottom, step = bottom;
            // uurange returns the start and writes stop and step, or returns bottom for an empty
            // range; 1/2..10 in four integer points starts at 1 with step 3 to 10, and an infinite
            // side is cut to n points around zero (-inf..3 gives 0..3).
            univtype start = uurange(V(c.low), V(c.high), c.n, c.integer, &stop, &step);
            if (c.start == nullptr) {
                EXPECT_EQ(start, bottom) << c.low << ".." << c.high;
                continue;
            }
            ASSERT_NE(start, bottom) << c.low << ".." << c.high;
            EXPECT_EQ(S(start), c.start) << c.low << ".." << c.high;
            EXPECT_EQ(S(stop), c.stop) << c.low << ".." << c.high;
            EXPECT_EQ(S(step), c.step) << c.low << ".." << c.high;
        }
        // The points of 1/2..10 in four integer steps, then the end.
        univtype stop, step, p = uurange(V("1/2"), V("10"), 4, TRUE, &stop, &step);
        std::string walked;
        // uunext steps from p to stop and then returns bottom, ending the walk after 10.
        for (; p != bottom; p = uunext(p, stop, step)) walked += S(p) + " ";
        EXPECT_EQ(walked, "1 4 7 10 ");
    });
}

TEST(Universal, RandomValues) {
    expectinchild([] {
        start();
        auto draws = [](univtype lo, univtype hi, Boolean integer, int n) {
            std::vector<std::string> out;
            for (int i = 0; i < n; i++) out.push_back(S(uurand(lo, hi, integer)));
            return out;
        };
        univtype lo = V("-5"), hi = V("5");
        srand(42);
        std::vector<std::string> first = draws(lo, hi, TRUE, 200);
        srand(42);
        // uurand draws from the C rand generator, so reseeding srand replays the same sequence.
        EXPECT_EQ(draws(lo, hi, TRUE, 200), first);   // a seed replays the sequence
        std::set<std::string> seen(first.begin(), first.end());
        // All eleven integers from -5 to 5 appear, so both bounds are inclusive.
        EXPECT_EQ(seen.size(), 11u);
        for (const std::string &s : first) EXPECT_TRUE(uurel(V(s.c_str()), lo) >= 0 && uurel(V(s.c_str()), hi) <= 0);

        // One random word from two calls: the first the high half.
        srand(7);
        // The expected value combines two 15-bit rand results, the first as the high half:
        // (h·32768 + l) mod 1000001.
        long h = rand() % 32768, l = rand() % 32768;
        srand(7);
        EXPECT_EQ(S(uurand(V("0"), V("1000000"), TRUE)), std::to_string((h * 32768 + l) % 1000001));

        // Low above high, as 2..1 or 1+ε..1, gives bottom; equal bounds give the bound itself.
        EXPECT_EQ(uurand(V("2"), V("1"), TRUE), bottom);
        EXPECT_EQ(uurand(V("1|1"), V("1"), FALSE), bottom);
        EXPECT_EQ(S(uurand(V("3"), V("3"), TRUE)), "3");

        // A range of many digits reaches its upper part and never leaves it.
        univtype top = V("10000000000000000000000000000000000000000");
        univtype tenth = V("1000000000000000000000000000000000000000");
        int high = 0;
        for (int i = 0; i < 200; i++) {
            // Nine tenths of 0..10^40 lie above 10^39, so more than 150 of 200 draws landing there
            // shows the draw spans every digit of the range.
            univtype r = uurand(V("0"), top, TRUE);
            ASSERT_TRUE(uuisint(r));
            ASSERT_GE(uurel(r, bottom), 0);
            ASSERT_LE(uurel(r, top), 0);
            if (uurel(r, tenth) > 0) high++;
        }
        EXPECT_GT(high, 150);

        // Strict bounds in real mode exclude the bound itself.
        univtype strictlo = V("0|1"), strichi = V("1|-1");
        // In real mode a bound of 0+ε excludes 0 and 1-ε excludes 1; draws here are multiples of
        // 1/1024.
        for (int i = 0; i < 3000; i++) {
            univtype r = uurand(strictlo, V("1"), FALSE);
            ASSERT_GT(uurel(r, bottom), 0);
            univtype s = uurand(V("0"), strichi, FALSE);
            ASSERT_LT(uurel(s, V("1")), 0);
            ASSERT_GE(uurel(s, bottom), 0);
            ASSERT_TRUE(uuisint(uumul(s, V("1024"))));
        }
        // uurand must leave the bounds it was given as they were.
        EXPECT_EQ(S(strictlo), "0 + 1.e");   // bounds restored
        EXPECT_EQ(S(strichi), "1 + -1.e");
    });
    // Integer mode rejects a bound with an infinitesimal part or a fractional bound as fatal.
    EXPECT_EQ(fatal([] { uurand(V("0|1"), V("3"), TRUE); }), ejected("eps in uurand()"));
    EXPECT_EQ(fatal([] { uurand(V("1/2"), V("3"), TRUE); }), ejected("not int in uurand()"));
}

// The operation wrappers recycle what the flags name, never their result.
TEST(Universal, OperationWrappersRecycle) {
    expectinchild([] {
        start();
        univtype a = V("3/4"), b = V("1/4"), five = V("5"), t = V("2");
        uubegin();
        // uubegin starts with an empty free list.
        EXPECT_EQ(u_free, bottom);
        // Flag 1 releases the second operand b onto u_free and keeps a.
        univtype r = uuop2(uuadd, a, b, 1);
        EXPECT_EQ(S(r), "1");
        EXPECT_EQ(u_free, b);
        EXPECT_EQ(S(a), "3/4");
        // approx of an integer returns its operand, and the wrapper does not release it, so u_free
        // still holds b.
        EXPECT_EQ(uuop1(uuapprox, five), five);
        EXPECT_EQ(u_free, b);
        // Flag 3 releases both operands; with t as both it is released once, and the result takes
        // b from the free list.
        univtype sq = uuop2(uumul, t, t, 3);
        EXPECT_EQ(sq, b);   // the released cell made the result
        EXPECT_EQ(S(sq), "4");
        EXPECT_EQ(u_free, t);
        EXPECT_EQ(univ_eps(t), bottom);   // released once
        // uuop1 releases its operand a, and its result reuses the cell t.
        univtype n = uuop1(uuneg, a);
        EXPECT_EQ(n, t);
        EXPECT_EQ(S(n), "-3/4");
        EXPECT_EQ(u_free, a);
        uuend();
        // uuend empties both the universal and the digit free lists.
        EXPECT_EQ(u_free, bottom);
        EXPECT_EQ(a_free, bottom);
    });
}
