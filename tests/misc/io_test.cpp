// Small input and process operations: dgets, trimspaces, oneway, twoway.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "child.h"
#include "fatal.h"
#include "eject.h"
#include "misc.h"

using namespace tarno;
using testsupport::firstline;
using testsupport::inchild;
using testsupport::Outcome;

namespace {

// A pipe holding the given bytes, its write end closed: reads then see them
// and the end of file.
int pipeholding(const std::string &bytes) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fds[1]);
    return fds[0];
}

std::string rest(int fd) {
    std::string s;
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
}

bool isopen(int fd) { return fcntl(fd, F_GETFD) != -1; }

}  // namespace

TEST(Dgets, ReadsOneLineAndNothingMore) {
    struct Case {
        std::string input;
        int length;
        const char *line;   // null: dgets returns null
        std::string left;   // what a later read finds
    } cases[] = {
        {"line\nmore", 64, "line\n", "more"},
        {"ab", 64, nullptr, ""},              // an unfinished line is lost
        {"", 64, nullptr, ""},
        {"abcdef\n", 4, "abc", "def\n"},      // length - 1 bytes at most
        {"\nx", 2, "\n", "x"},
        {"abc\n", 1, nullptr, "abc\n"},       // no room: nothing is read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input + " length " + std::to_string(c.length));
        int fd = pipeholding(c.input);
        char buf[64];
        memset(buf, 'Z', sizeof buf);
        char *got = dgets(buf, c.length, fd);
        if (c.line == nullptr) {
            EXPECT_EQ(got, nullptr);
        } else {
            EXPECT_EQ(got, buf);
            EXPECT_STREQ(buf, c.line);
        }
        EXPECT_EQ(rest(fd), c.left);
        close(fd);
    }
}

TEST(Trimspaces, RemovesOuterWhiteSpaceOnly) {
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"  a b  ", "a b"}, {"   ", ""}, {"", ""}, {"\t x\n", "x"}, {"abc", "abc"}, {"\r\v\fz\f", "z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string copy = c.text;
        EXPECT_STREQ(trimspaces(copy.data()), c.expected);
    }
}

TEST(Oneway, MakesAPipe) {
    int r = -1, w = -1;
    oneway(&r, &w);
    // No program a child runs keeps either end.
    EXPECT_TRUE(fcntl(r, F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(fcntl(w, F_GETFD) & FD_CLOEXEC);
    ASSERT_EQ(write(w, "hi", 2), 2);
    close(w);
    EXPECT_EQ(rest(r), "hi");
    close(r);
}

TEST(Oneway, NoDescriptorsLeftIsFatal) {
    Outcome o = inchild([] {
        testsupport::nocoredump();
        programname = "prog";
        struct rlimit three = {3, 3};
        setrlimit(RLIMIT_NOFILE, &three);
        int r, w;
        oneway(&r, &w);
    });
    EXPECT_EQ(firstline(o.err), "prog: pipe failed in oneway.  Ejecting...\n");
}

TEST(Twoway, KeepsTheConversationAboveThreeAndClosesTheLowOnes) {
    // With standard input closed the first pipe falls on 0 (and maybe 3).
    Outcome o = inchild([] {
        close(0);
        bool before[4];
        for (int fd = 0; fd < 4; fd++) before[fd] = isopen(fd);
        int from0, to0, from1, to1;
        twoway(&from0, &to0, &from1, &to1);
        int fds[] = {from0, to0, from1, to1};
        for (int fd : fds) printf("%s%s ", fd >= 4 ? "high" : "low", fcntl(fd, F_GETFD) & FD_CLOEXEC ? "" : "+exec");
        printf("%s ", from0 != to0 && from0 != from1 && from0 != to1 && to0 != from1 && to0 != to1 &&
                              from1 != to1 ? "distinct" : "shared");
        for (int fd = 0; fd < 4; fd++) printf("%d", isopen(fd) == before[fd] ? 1 : 0);
        char c = 0, d = 0;
        if (write(to0, "a", 1) == 1 && read(from0, &c, 1) == 1 && write(to1, "b", 1) == 1 &&
            read(from1, &d, 1) == 1)
            printf(" %c%c", c, d);
    });
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(o.out, "high high high high distinct 1111 ab");
}

TEST(Twoway, FailuresAreFatal) {
    // The lowest free descriptors decide where pipes may go; the descriptor
    // limit then lets exactly the wanted steps succeed.
    struct Case {
        int close0;          // 1: standard input closed first
        int allowed;         // free descriptors under the limit
        const char *text;
    } cases[] = {
        {0, 0, "prog: pipe p1 failed in twoway.  Ejecting...\n"},
        {0, 2, "prog: pipe p2 failed in twoway.  Ejecting...\n"},
        {1, 4, "prog: dup failed in twoway.  Ejecting...\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = inchild([&] {
            testsupport::nocoredump();
            programname = "prog";
            for (int fd = 3; fd < 1024; fd++) close(fd);
            if (c.close0) close(0);
            // Free descriptors below the limit: 0 (when closed) and 3 up.
            int limit = 3 + c.allowed - c.close0;
            struct rlimit r = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            setrlimit(RLIMIT_NOFILE, &r);
            int from0, to0, from1, to1;
            twoway(&from0, &to0, &from1, &to1);
        });
        EXPECT_EQ(firstline(o.err), c.text);
    }
}
