// The catalogue generator refuses a table with a slip in it, naming the line.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "child.h"
#include "files.h"

using testsupport::readfile;
using testsupport::runprogram;
using testsupport::writefile;

namespace {

// The real catalogue table from the source tree, which every case edits.
std::string catalogue() { return readfile(testsupport::sourcedir() + "/lib/types/cells.def"); }

// Runs the generator on a table and returns its standard error ("" when it
// accepted the table).
std::string generate(const std::string &table) {
    std::string dir = testsupport::scratchdir();
    writefile(dir + "/cells.def", table);
    auto o = runprogram({CELLGEN, dir + "/cells.def", dir});
    // A failure with an empty standard error gets placeholder text, so that a silent failure is
    // not mistaken for acceptance.
    if (o.exitstatus == 0) return "";
    return o.err.empty() ? "failed without a message" : o.err;
}

// Replaces only the first occurrence. If the text is absent, it records a failure and returns the
// table unchanged, since calling replace at npos would throw std::out_of_range.
std::string replaced(const std::string &table, const std::string &from, const std::string &to) {
    size_t at = table.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string t = table;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
}

}  // namespace

TEST(Cellgen, AcceptsTheCatalogue) { EXPECT_EQ(generate(catalogue()), ""); }

// Each case makes one slip: dropping constructor 375, changing its body size, renaming it away
// from its family, misnumbering a maker argument, misaligning an offset, or naming an unknown
// kind.
TEST(Cellgen, RefusesSlips) {
    const std::string t = catalogue();
    struct Case {
        std::string from, to, message;
    } cases[] = {
        {"cons 375 natbox natbox 4 | 0 val nat @1\n", "", "constructor number 375 is missing"},
        {"cons 375 natbox natbox 4 | 0 val nat @1", "cons 375 natbox natbox 8 | 0 val nat @1", "natbox: body of 8 bytes"},
        {"cons 375 natbox natbox 4 | 0 val nat @1", "cons 375 natbix natbox 4 | 0 val nat @1", "does not end with its family"},
        {"| 4 tail list @2", "| 4 tail list @3", "maker argument @3 out of order"},
        {"cons 584 tyte tyte 8 | 0 term term @1 | 4 type type =bottom", "cons 584 tyte tyte 8 | 0 term term @1 | 2 type type =bottom",
         "must be 4-aligned"},
        {"| 0 val nat @1", "| 0 val natural @1", "unknown kind natural"},
    };
    for (const Case &c : cases) {
        std::string err = generate(replaced(t, c.from, c.to));
        EXPECT_NE(err.find(c.message), std::string::npos) << c.message << "\n" << err;
        // Besides the message, the error must locate the slip as "cells.def:", a line number, a
        // colon and a space.
        EXPECT_TRUE(std::regex_search(err, std::regex("cells\\.def:[0-9]+: "))) << err;
    }
}
