// Helpers of the number tests: a heap in the test child, numbers from and
// to text, and natural numbers from and to 128-bit machine values.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "fatal.h"
#include "heapfixture.h"
#include "natural.h"
#include "univ.h"

namespace univtest {

using u128 = unsigned __int128;

inline void start() {
    heaptest::startheap();
    tarno::uuclearnan();
}

inline tarno::univtype U(const char *s) { return tarno::strtouniv(s); }
// The value with its infinitesimal part, as univtostring prints it.
inline std::string S(tarno::univtype u) { return tarno::symtext(tarno::univtostring(u)); }

inline tarno::nlisttype nat(u128 v) {
    std::vector<tarno::nattype> d;
    do {
        d.push_back(static_cast<tarno::nattype>(v & tarno::DIGITMASK));
        v >>= tarno::DIGITBITS;
    } while (v != 0);
    return tarno::afromdigits(d);
}

inline u128 value(tarno::nlisttype a) {
    std::vector<tarno::nattype> d = tarno::adigits(a);
    u128 v = 0;
    for (size_t i = d.size(); i-- > 0;) v = (v << tarno::DIGITBITS) | d[i];
    return v;
}

inline std::string dec(u128 v) {
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return s;
}

// The decimal text of a number by atodec.
inline std::string atext(tarno::nlisttype a) {
    std::vector<tarno::nattype> d = tarno::adigits(tarno::atodec(a));
    std::string s;
    for (size_t i = d.size(); i-- > 0;) s.push_back(static_cast<char>('0' + d[i]));
    return s;
}

// The first line a fatal path writes when fn runs on a fresh heap in a
// child; empty when the child did not abort.
inline std::string fatal(const std::function<void()> &fn) {
    testsupport::Outcome o = testsupport::ejectinchild([&] {
        start();
        fn();
    });
    if (o.signal != SIGABRT) return "";
    return testsupport::firstline(o.err);
}

using testsupport::ejected;

}  // namespace univtest
