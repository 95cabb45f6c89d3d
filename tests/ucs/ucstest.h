// Helpers shared by the tests of the Unicode layer: Z strings from literals
// and back, and the first line that a fatal path writes.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "fatal.h"
#include "ucs.h"

namespace ucstest {

// A Z string (ended by 0) holding the characters of s.
inline std::vector<tarno::zchartype> z(std::u32string_view s) {
    std::vector<tarno::zchartype> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

inline std::u32string u(const tarno::zchartype *s) {
    std::u32string r;
    for (; *s != 0; s++) r += static_cast<char32_t>(*s);
    return r;
}

// Runs fn in a child, where it is expected to end the run through eject,
// and returns the line it reported ("t: <reason>.  Ejecting...\n"), or what
// happened instead.
inline std::string fatalline(const std::function<void()> &fn) {
    testsupport::Outcome o = testsupport::ejectinchild(fn);
    if (o.signal != SIGABRT)
        return "no abort (status " + std::to_string(o.exitstatus) + "): " + o.err;
    return testsupport::firstline(o.err);
}

using testsupport::ejected;

}  // namespace ucstest
