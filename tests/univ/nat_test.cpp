// The natural numbers under the universal numbers: digit edge cases, the
// division's correction paths, and randomized cross-checks against 128-bit
// machine arithmetic and against identities for numbers of many digits.
#include <gtest/gtest.h>

#include <random>

#include "univfixture.h"

using namespace tarno;
using namespace univtest;
using testsupport::expectinchild;

namespace {

std::vector<nattype> digitsof(nlisttype a) { return adigits(a); }

const u128 B = u128(1) << 30;

}  // namespace

TEST(Naturals, DigitEdges) {
    expectinchild([] {
        start();
        EXPECT_EQ(digitsof(aaadd(nat(0x3FFFFFFF), nat(1))), (std::vector<nattype>{0, 1}));
        EXPECT_EQ(digitsof(aasub(nat(B), nat(1), bottom)), (std::vector<nattype>{0x3FFFFFFF}));
        EXPECT_EQ(digitsof(aamul(nat(B - 1), nat(B - 1), bottom)),
                  (std::vector<nattype>{1, 0x3FFFFFFE}));

        nlisttype u = nat(u128(1) << 60);
        EXPECT_EQ(value(aadivint(u, nat(B + 1))), B - 1);
        EXPECT_EQ(digitsof(u), (std::vector<nattype>{1}));
        u = nat(5);
        EXPECT_EQ(value(aadivint(u, nat(7))), 0u);
        EXPECT_EQ(value(u), 5u);

        // More digits is larger whatever the digits are.
        EXPECT_EQ(aacmp(nat(B), nat(B - 1)), 1);
        EXPECT_EQ(aacmp(nat(B - 1), nat(B)), -1);
        EXPECT_EQ(aacmp(nat(B + 7), nat(B + 7)), 0);
        EXPECT_EQ(aacmp(nat(2 * B + 1), nat(B + 5)), 1);

        EXPECT_EQ(value(iipower(7, 0)), 1u);
        EXPECT_EQ(value(iipower(0, 5)), 0u);
        EXPECT_EQ(value(iipower(1, 9)), 1u);
        EXPECT_EQ(atext(iipower(10, 20)), "100000000000000000000");
        EXPECT_EQ(atext(iipower(3, 100)), "515377520732011331036461129765621272702107522001");

        EXPECT_EQ(atext(nat(0)), "0");
        EXPECT_EQ(atext(nat(B)), "1073741824");
        EXPECT_EQ(atext(nat(~u128(0))), "340282366920938463463374607431768211455");

        EXPECT_EQ(logtwo(10), 4u);
        EXPECT_EQ(logtwo(1), 0u);
        EXPECT_EQ(logtwo(0), 0u);
        EXPECT_EQ(logtwo(16), 4u);
        EXPECT_EQ(bitcount(1), 1u);
        EXPECT_EQ(bitcount(0), 0u);
        EXPECT_EQ(bitcount(-3), 0u);
        EXPECT_EQ(aabitcount(nat(B)), 31u);
        EXPECT_EQ(aabitcount(nat(0)), 0u);

        nattype hi, lo = iimul(0x3FFFFFFF, 0x3FFFFFFF, &hi);
        EXPECT_EQ(lo, 1u);
        EXPECT_EQ(hi, 0x3FFFFFFEu);

        EXPECT_DOUBLE_EQ(atod(nat(u128(3) << 61)), 3.0 * 2305843009213693952.0);
    });
}

TEST(Naturals, InPlaceOperations) {
    expectinchild([] {
        start();
        // aiimupl grows into a spare cell, and needs one.
        nlisttype a = nlistalloc(2);
        setnlistnat(a, 1);
        cellword(nlist_tail(a), 0) = 0x3FFFFFFF;
        aiimupl(a, 4, 3);
        EXPECT_EQ(value(a), u128(0x3FFFFFFF) * 4 + 3);
        EXPECT_EQ(ncount(a), 2u);

        nlisttype s = nat(0x3FFFFFFF);
        arshift(s);
        EXPECT_EQ(value(s), 0x1FFFFFFFu);
        nlisttype t = nat(B * 3);
        arshift(t);
        EXPECT_EQ(value(t), B * 3 / 2);

        EXPECT_EQ(value(alshift(nat(5), 0, bottom)), 5u);
        EXPECT_EQ(value(alshift(nat(5), 61, bottom)), u128(5) << 61);
        EXPECT_EQ(value(alshift(nat(B - 1), 29, bottom)), (B - 1) << 29);

        // A slice reads zeros outside the number.
        nlisttype r = nlistalloc(4);
        aslice(nat(1 + 2 * B + 3 * B * B), 4, r, 4);
        EXPECT_EQ(digitsof(r), (std::vector<nattype>{1, 2, 3, 0}));
        aslice(nat(1 + 2 * B + 3 * B * B), 2, r, 3);
        EXPECT_EQ(digitsof(r), (std::vector<nattype>{0, 1, 2}));

        // Subtraction into its own first operand; copy into a shorter chain.
        nlisttype x = nat(B * B + 5);
        aasub(x, nat(6), x);
        EXPECT_EQ(value(x), B * B - 1);
        nlisttype c = acopy(nat(B * B * 9 + 1), nat(4));
        EXPECT_EQ(value(c), B * B * 9 + 1);
        EXPECT_EQ(nlist_nat(nlistindex(nat(B), 2)), 1u);
    });
    EXPECT_EQ(fatal([] { nlistindex(nat(1), 3); }), ejected("bad nlistindex"));
    EXPECT_EQ(fatal([] { aiimupl(nat(0x3FFFFFFF), 4, 0); }), ejected("bad nlistindex"));
}

// Small operands against unsigned 128-bit arithmetic, with sizes of one to
// four digits so that the division runs both its one-digit path and the
// scaled long division with corrections.
TEST(Naturals, RandomAgainstMachineArithmetic) {
    expectinchild([] {
        start();
        std::mt19937_64 rng(12345);
        auto draw = [&](int bits) -> u128 {
            u128 v = (u128(rng()) << 64) | rng();
            return bits >= 128 ? v : v & ((u128(1) << bits) - 1);
        };
        uubegin();
        for (int i = 0; i < 20000; i++) {
            int ba = 1 + static_cast<int>(rng() % 127), bb = 1 + static_cast<int>(rng() % 63);
            u128 x = draw(ba), y = draw(bb);
            if (rng() % 8 == 0) y = (u128(1) << (30 * (1 + rng() % 2))) - 1 - (rng() % 3);
            if (y == 0) y = 1;
            nlisttype a = nat(x), b = nat(y);
            ASSERT_EQ(aacmp(a, b), x > y ? 1 : x < y ? -1 : 0);
            if (x < (u128(1) << 126)) {
                nlisttype s = aaadd(a, b);
                ASSERT_EQ(value(s), x + y);
                aafree(s);
            }
            if (x >= y) {
                nlisttype d = aasub(a, b, bottom);
                ASSERT_EQ(value(d), x - y);
                aafree(d);
            }
            nlisttype p = aamul(nat(x & ~uint64_t(0)), nat(y & ~uint64_t(0)), bottom);
            ASSERT_EQ(value(p), u128(uint64_t(x)) * uint64_t(y));
            aafree(p);
            nlisttype rem = acopy(a, bottom);
            nlisttype q = aadivint(rem, b);
            ASSERT_EQ(value(q), x / y) << dec(x) << " / " << dec(y);
            ASSERT_EQ(value(rem), x % y) << dec(x) << " % " << dec(y);
            if (i % 10 == 0) {
                ASSERT_EQ(atext(a), dec(x));
            }
            for (nlisttype f : {q, rem, a, b}) aafree(f);
        }
        uuend();
    });
}

// Numbers of hundreds of digits: (a·b + r) divided by b gives a and r, a
// sum minus an operand gives the other, and decimal text read digit by digit
// comes back from atodec.
TEST(Naturals, RandomIdentitiesOnLargeNumbers) {
    expectinchild([] {
        start();
        std::mt19937 rng(777);
        auto big = [&](nattype digits) {
            std::vector<nattype> d(digits);
            for (auto &x : d) x = rng() & DIGITMASK;
            if (rng() % 4 == 0) d.back() = DIGITMASK;   // top digits at the limit
            if (d.back() == 0) d.back() = 1;
            return afromdigits(d);
        };
        uubegin();
        for (int i = 0; i < 60; i++) {
            nlisttype a = big(1 + rng() % 120), b = big(2 + rng() % 60);
            // A remainder below b: fewer digits, or b - 1.
            nlisttype one = nat(1);
            nlisttype r = i % 5 == 0 ? aasub(b, one, bottom) : big(ncount(b) - 1);
            aafree(one);
            nlisttype p = aamul(a, b, bottom), pr = aaadd(p, r);
            nlisttype q = aadivint(pr, b);
            ASSERT_EQ(aacmp(q, a), 0);
            ASSERT_EQ(aacmp(pr, r), 0);
            nlisttype s = aaadd(a, b), back = aasub(s, b, bottom);
            ASSERT_EQ(aacmp(back, a), 0);
            for (nlisttype f : {p, pr, q, s, back, r}) aafree(f);
        }
        for (int len : {1, 9, 10, 300, 1000}) {
            std::string text(1, static_cast<char>('1' + rng() % 9));
            while (text.size() < static_cast<size_t>(len)) text.push_back(static_cast<char>('0' + rng() % 10));
            nlisttype a = nlistalloc(static_cast<nattype>(4 * len / 30 + 1));
            setnlistnat(a, 1);
            for (char c : text) aiimupl(a, 10, static_cast<nattype>(c - '0'));
            ASSERT_EQ(atext(a), text);
        }
        uuend();
    });
}
