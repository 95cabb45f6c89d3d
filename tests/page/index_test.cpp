// The index and informal text: the lines an index paragraph feeds the index
// builder for a checked document (schemas with their components, free types
// with their constructors, given sets; nothing for what was not typeset or
// for an inclusion), the builder's output on the troff input with our own
// standard output untouched, and informal text with characters beyond
// eight bits.  Also zpage with both kinds of paragraph.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "files.h"
#include "pagesession.h"
#include "session.h"

using namespace tarno;
using namespace pagesession;

namespace {

const std::string LS = "\u2028", PS = "\u2029";

// The document of every kind, with a schema that includes another, informal
// text (its line ended as the troff converter passes it on), and an index.
std::string indexed() {
    return everykind("a | b") + "\u250cH S; z : T" + LS + "|" + LS + "z = z" + PS + "Some text \u00e9 \u2200 x.\n" +
           "\ue003" + LS + "\u2500[U]" + PS;
}

// An index builder that marks each line it reads.
std::string markingbuilder(const std::string &dir) {
    std::string path = dir + "/specindex";
    testsupport::writefile(path, "#!/bin/sh\necho '.\\\" index'\nsed 's/^/IX /'\n");
    chmod(path.c_str(), 0755);
    return path;
}

celltype find(celltype doc, unsigned kind) {
    for (celltype l = doc_defs(doc); l != nil; l = conslist_tail(l))
        if (kindof(doordefval(conslist_head(l))) == kind) return conslist_head(l);
    return bottom;
}

TEST(Index, LinesOfTheTypesetParagraphs) {
    // Beside the scratch directory, which the check starts afresh.
    std::string dir = testsupport::scratchdir() + ".files";
    std::filesystem::create_directories(dir);
    std::string builder = markingbuilder(dir), out = dir + "/troff.in";
    testsupport::Outcome o = inchecked(indexed(), "spec", "groff", [&](const checked &c) {
        EXPECT_FALSE(c.flawed);
        celltype spec = section("spec");
        // Every paragraph typeset on page 7 but the generic box of g and h.
        for (celltype l = doc_defs(spec); l != nil; l = conslist_tail(l)) {
            celltype def = conslist_head(l);
            unsigned k = kindof(doordefval(def));
            bool generic = k == con::axidef && axidef_gens(def) != nil && axidef_box(def) == con::anonbox;
            if ((k == con::axidef || k == con::datdef || k == con::givdef) && !generic) setdefpage(def, 7);
        }
        FILE *fp = fopen(out.c_str(), "w");
        troffconnection t = {nullptr, fp, FALSE, writetofile(fp), SCREEN};
        writeln(t.outlp, ".\\\" before");
        specindexpath = builder.c_str();
        celltype index = find(spec, con::indexdef);
        ASSERT_NE(index, bottom);
        putdef(&t, index, con::setstyle);
        writeln(t.outlp, ".\\\" after");
        fclose(fp);
        // Our own standard output still works.
        printf("still here\n");
    });
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("still here\n"), std::string::npos) << o.out;
    EXPECT_EQ(testsupport::readfile(out), ".\\\" before\n.\\\" index\n"
                                          "IX T \\fIg\\fP`7\n"
                                          "IX S \\fIv\\fP`7\nIX x \\fIv\\fP`7\n"
                                          "IX f \\fIv\\fP`7\n"
                                          "IX F \\fIt\\fP`7\nIX a \\fIc\\fP`7\nIX b \\fIc\\fP`7\n"
                                          "IX G \\fIv\\fP`7\nIX y \\fIv\\fP`7\n"
                                          "IX H \\fIv\\fP`7\nIX x \\fIv\\fP`7\nIX z \\fIv\\fP`7\n"
                                          "IX U \\fIg\\fP`7\n"
                                          ".\\\" after\n");
}

TEST(Index, InformalTextAsItStands) {
    testsupport::Outcome o = inchecked(indexed(), "spec", "groff", [&](const checked &) {
        celltype informal = find(section("spec"), con::informaldef);
        ASSERT_NE(informal, bottom);
        troffconnection t = {nullptr, nullptr, FALSE, writetostr(), SCREEN};
        putdef(&t, informal, con::setstyle);
        // Latin-1 as its byte, beyond it troff's Unicode escape.
        EXPECT_EQ(std::string(t.outlp->u.s.str), "Some text \xe9 \\[u2200] x.\n");
        endwritetostr(t.outlp);
    });
    EXPECT_EQ(o.exitstatus, 0) << o.out << o.err;
}

TEST(Index, ZpageTypesetsIndexAndInformalText) {
    std::string dir = testsupport::scratchdir();
    std::string builder = markingbuilder(dir);
    testsupport::writefile(dir + "/spec.z", "");
    testsupport::Outcome o = testsupport::runprogram({ZPAGE, "-a", "-X", builder, "spec"}, indexed(),
                                                     {"TARNOPATH=" + dir, "MARKUP=groff"});
    EXPECT_EQ(o.exitstatus, 0) << o.err;
    // Nothing typeset on a page in the plain style: the builder's output
    // alone, and what follows the index still reaches standard output.
    size_t index = o.out.find(".\\\" index\n");
    ASSERT_NE(index, std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("IX "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Some text"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[U]", index), std::string::npos) << o.out;
}

}  // namespace
