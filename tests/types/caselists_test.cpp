// The case lists of the cell families (caselists.h): each enumerates its
// family's constructors with their numbers, and caseof takes a cell of the
// family, through its DOOR for a door-valued one, and refuses any other with
// the caller's badcons report.
#include <gtest/gtest.h>

#include <map>

#include "typestest.h"

using namespace tarno;
using testsupport::expectinchild;
using typestest::badconsline;
using typestest::fatalline;

namespace {

// What the case lists say of one family, gathered from the node list.
struct Listed {
    unsigned constructors = 0;
    unsigned first = 0, last = 0, via = 0;
};

}  // namespace

// Every constructor of the node list stands in its family's case list under
// its own name and number, each case list's range and door are its family's,
// and every number of a cell family's range is one of its constructors.
TEST(Types, CaseListsHoldTheirFamilies) {
    std::map<unsigned, Listed> listed;   // by family number
#define CONS(number, name, family)                                                                  \
    {                                                                                               \
        EXPECT_EQ(static_cast<unsigned>(consof::family::name), unsigned(number)) << #name;          \
        Listed &l = listed[fam::family];                                                            \
        l.constructors++;                                                                           \
        l.first = kindrange<consof::family>::first;                                                 \
        l.last = kindrange<consof::family>::last;                                                   \
        l.via = kindrange<consof::family>::via;                                                     \
    }
#include "nodes.def"
    for (unsigned f = 5; f < NFAMILYSLOTS; f++) {
        const familydesc &d = familytable[f];
        if (d.valuekind == 'e') {
            EXPECT_EQ(listed.count(f), 0u) << d.name;
            continue;
        }
        auto it = listed.find(f);
        ASSERT_NE(it, listed.end()) << d.name;
        const Listed &l = it->second;
        EXPECT_EQ(l.constructors, d.last - d.first + 1u) << d.name;
        EXPECT_EQ(l.first, d.first) << d.name;
        EXPECT_EQ(l.last, d.last) << d.name;
        EXPECT_EQ(l.via, d.valuekind == 'd' ? DOORK : d.valuekind == 'w' ? WELDK : 0u) << d.name;
    }
}

TEST(Types, CaseofTakesItsFamily) {
    expectinchild([] {
        heaptest::startheap();
        EXPECT_EQ(caseof<consof::term>(mkrefterm(bottom, bottom), "t"), consof::term::refterm);
        EXPECT_EQ(caseof<consof::sig>(mkvarsig(), "t"), consof::sig::varsig);
        // A declaration is reached through its DOOR, or given as the content.
        celltype dec = mkgendec(bottom);
        EXPECT_EQ(caseof<consof::dec>(dec, "t"), consof::dec::gendec);
        EXPECT_EQ(caseof<consof::dec>(doordecval(dec), "t"), consof::dec::gendec);
        // The first and last constructors of a family are in it.
        EXPECT_EQ(caseof<consof::decor>(mkindecor(), "t"), consof::decor::indecor);
        EXPECT_EQ(caseof<consof::decor>(mknatdecor(2), "t"), consof::decor::natdecor);
    });
}

TEST(Types, CaseofRefusesOtherFamilies) {
    struct Case {
        void (*run)();
        const char *what, *caller;
    };
    static const Case cases[] = {
        {[] { caseof<consof::pred>(mkrefterm(bottom, bottom), "ckpred"); }, "refterm", "ckpred"},
        // Neighbours of the family's range on either side.
        {[] { caseof<consof::decor>(mkonedecls(bottom), "below"); }, "onedecls", "below"},
        {[] { caseof<consof::decls>(mkindecor(), "above"); }, "indecor", "above"},
        {[] { caseof<consof::dec>(bottom, "nodec"); }, "bottom", "nodec"},
        {[] { caseof<consof::sig>(bottom, "nosig"); }, "bottom", "nosig"},
        // A plain family is not looked for behind a DOOR; a door-valued one
        // reports the DOOR it was given.
        {[] { caseof<consof::term>(mkgendec(bottom), "noterm"); }, "DOOR onto gendec", "noterm"},
        {[] { caseof<consof::def>(mkgendec(bottom), "nodef"); }, "DOOR onto gendec", "nodef"},
        {[] { caseof<consof::dec>(mkvarsig(), "novardec"); }, "varsig", "novardec"},
    };
    for (const Case &c : cases) EXPECT_EQ(fatalline(c.run), badconsline(c.what, c.caller)) << c.caller;
}
