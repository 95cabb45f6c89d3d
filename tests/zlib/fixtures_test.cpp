// The fixtures of checked syntax and the test support around them: each
// fixture's dump is a golden file; a fixture built twice dumps the same and
// shares no declaration with the first build; the dump shows sharing.
// Setting ZLIB_REGOLD=1 in the environment rewrites the golden files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files.h"
#include "zdump.h"
#include "zfixtures.h"
#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;
using namespace zsupport;

namespace {

std::string dumpall(const std::vector<celltype> &roots) {
    std::string s;
    for (celltype r : roots) s += dump(r) + "\n";
    return s;
}

class Fixtures : public ::testing::TestWithParam<int> {};

TEST_P(Fixtures, DumpIsGoldenAndStableAndABuildIsFresh) {
    const fixture &f = fixtures[GetParam()];
    std::string golden = std::string(ZLIB_GOLDEN) + "/" + f.name + ".dump";
    auto o = testsupport::inchild([&] {
        startzheap();
        builder b;
        b.prelude();
        std::vector<celltype> first = f.build(b);
        std::string text = dumpall(first);
        fputs(text.c_str(), stdout);
        // Building again leaves the first build as it was.
        snapshot s(first[0]);
        builder again;
        again.prelude();
        std::vector<celltype> second = f.build(again);
        if (dumpall(second) != text) fprintf(stderr, "a second build dumps differently\n");
        for (size_t i = 0; i < first.size(); i++) {
            std::string why = freshness(second[i], first[i]);
            if (!why.empty()) fprintf(stderr, "%s", why.c_str());
        }
        if (!s.unchanged()) fprintf(stderr, "the snapshot changed\n");
    });
    EXPECT_EQ(o.err, "");
    if (getenv("ZLIB_REGOLD") != nullptr) testsupport::writefile(golden, o.out);
    EXPECT_EQ(o.out, testsupport::readfile(golden));
}

INSTANTIATE_TEST_SUITE_P(All, Fixtures, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return fixtures[i.param].name; });

TEST(Dump, LabelsSharedCellsAndTheWalksSeeBinders) {
    inheap([] {
        builder b;
        b.prelude();
        celltype g = fixtures[0].build(b)[0];
        std::string d = dump(g);
        // x and y share one tyte; the chain's middle operand y is one cell.
        celltype hyp = conslist_head(hyp_schs(thmdef_hyp(g)));
        celltype x = consdecls_fore(textsch_decls(hyp));
        celltype y = consdecls_fore(consdecls_rear(textsch_decls(hyp)));
        EXPECT_EQ(vardec_tyte(x), vardec_tyte(y));
        celltype chain = textsch_pred(hyp);
        celltype left = relpred_term(logpred_pred1(chain)), right = relpred_term(logpred_pred2(chain));
        EXPECT_EQ(consterms_fore(consterms_rear(tupleterm_terms(left))),
                  consterms_fore(tupleterm_terms(right)));
        EXPECT_NE(d.find("tyte=#"), std::string::npos);
        // Labels are defined once and met again.
        EXPECT_NE(d.find("#1="), std::string::npos);
        EXPECT_NE(d.find("#1#"), std::string::npos);
        // The binders: X, x, y, z; the prelude's declarations are links.
        EXPECT_EQ(binders(g).size(), 4u);
        EXPECT_NE(freshness(g, g), "");
        snapshot s(g);
        setvardecsyn(x, TRUEBOOLE);
        EXPECT_FALSE(s.unchanged());
    });
}

}  // namespace
