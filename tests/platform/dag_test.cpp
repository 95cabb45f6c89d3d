// The graph layout program: layers by longest path with children in their
// "ordered" order; through GNU troff, the nodes named in the order of the
// marks in the typeset file, troff's answers between the pictures, a whole
// typeset document per ".GT" file, only "Z:End of dag" and a message naming
// the line for a malformed picture, and dagcopy's copy of its input.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "files.h"
#include "graph.h"

using testsupport::Outcome;

namespace {

std::vector<std::string> split(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The "Z:" lines of troff's error stream, without the prefix.
std::vector<std::string> answers(const std::string &err) {
    std::vector<std::string> out;
    for (const std::string &line : split(err))
        if (line.rfind("Z:", 0) == 0) out.push_back(line.substr(2));
    return out;
}

// The texts between each start mark of a typeset file and the end mark
// after it, in the order of the file.
std::vector<std::string> markedtexts(const std::string &dit) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string &line : split(dit)) {
        if (line == "x X ZS") {
            out.emplace_back();
            inside = true;
        } else if (line.rfind("x X Z", 0) == 0) {
            inside = false;
        } else if (inside && line.size() > 1 && line[0] == 't') {
            out.back() += line.substr(1);
        }
    }
    return out;
}

dag::picture laidout(const std::string &statements) {
    dag::picture p;
    dag::fault f;
    std::vector<std::string> lines = split(".GS 6.5 9\n" + statements + ".GE\n");
    EXPECT_TRUE(dag::readpicture(lines, 1, p, f)) << f.line << ": " << f.what;
    EXPECT_TRUE(dag::layout(p, f)) << f.line << ": " << f.what;
    return p;
}

std::vector<std::string> names(const dag::picture &p, const std::vector<size_t> &nodes) {
    std::vector<std::string> out;
    for (size_t v : nodes) out.push_back(p.nodes[v].name);
    return out;
}

TEST(DagLayout, LayersByLongestPathChildrenInTheirOrder) {
    // r has children c, b, a in that order; a is also below b, so it goes
    // one layer further down; e stands apart, after the root.
    dag::picture p = laidout("e;\nr;\nordered r c b a;\nordered b a;\nordered c d;\n");
    ASSERT_EQ(p.layers.size(), 3u);
    EXPECT_EQ(names(p, p.layers[0]), (std::vector<std::string>{"e", "r"}));
    EXPECT_EQ(names(p, p.layers[1]), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(names(p, p.layers[2]), (std::vector<std::string>{"d", "a"}));
    EXPECT_EQ(names(p, dag::drawingorder(p)), (std::vector<std::string>{"e", "r", "c", "b", "d", "a"}));
}

TEST(DagLayout, ADeepChainIsLaidOutWithoutRecursion) {
    std::string chain;
    const int n = 20000;
    for (int i = 0; i < n; i++) chain += "ordered n" + std::to_string(i) + " n" + std::to_string(i + 1) + ";\n";
    dag::picture p = laidout(chain);
    EXPECT_EQ(p.layers.size(), size_t(n + 1));
}

TEST(DagLayout, LabelsNeverHoldTroffsCommentEscape) {
    EXPECT_EQ(dag::safelabel("a\\\"b\\(ZS\\\\"), "a\\(dqb\\(ZS\\\\");
    EXPECT_EQ(dag::safelabel("end\\"), "end\\e");
}

class Dag : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::scratchdir(); }
    Outcome run(const std::string &input, const std::string &program = "dag") {
        return testsupport::runprogram({testsupport::bindir() + "/" + program, "-G0"}, input, {"TMP=" + dir});
    }
    std::string dir;
};

const char *tree =
    ".GS 6.5 9\n"
    "draw nodes as Plaintext;\n"
    "draw d40 label \"\\(ZSroot40\\(ZE\";\n"
    "draw d41 label \"\\(ZS\\h'+5n'open41\\(Zm\";\n"
    "draw d42 as Ellipse;\n"
    "draw d42 label \"\\(ZSagain's \\\"d42\\\"\\(ZE\";\n"
    "draw d43 label \"\\(ZS\\*(fIlemma43\\fP\\(ZE\";\n"
    "draw d44 label \"\\(ZSfour44\\(ZE\";\n"
    "d40;\n"
    "ordered d40 d44 d42 d41;\n"
    "ordered d42 d43;\n"
    "ordered d44 d43;\n"
    ".GE\n";

TEST_F(Dag, NamesTheNodesInTheOrderOfTheirMarks) {
    Outcome o = run(".GT >" + dir + "/ring1\n" + tree);
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::vector<std::string> z = answers(o.err);
    ASSERT_EQ(z.size(), 6u) << o.err;
    EXPECT_EQ(z.back(), "End of dag");
    std::vector<std::string> marked = markedtexts(testsupport::readfile(dir + "/ring1"));
    ASSERT_EQ(marked.size(), 5u) << "one start mark per label";
    for (size_t i = 0; i < marked.size(); i++) {
        std::string id = z[i].substr(1);
        ASSERT_EQ(z[i][0], 'd');
        EXPECT_NE(marked[i].find(id), std::string::npos) << i << ": " << marked[i] << " is not " << z[i];
    }
    EXPECT_EQ(z[0], "d40");
    EXPECT_EQ(z[4], "d43") << "a lemma below two steps is one layer further down";
}

TEST_F(Dag, AnswersTroffBetweenPicturesWithAWholeDocumentPerFile) {
    std::string input = "'tm Z:first \\n(ZP\n.GT >" + dir + "/ring1\n'nr ZP 12\n'tm Z:\\n(ZP\n" + tree +
                        "'tm Z:after\n.GT >" + dir + "/ring2\n'tm Z:\\n(ZP \\*(zI\n" +
                        ".GS 6.5 9\ndraw d7 label \"\\(ZSseven\\(ZE\";\nd7;\n.GE\n";
    Outcome o = run(input);
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    std::vector<std::string> z = answers(o.err);
    std::vector<std::string> expected = {"first 10", "12", "d40", "d44", "d42", "d41", "d43", "End of dag",
                                         "after", "10 I", "d7", "End of dag"};
    EXPECT_EQ(z, expected) << o.err << "\nthe second file's troff starts afresh";
    for (const char *ring : {"/ring1", "/ring2"}) {
        std::string dit = testsupport::readfile(dir + ring);
        EXPECT_EQ(dit.rfind("x T ps\n", 0), 0u) << ring;
        EXPECT_TRUE(dit.ends_with("x stop\n")) << ring;
    }
    EXPECT_EQ(markedtexts(testsupport::readfile(dir + "/ring2")), (std::vector<std::string>{"seven"}));
}

TEST_F(Dag, AMalformedPictureNamesItsLineAndOnlyEnds) {
    struct {
        const char *body;
        int line;   // of the picture's lines, .GS being 1
    } cases[] = {
        {"draw d1 label \"open;\n", 2},
        {"d1;\ndraw d1 as Box;\n", 3},
        {"d1;\nordered d1 d2\n", 3},
        {"d1;\nd2 d3;\n", 3},
        {"ordered d1 d2;\nordered d2 d3;\nordered d3 d1;\n", 2},
        {"ordered d1 d1;\n", 2},
    };
    for (const auto &c : cases) {
        std::string input = "'tm Z:x\n.GS 6.5 9\n" + std::string(c.body) + ".GE\n" +
                            ".GS\ndraw d9 label \"\\(ZSnine\\(ZE\";\n.GE\n";
        Outcome o = run(input);
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(answers(o.err), (std::vector<std::string>{"x", "End of dag", "d9", "End of dag"})) << c.body;
        std::string line = "dag: line " + std::to_string(c.line + 1) + ": ";
        EXPECT_NE(o.err.find(line), std::string::npos) << c.body << o.err;
    }
    // A picture the input ends in names its .GS line.
    Outcome o = run("'tm Z:x\n.GS\nd1;\n");
    EXPECT_EQ(answers(o.err), (std::vector<std::string>{"x", "End of dag"}));
    EXPECT_NE(o.err.find("dag: line 2: "), std::string::npos) << o.err;
}

TEST_F(Dag, DagcopyKeepsACopyOfItsInput) {
    std::string input = std::string(".GT >") + dir + "/ring1\n" + tree;
    Outcome o = run(input, "dagcopy");
    ASSERT_EQ(o.exitstatus, 0) << o.err;
    EXPECT_EQ(answers(o.err).size(), 6u);
    std::vector<std::string> copies;
    DIR *dp = opendir(dir.c_str());
    for (dirent *e; dp != nullptr && (e = readdir(dp)) != nullptr;)
        if (std::string(e->d_name).rfind("dagcopy.", 0) == 0) copies.push_back(e->d_name);
    if (dp != nullptr) closedir(dp);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testsupport::readfile(dir + "/" + copies[0]), input);
}

}  // namespace
