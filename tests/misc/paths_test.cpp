// Installation paths, the current and temporary directories, the small path
// operations, and the search for input files.  The root, the current
// directory and the search list are read once per process, so every test of
// them runs in a child that sets the environment itself.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "child.h"
#include "fatal.h"
#include "eject.h"
#include "files.h"
#include "misc.h"

using namespace tarno;
using testsupport::firstline;
using testsupport::inchild;
using testsupport::Outcome;

namespace fs = std::filesystem;

namespace {

// Writes a path on standard output, "null" for none, and gives it back.
void show(char *path) {
    printf("%s\n", path != nullptr ? path : "null");
    myfree(path);
}

void touch(const std::string &path) { testsupport::writefile(path, ""); }

}  // namespace

TEST(Rooted, PrefixesRelativePathsWithTheRootReadOnce) {
    std::string root = testsupport::scratchdir();
    Outcome o = inchild([&] {
        setenv("TARNO", root.c_str(), 1);
        show(rooted("orv/lib/Zletters"));
        setenv("TARNO", "/elsewhere", 1);
        show(rooted("x"));
        const char *abs = "/abs/path";
        char *copy = rooted(abs);
        printf("%s %s\n", copy, copy != abs ? "copied" : "same");
        myfree(copy);
    });
    EXPECT_EQ(o.out, root + "/orv/lib/Zletters\n" + root + "/x\n/abs/path copied\n");
}

TEST(Atvark, TellsWhetherTheSiteMarkerExists) {
    std::string root = testsupport::scratchdir();
    Outcome o = inchild([&] {
        setenv("TARNO", root.c_str(), 1);
        printf("%d", atvark());
        touch(root + "/atvark");
        printf("%d", atvark());
    });
    EXPECT_EQ(o.out, "01");
}

TEST(Getpwd, AsksOnceAndHasNoLengthLimit) {
    // Deeper than the customary 256-byte buffer.
    std::string dir = testsupport::scratchdir();
    for (int i = 0; i < 6; i++) dir += "/" + std::string(60, static_cast<char>('a' + i));
    fs::create_directories(dir);
    Outcome o = inchild([&] {
        if (chdir(dir.c_str()) != 0) return;
        printf("%s\n", getpwd());
        if (chdir("/") != 0) return;
        printf("%s\n", getpwd());
    });
    std::string real = fs::canonical(dir).string();
    EXPECT_EQ(o.out, real + "\n" + real + "\n");
}

TEST(Tmpdir, FromTmpOrTheDefault) {
    Outcome o = inchild([] {
        setenv("TMP", "/some/where", 1);
        inittmpdir();
        printf("%s\n", tmpdir);
        unsetenv("TMP");
        inittmpdir();
        printf("%s\n", tmpdir);
    });
    // The customary default, where this system has it.
    struct stat st;
    bool usrtmp = stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode);
    EXPECT_EQ(o.out, std::string("/some/where\n") + (usrtmp ? "/usr/tmp\n" : "/tmp\n"));
}

TEST(Changesuffix, ReplacesFromTheLastDot) {
    struct Case {
        const char *path, *suffix, *expected;
    } cases[] = {
        {"/home/u/spec.z", ".dit", "/home/u/spec.dit"},
        {"a.b.z", ".tex", "a.b.tex"},
        {"doc.", ".z", "doc.z"},
        {"/dir.d/doc", ".z", "/dir.z"},   // the last dot of the whole path
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        char *got = changesuffix(c.path, c.suffix);
        EXPECT_STREQ(got, c.expected);
        myfree(got);
    }
    Outcome o = inchild([] {
        testsupport::nocoredump();
        programname = "prog";
        changesuffix("/home/u/spec", ".dit");
    });
    EXPECT_EQ(firstline(o.err), "prog: changesuffix requires an existing suffix.  Ejecting...\n");
}

TEST(Dirname, UpToTheLastSlash) {
    struct Case {
        const char *path, *expected;
    } cases[] = {
        {"/x", "/"}, {"/", "/"}, {"name", "name"}, {"/a/b/c", "/a/b"}, {"a/b", "a"}, {"a/", "a"}, {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        char *got = dirname(c.path);
        EXPECT_STREQ(got, c.expected);
        myfree(got);
    }
}

class Findinput : public ::testing::Test {
protected:
    void SetUp() override { dir = fs::canonical(testsupport::scratchdir()).string(); }
    // Runs fn in a child working in the scratch directory, TARNOPATH set to
    // path (or unset when null).
    Outcome run(const char *path, const std::function<void()> &fn) {
        return inchild([&] {
            if (chdir(dir.c_str()) != 0) return;
            if (path == nullptr)
                unsetenv("TARNOPATH");
            else
                setenv("TARNOPATH", path, 1);
            fn();
        });
    }
    std::string dir;
};

TEST_F(Findinput, UnsetPathIsTheCurrentDirectoryThenTheLibrary) {
    fs::create_directories(dir + "/sub");
    fs::create_directories(dir + "/root/orv/lib");
    for (const char *f : {"/doc.z", "/sub/doc.z", "/root/orv/lib/doc.z", "/root/orv/lib/kit.k"}) touch(dir + f);
    std::string root = dir + "/root";
    Outcome o = run(nullptr, [&] {
        setenv("TARNO", root.c_str(), 1);
        show(findinput("doc", ".z"));        // the current directory first
        show(findinput("kit", ".k"));        // then the installation's library
        show(findinput("./doc", ".z"));      // a name with a slash as written
        show(findinput("sub/doc", ".z"));
        show(findinput("orv/lib/kit", ".k"));
        setenv("TARNOPATH", "", 1);          // looked up again at the next search
        show(findinput("doc", ".z"));
        show(findinput("kit", ".k"));        // the library only when unset
    });
    EXPECT_EQ(o.out, dir + "/doc.z\n" + root + "/orv/lib/kit.k\n" + dir + "/./doc.z\n" + dir + "/sub/doc.z\nnull\n" +
                         dir + "/./doc.z\nnull\n");
}

TEST_F(Findinput, DirectoriesAreSearchedInOrder) {
    fs::create_directories(dir + "/a");
    fs::create_directories(dir + "/b/sub");
    for (const char *f : {"/a/x", "/x", "/b/x"}) touch(dir + f);
    Outcome o = run("a::b", [&] {
        for (const char *f : {"/a/x", "/x", "/b/x", ""}) {
            show(findinput("x", ""));
            if (*f != '\0') unlink((dir + f).c_str());
        }
        show(findinput("sub", ""));          // a directory exists too
        setenv("TARNOPATH", "/", 1);         // the list is kept once built
        show(findinput("sub", ""));
    });
    EXPECT_EQ(o.out, dir + "/a/x\n" + dir + "/./x\n" + dir + "/b/x\nnull\n" + dir + "/b/sub\n" +
                         dir + "/b/sub\n");
}

TEST_F(Findinput, AbsoluteElementsAndLongCandidates) {
    std::string deep = dir;
    for (int i = 0; i < 5; i++) deep += "/" + std::string(70, static_cast<char>('p' + i));
    fs::create_directories(deep);
    touch(deep + "/heap.k");
    std::string path = "nowhere:" + deep;
    Outcome o = run(path.c_str(), [] { show(findinput("heap", ".k")); });
    EXPECT_EQ(o.out, deep + "/heap.k\n");
}

TEST_F(Findinput, AbsoluteNamesDoNotUseThePath) {
    touch(dir + "/doc.z");
    std::string path = dir;
    for (const char *tarnopath : {static_cast<const char *>(nullptr), path.c_str()}) {
        SCOPED_TRACE(tarnopath ? "TARNOPATH set" : "TARNOPATH unset");
        Outcome o = run(tarnopath, [&] {
            show(findinput((dir + "/doc").c_str(), ".z"));
            show(findinput("/doc", ".z"));   // not looked for in the path's directory
            show(findinput((dir + "/doc.z").c_str(), nullptr));
        });
        EXPECT_EQ(o.out, dir + "/doc.z\nnull\n" + dir + "/doc.z\n");
    }
}
