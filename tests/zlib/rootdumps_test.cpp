// The root dumps: the core roots written to a stand-in peer in both stream
// modes, with its acknowledgements in the lazy mode only, a long
// acknowledgement that leaves nothing behind, and the core and toolkit
// roots read back equal to those written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zlibtest.h"

using namespace tarno;
using namespace zlibtest;

namespace {

// The stand-in peer: its answers are waiting on the input, and what the
// roots' writer sends it is kept to be read back as streams.
struct peer {
    std::string answers;
    FILE *in;
    char *sent = nullptr;
    size_t sentlen = 0;
    FILE *out;
    explicit peer(std::string a) : answers(std::move(a)) {
        in = fmemopen(answers.data(), answers.size() + 1, "r");
        out = open_memstream(&sent, &sentlen);
    }
    ~peer() {
        fclose(in);
        free(sent);
    }
    // What is left of the answers after the writer is done.
    std::string unread() {
        std::string rest;
        for (int c = getc(in); c != EOF && c != 0; c = getc(in)) rest += static_cast<char>(c);
        return rest;
    }
    // The streams sent, each read back as cells.
    std::vector<celltype> streams() {
        fclose(out);
        out = nullptr;
        FILE *f = fmemopen(sent, sentlen, "r");
        std::vector<celltype> got;
        for (int c = getc(f); c != EOF; c = getc(f)) {
            ungetc(c, f);
            celltype x = binin(f);
            if (x == 0) break;
            got.push_back(x);
        }
        fclose(f);
        return got;
    }
};

TEST(RootDumps, LazyModeWaitsForEachAcknowledgement) {
    inheap([] {
        Bmode = BIOLAZY;
        std::string longline(200, 'y');
        peer p(longline + "\nok\nok\nok\nTAIL");
        binoutcoreroots(p.in, p.out);
        // Four lines read, the long one whole: the rest is untouched.
        EXPECT_EQ(p.unread(), "TAIL");
        // The names, then each declaration as a door followed by its
        // contents: ten streams.
        std::vector<celltype> got = p.streams();
        ASSERT_EQ(got.size(), 10u);
        EXPECT_EQ(kindof(got[0]), con::litname);
        EXPECT_EQ(kindof(got[1]), con::litname);
        for (int i : {3, 5, 7, 9}) EXPECT_EQ(kindof(got[static_cast<size_t>(i)]), con::vardec) << i;
    });
    EXPECT_EQ(fatalline([] {
                  Bmode = BIOLAZY;
                  peer p("ok\n");
                  binoutcoreroots(p.in, p.out);
              }),
              testsupport::ejected("binoutcoreroots failed"));
}

TEST(RootDumps, EagerModeReadsNothingAndReadsBackEqual) {
    inheap([] {
        Bmode = BIOEAGER;
        peer p("X");
        celltype before[] = {normrandname, seqrandname, memdec, equalsdec, psdec, proddec};
        celltype words[] = {memword, equalsword, psword, prodword};
        binoutcoreroots(p.in, p.out);
        EXPECT_EQ(p.unread(), "X");
        std::vector<celltype> got = p.streams();
        ASSERT_EQ(got.size(), 6u);
        FILE *f = fmemopen(p.sent, p.sentlen, "r");
        binincoreroots(f);
        fclose(f);
        celltype after[] = {normrandname, seqrandname, memdec, equalsdec, psdec, proddec};
        for (int i = 0; i < 6; i++) EXPECT_TRUE(equal(before[i], after[i])) << i;
        celltype wafter[] = {memword, equalsword, psword, prodword};
        for (int i = 0; i < 4; i++) EXPECT_TRUE(equal(words[i], wafter[i])) << i;
        EXPECT_EQ(litname_word(vardec_name(memdec)), memword);
    });
}

TEST(RootDumps, ToolkitWordsReadBackInOrder) {
    inheap([] {
        peer p("");
        std::vector<celltype> before;
#define KEEP(r) before.push_back(r);
        TARNO_KITS_ROOTS(KEEP)
        binoutkitsroots(p.out);
        std::vector<celltype> got = p.streams();
        EXPECT_EQ(got.size(), 44u);
        FILE *f = fmemopen(p.sent, p.sentlen, "r");
        bininkitsroots(f);
        fclose(f);
#undef KEEP
        std::vector<celltype> after(before.size(), 0);
        size_t i = 0;
#define BACK(r) after[i++] = r;
        TARNO_KITS_ROOTS(BACK)
#undef BACK
        for (size_t j = 0; j < before.size(); j++) EXPECT_TRUE(equal(before[j], after[j])) << j;
        EXPECT_EQ(arithmosdec, bottom);   // the declarations are not sent
    });
}

}  // namespace
