// The templates in force as a root: they and their words' tokens survive a
// collection and a heap image, and the root reports its size.
#include <gtest/gtest.h>

#include "files.h"
#include "parsetest.h"

using namespace tarno;
using namespace parsetest;

namespace {

// Applies one root operation to each root group in a fixed order; collect, stash and grab all go
// through it, so the writing and the reading of a heap image visit the roots in the same order.
void registry(rootops op) {
    p_nil(op);
    p_n_0(op);
    symtableroot(op);
    docroots(op);
    coreroots(op);
    kitsroots(op);
    parsedefroots(op);
    tokscopesroots(op);
}
void collect() { registry(GC); }
void stash() { registry(STASH); }
void grab() { registry(GRAB); }

// Two templates in force, and the re-association they decide.
void install() {
    // Templates are kept newest first, so * ends up at the head of parsefixs.
    infix(U"_ + _", 3);
    infix(U"_ * _", 4);
}
void expectinforce() {
    ASSERT_EQ(length(parsefixs), 2u);
    // The spelling of the stored word includes the surrounding spaces.
    EXPECT_EQ(zsupport::spelling(fix_word(conslist_head(parsefixs))), " _ * _ ");
    celltype plus = findfix(yylookup(zlibtest::Z(U" _ + _ ")), parsefixs);
    ASSERT_NE(plus, bottom);
    EXPECT_EQ(static_cast<int32_t>(fix_prec(plus)), 3);
    EXPECT_EQ(wordtok(yylookup(zlibtest::Z(U"*")), ZEDLEX), tok::I);
    celltype times = conslist_head(parsefixs);
    // The re-association must still follow the stored precedences.
    EXPECT_EQ(showfrm(tfterm(A(times, {A(plus, {V(U"a"), V(U"b")}), V(U"c")}))), "(+ a (* b c))");
}

TEST(TemplateRoots, SurviveACollection) {
    inparseheap([] {
        hp_hooks.flipping = [] { return TRUE; };
        install();
        // These boxes are discarded as soon as they are made, so the collection has unreferenced
        // cells to deal with besides the roots.
        for (int i = 0; i < 1000; i++) mknatbox(i);
        gc(collect);
        expectinforce();
        // A second collection checks that the roots survive repeated collections.
        gc(collect);
        expectinforce();
    });
}

TEST(TemplateRoots, SurviveAHeapImage) {
    std::string path = testsupport::scratchdir() + "/templates.k";
    inparseheap([&] {
        hp_hooks.flipping = [] { return TRUE; };
        install();
        ASSERT_EQ(cumout(path.c_str(), 50, stash, nullptr, collect), CUMWRITTEN);
    });
    // install is never called here, so any templates found come only from the image read by cumin.
    testsupport::expectinchild([&] {
        hp_hooks.flipping = [] { return TRUE; };
        ASSERT_EQ(cumin(path.c_str(), 50, grab, nullptr), CUMREAD);
        expectinforce();
    });
}

TEST(TemplateRoots, SizeLine) {
    auto o = testsupport::inchild([] {
        startparseheap();
        install();
        // With SPACEC the root writes its size to the error stream rather than visiting cells.
        tokscopesroots(SPACEC);
    });
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_TRUE(o.err.rfind("root occupies ", 0) == 0 && o.err.find(" bytes\n") != std::string::npos) << o.err;
}

}  // namespace
