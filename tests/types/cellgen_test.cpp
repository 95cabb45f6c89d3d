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

std::string catalogue() { return readfile(testsupport::sourcedir() + "/lib/types/cells.def"); }

// Runs the generator on a table into a scratch directory of its own and
// returns its standard error ("" when it accepted the table); dir tells
// where the generated files went.
std::string generate(const std::string &table, std::string *dir = nullptr) {
    std::string d = testsupport::scratchdir();
    writefile(d + "/cells.def", table);
    auto o = runprogram({CELLGEN, d + "/cells.def", d});
    if (dir) *dir = d;
    if (o.exitstatus == 0) return "";
    return o.err.empty() ? "failed without a message" : o.err;
}

std::string replaced(const std::string &table, const std::string &from, const std::string &to) {
    size_t at = table.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string t = table;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
}

}  // namespace

TEST(Cellgen, AcceptsTheCatalogue) { EXPECT_EQ(generate(catalogue()), ""); }

TEST(Cellgen, RefusesSlips) {
    const std::string t = catalogue();
    struct Case {
        std::string from, to, message;
    } cases[] = {
        {"cons 375 natbox natbox 4 | 0 val nat @1\n", "", "constructor number 375 is missing"},
        {"cons 375 natbox natbox 4 | 0 val nat @1", "cons 375 natbox natbox 8 | 0 val nat @1", "natbox: body of 8 bytes"},
        {"cons 375 natbox natbox 4 | 0 val nat @1", "cons 375 natbix natbox 4 | 0 val nat @1", "does not end with its family"},
        {"| 4 tail list @2", "| 4 tail list @3", "maker argument @3 out of order"},
        {"cons 584 tyte tyte 8 | 0 term term @1 child | 4 type type =bottom derived",
         "cons 584 tyte tyte 8 | 0 term term @1 child | 2 type type =bottom derived", "must be 4-aligned"},
        {"| 0 val nat @1", "| 0 val natural @1", "unknown kind natural"},
        // Roles and audit marks.
        {"| 0 term term @1 child | 4 type", "| 0 term term @1 | 4 type", "tyte.term: a reference field of the syntax family tyte needs a role"},
        {"| 0 term term @1 child | 4 type", "| 0 term term @1 kid | 4 type", "tyte.term: unknown role kid"},
        {"cons 375 natbox natbox 4 | 0 val nat @1", "cons 375 natbox natbox 4 | 0 val nat @1 child", "natbox.val: a nat field cannot be child"},
        {"| 12 sch sch @2 bind:pred | 16 pred", "| 12 sch sch @2 bind:qnt | 16 pred", "bind names qnt, which is no other reference field"},
        {"| 12 sch sch @2 bind:pred | 16 pred", "| 12 sch sch @2 bind:prod | 16 pred", "bind names prod"},
        {"| 4 sig sig =bottom derived | 8 fsh ord:boole =63", "| 4 sig sig =bottom flag | 8 fsh ord:boole =63", "only an ord field can be a flag"},
        {"| 8 tyte tyte @2 child", "| 8 tyte tyte @2 child +audit", "+audit marks a list field"},
        // Written orders.
        {"written relpred site,term,rel", "written relpred site,term,rell", "relpred: the written order names no field rell"},
        {"written relpred site,term,rel", "written relpred site,fix.right", "relpred.fix: only a list field takes .left or .right"},
        {"written relpred site,term,rel", "written relpred site,term,rel\nwritten relpred site", "written order given twice: relpred"},
        {"written multized zed1", "written multised zed1", "a written order of no constructor: multised"},
    };
    for (const Case &c : cases) {
        std::string err = generate(replaced(t, c.from, c.to));
        EXPECT_NE(err.find(c.message), std::string::npos) << c.message << "\n" << err;
        EXPECT_TRUE(std::regex_search(err, std::regex("cells\\.def:[0-9]+: "))) << err;
    }
}

// A fact changed in the table reaches everything generated from it.
TEST(Cellgen, ChangesAreCarriedThrough) {
    const std::string t = catalogue();
    std::string dir;
    auto generated = [&](const std::string &from, const std::string &to, const char *file) {
        EXPECT_EQ(generate(replaced(t, from, to), &dir), "");
        return readfile(dir + "/" + file);
    };
    // A family's value kind: readers and makers of a plain family use the
    // cell itself; made door-valued, they go through the DOOR.
    EXPECT_NE(generated("", "", "cells.h").find("inline celltype fix_temp(celltype x) {\n    celltype c = x;"),
              std::string::npos);
    const std::string plain = "family 28 fix plain 277-277", door = "family 28 fix door 277-277";
    std::string h = generated(plain, door, "cells.h");
    EXPECT_NE(h.find("inline celltype doorfixval(doortype d)"), std::string::npos);
    EXPECT_NE(h.find("inline celltype fix_temp(celltype x) {\n    celltype c = doorfixval(x);"), std::string::npos);
    EXPECT_NE(readfile(dir + "/cells.cpp").find("    x = mkdoor(x);\n    return x;\n}\ncelltype mkfmt"), std::string::npos);
    EXPECT_NE(readfile(dir + "/layout.cpp").find("{\"fix\", 277, 277, 'd', false}"), std::string::npos);
    // A field's role: in the descriptors and the node list.
    std::string nodes = generated("| 16 term1 term @2 child | 20 term2", "| 16 term1 term @2 link | 20 term2", "nodes.def");
    EXPECT_NE(nodes.find("FIELD(ifterm, 16, term1, link, term)"), std::string::npos) << nodes.substr(0, 400);
    std::string layout = readfile(dir + "/layout.cpp");
    EXPECT_NE(layout.find("FR_LINK, AF_RANGE, 529, 565, 2, 0u, \"term1\""), std::string::npos);
    // ... and in the child table: the walks leave the link, the maker still takes it.
    EXPECT_NE(layout.find("fields_ifterm, refs_ifterm, 40u, 56u}"), std::string::npos);
    EXPECT_NE(generated("", "", "layout.cpp").find("fields_ifterm, refs_ifterm, 56u, 56u}"), std::string::npos);
    // A constructor's size: in the size table.
    std::string sizes = generated("cons 375 natbox natbox 4 | 0 val nat @1", "cons 375 natbox natbox 8 | 0 val nat @1 | 4 more int =0",
                                  "layout.cpp");
    EXPECT_NE(sizes.find("{\"natbox\", fam::natbox, 2, 8, 0, 1, fields_natbox, nullptr, 0u, 1u}"), std::string::npos);
    EXPECT_NE(sizes.find("{4, FD_INT, FH_NONE, 0, 1, FR_DATA, AF_NONE, 0, 0, 0, 0u, \"more\", nullptr}"), std::string::npos);
}
