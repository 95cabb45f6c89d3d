// The graph window's pictures through the fake troff, with a pipe as the
// relay: proof trees of hand-built goals (steps with open, closed and
// shared sub-goals, a second attempt, a suspended tactic, a lemma),
// dependency graphs with a shared dependency, labels that hold no raw
// double quote, and the ring of ten typeset files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "pagesession.h"
#include "trofffixture.h"
#include "zpage.h"

using namespace tarno;
using namespace zpage;
using zsupport::builder;
using zsupport::list;

namespace {

// The labels of the commands of the hand-built steps.
std::map<celltype, std::string> &labels() {
    static std::map<celltype, std::string> m;
    return m;
}
std::string testlabel(celltype cmd) { return labels().at(cmd); }

// The graph window's connection to the fake troff and its relay, a pipe.
struct graphwindow {
    std::string dir, log;
    troffconnection c{};
    pid_t pid = -1;
    FILE *shown = nullptr;   // the relay's end of the pipe

    graphwindow() {
        dir = testsupport::scratchdir();
        log = dir + "/troff.log";
        tmpdir = mystrdup(dir.c_str());
        pid = pagetest::starttroff(&c, pagetest::faketroff(log), PAPER);
        int fds[2];
        if (pipe(fds) != 0) abort();
        shown = fdopen(fds[0], "r");
        pagesession.cmdlabel = testlabel;
        pacecatoutfp = fdopen(fds[1], "w");
    }
    ~graphwindow() {
        pagetest::endtroff(&c, pid);
        fclose(pacecatoutfp);
        fclose(shown);
    }

    // The last picture troff read, from its ".GT" line to its ".GE" line,
    // once troff has answered a question after it.
    std::string picture() {
        askpage(&c);
        std::string all = testsupport::readfile(log);
        size_t from = all.rfind(".GT >");
        size_t to = all.find(".GE\n", from);
        return from == std::string::npos || to == std::string::npos ? "" : all.substr(from, to + 4 - from);
    }
    // The next file the relay was told to show.
    std::string next() {
        char line[4096];
        if (fgets(line, sizeof line, shown) == nullptr) return "";
        std::string s = line;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
};

std::string id(celltype door) { return "d" + std::to_string(doorid(door)); }

celltype goal(const char32_t *name = nullptr) {
    celltype g = mkthmdef(nil, nil, mkhyp(nil, nil), nil);
    if (name != nullptr) setthmdefword(g, builder::word(name));
    return g;
}

celltype command(const std::string &label) {
    celltype cmd = mkannotationcmd(nil);
    labels()[cmd] = label;
    return cmd;
}

// The goal proved (so far) by a step of that label with the sub-goals;
// earlier attempts go after it in the list of attempts.
void step(celltype g, const std::string &label, const std::vector<celltype> &sons,
          const std::vector<celltype> &others = {}) {
    celltype tac = mkfailtac();
    for (auto it = others.rbegin(); it != others.rend(); ++it) tac = mklisttac(*it, tac);
    tac = mklisttac(mksucctac(nil, list(sons), nil, command(label)), tac);
    setthmdeftac(g, tac);
}

// Replaces each "%N" of the text with the node name of ids[N].
std::string expand(std::string text, const std::vector<celltype> &ids) {
    for (size_t i = ids.size(); i-- > 0;) {
        std::string key = "%" + std::to_string(i);
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), id(ids[i]));
    }
    return text;
}

TEST(ProofTrees, AStepWithThreeSubgoalsOneOpen) {
    inpage([](builder &) {
        graphwindow w;
        celltype root = goal(U"Thm"), a = goal(), b = goal(), c = goal();
        step(root, "cases", {a, b, c});
        step(a, "simplify", {});
        step(c, "rewrite", {});
        putprooftree(&w.c, root);
        std::string file = w.next();
        EXPECT_EQ(file.rfind(w.dir + "/tarno", 0), 0u) << file;
        EXPECT_EQ(w.picture(), expand(".GT >" + file + "\n.GS 6.5 9\ndraw nodes as Plaintext;\n"
                                      "draw %0 label \"\\(ZScases\\(ZE\";\n"
                                      "draw %1 label \"\\(ZSsimplify\\(ZE\";\n"
                                      "draw %2 label \"\\(ZS\\h'+5n'\\(Zm\";\n"
                                      "draw %3 label \"\\(ZSrewrite\\(ZE\";\n"
                                      "%0;\n"
                                      "ordered %0 %1 %2 %3;\n"
                                      ".GE\n",
                                      {root, a, b, c}));
    });
}

// The root was tried before; its step reaches a lemma (proved, but a leaf
// here), a sub-goal under a suspended tactic, and twice a sub-goal that two
// steps reach.  The goals: root, lemma, suspended, left, right, shared.
std::vector<celltype> branchingtree() {
    celltype root = goal(), lemma = goal(U"Lemma"), suspended = goal(), left = goal(), right = goal(),
             shared = goal(), under = goal();
    step(lemma, "unseen", {under});
    celltype earlier = mksucctac(nil, nil, nil, command("earlier"));
    step(root, "use \"Lemma\" \\ .x", {lemma, suspended, left, right}, {earlier});
    setthmdeftac(suspended, mklisttac(mkresumetac(mkskiptac(), command("resume tac"), suspended), mkfailtac()));
    step(left, "split", {shared});
    step(right, "split", {shared});
    return {root, lemma, suspended, left, right, shared};
}

TEST(ProofTrees, AttemptsSuspensionsLemmasAndSharedSubgoals) {
    inpage([](builder &) {
        graphwindow w;
        std::vector<celltype> tree = branchingtree();
        putprooftree(&w.c, tree[0]);
        EXPECT_EQ(w.picture(), expand(".GT >" + w.next() + "\n.GS 6.5 9\ndraw nodes as Plaintext;\n"
                                      "draw %0 as Ellipse;\n"
                                      "draw %0 label \"\\(ZSuse \\(dqLemma\\(dq \\e \\&.x\\(ZE\";\n"
                                      "draw %1 label \"\\(ZS\\*(fILemma\\fP\\(ZE\";\n"
                                      "draw %2 label \"\\(ZSresume tac\\(Zm\";\n"
                                      "draw %3 label \"\\(ZSsplit\\(ZE\";\n"
                                      "draw %5 label \"\\(ZS\\h'+5n'\\(Zm\";\n"
                                      "draw %4 label \"\\(ZSsplit\\(ZE\";\n"
                                      "%0;\n"
                                      "ordered %0 %1 %2 %3 %4;\n"
                                      "ordered %3 %5;\n"
                                      "ordered %4 %5;\n"
                                      ".GE\n",
                                      tree));
    });
}

TEST(ProofTrees, TheLayoutProgramReadsThePicture) {
    inpage([](builder &) {
        graphwindow w;
        std::vector<celltype> tree = branchingtree();
        putprooftree(&w.c, tree[0]);
        std::string file = w.next();
        testsupport::Outcome o =
            testsupport::runprogram({testsupport::bindir() + "/dag", "-G0"}, w.picture(), {"TMP=" + w.dir});
        EXPECT_EQ(o.exitstatus, 0) << o.err;
        EXPECT_EQ(o.err, expand("Z:%0\nZ:%1\nZ:%2\nZ:%3\nZ:%4\nZ:%5\nZ:End of dag\n", tree));
        std::string dit = testsupport::readfile(file);
        EXPECT_EQ(pagetest::occurrences(dit, "x X ZS\n"), 6u) << dit;
    });
}

TEST(DependencyGraphs, ASharedDependencyOnceWithOneOrdering) {
    inpage([](builder &b) {
        graphwindow w;
        // r depends on p and q, both on s, and s on ℕ, which depends on
        // the given set 𝔸.
        celltype s = b.var(U"s", builder::power(b.ref(b.nat)));
        celltype p = b.var(U"p", builder::power(b.ref(s)));
        celltype q = b.var(U"q", builder::power(b.ref(s)));
        celltype r = b.var(U"r", builder::tuple({b.ref(q), b.ref(p)}));
        putgraph(&w.c, r);
        std::string text = w.picture();
        EXPECT_EQ(pagetest::occurrences(text, "draw " + id(s) + " label"), 1u) << text;
        EXPECT_EQ(pagetest::occurrences(text, "ordered " + id(s) + " "), 1u) << text;
        EXPECT_NE(text.find(expand("draw %0 label \"\\(ZSr\\(ZE\";\n", {r})), std::string::npos) << text;
        EXPECT_NE(text.find(expand("%0;\nordered %0 %1 %2;\nordered %1 %3;\nordered %3 %4;\n", {r, p, q, s, b.nat})),
                  std::string::npos)
            << "dependencies in name order, each ordering once: " << text;
        EXPECT_NE(text.find(expand("ordered %0 %1;\n", {q, s})), std::string::npos) << text;
        EXPECT_EQ(pagetest::occurrences(text, "ordered "), 5u) << "r, p, q, s, and N over A: " << text;
        EXPECT_EQ(pagetest::occurrences(text, "\""), 2 * pagetest::occurrences(text, " label ")) << text;
    });
}

TEST(DependencyGraphs, AtARootThatIsNoVariableEveryNodeIsLabelled) {
    inpage([](builder &b) {
        graphwindow w;
        // An instance of x typed by s depends on s, but only a variable's
        // dependencies are drawn: an ordering of them would add a node
        // without a label.
        celltype s = b.var(U"s", builder::power(b.ref(b.nat)));
        celltype x = b.var(U"x", b.ref(b.nat));
        celltype instance = mkinstdec(x, mktyte(b.ref(s)));
        ASSERT_NE(fvdec(instance, nil, nil), nil);
        putgraph(&w.c, instance);
        std::string text = w.picture();
        EXPECT_EQ(pagetest::occurrences(text, "ordered "), 0u) << text;
        EXPECT_EQ(pagetest::occurrences(text, " label "), 1u) << text;
        EXPECT_EQ(pagetest::occurrences(text, id(s)), 0u) << text;
    });
}

TEST(GraphRing, TheEleventhPictureReusesTheFirstFile) {
    inpage([](builder &b) {
        graphwindow w;
        celltype x = b.var(U"x", b.ref(b.nat));
        std::vector<std::string> files;
        for (int i = 0; i < 11; i++) {
            if (i == 10) testsupport::writefile(files[0], "the first picture");
            putgraph(&w.c, x);
            files.push_back(w.next());
            EXPECT_EQ(w.picture().rfind(".GT >" + files.back() + "\n", 0), 0u);
        }
        EXPECT_EQ(files[10], files[0]);
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 10u);
        struct stat st;
        ASSERT_EQ(lstat(files[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 0) << "emptied for the eleventh picture";
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        dwrmtmpfiles();
        for (const std::string &f : files) EXPECT_NE(access(f.c_str(), F_OK), 0) << f;
    });
}

TEST(GraphRing, ALinkInPlaceOfARingFileIsNotFollowed) {
    inpage([](builder &b) {
        graphwindow w;
        celltype x = b.var(U"x", b.ref(b.nat));
        std::vector<std::string> files;
        for (int i = 0; i < 10; i++) {
            putgraph(&w.c, x);
            files.push_back(w.next());
        }
        std::string victim = w.dir + "/victim";
        testsupport::writefile(victim, "kept");
        unlink(files[0].c_str());
        ASSERT_EQ(symlink(victim.c_str(), files[0].c_str()), 0);
        testsupport::Outcome o = testsupport::inchild([&] { dwnewtmpfile(); });
        EXPECT_NE(o.err.find("truncate failed in dwnewtmpfile"), std::string::npos) << o.err;
        EXPECT_EQ(testsupport::readfile(victim), "kept");
    });
}

}  // namespace
