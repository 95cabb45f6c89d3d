// Helpers of the converter tests: running an installed converter on given
// bytes, showing byte strings in hex when they differ, and a scratch folder
// for the tests that write files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child.h"
#include "files.h"

namespace convtest {

// Unicode Z text characters, as UTF-8.
#define ZBOX "\u2500"
#define ZAX "\u2577"
#define ZSCH "\u250C"
#define ZGEN "\u2550"
#define ZEND "\u2029"
#define ZNL "\u2028"
#define ZSUBO "\u2198"
#define ZSUBC "\u2196"
#define ZSUPO "\u2197"
#define ZSUPC "\u2199"
#define ZMINUS "\u2212"

inline std::string hex(const std::string &s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The bytes and their hex, so that a failing comparison shows both.
struct bytes {
    std::string s;
    bool operator==(const bytes &o) const { return s == o.s; }
};

inline std::ostream &operator<<(std::ostream &os, const bytes &b) {
    return os << '"' << b.s << "\" [" << hex(b.s) << "]";
}

inline testsupport::Outcome convert(const std::string &program, const std::string &input,
                                    const std::vector<std::string> &args = {},
                                    const std::vector<std::string> &env = {}) {
    std::vector<std::string> argv = {testsupport::bindir() + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runprogram(argv, input, env);
}

// One golden case: input bytes, the output bytes, and what standard error
// must contain (empty: nothing may be written there).
struct golden {
    const char *name;
    std::string input;
    std::string output;
    std::string err = "";
};

inline void rungolden(const std::string &program, const golden &g) {
    SCOPED_TRACE(g.name);
    testsupport::Outcome o = convert(program, g.input);
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(bytes{o.out}, bytes{g.output});
    if (g.err.empty()) {
        EXPECT_EQ(o.err, "");
    } else {
        EXPECT_NE(o.err.find(g.err), std::string::npos) << o.err;
    }
}

// A test that writes files: each gets a scratch folder of its own.
class scratchfiles : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::scratchdir(); }
    std::string path(const std::string &name) { return dir + "/" + name; }
    std::string dir;
};

}  // namespace convtest
