// The relays pacecat and switchtail, run as the real installed programs on
// growing files, with the output read as it arrives.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "child.h"
#include "files.h"
#include "peak.h"

namespace {

using namespace testsupport;
using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// A relay running in the background: its standard input is a file or a pipe
// the test writes to, its standard output a pipe the test reads.
class Relay {
public:
    Relay(const std::vector<std::string> &argv, int input) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(input, 0);
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<char *> args;
            for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Relay() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    // Reads until the output received so far has the given length or the
    // time is up; returns everything received.
    const std::string &readupto(size_t length, std::chrono::milliseconds limit = 5000ms) {
        auto deadline = steady::now() + limit;
        while (got_.size() < length && steady::now() < deadline) {
            char buffer[1024];
            ssize_t n = read(out_, buffer, sizeof buffer);
            if (n > 0) got_.append(buffer, n);
            else std::this_thread::sleep_for(2ms);
        }
        return got_;
    }
    bool running() { return waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Processor time used so far, in clock ticks.
    long cputicks() {
        std::string stat = readfile("/proc/" + std::to_string(pid_) + "/stat");
        size_t p = stat.rfind(')');
        std::istringstream fields(stat.substr(p + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; fields >> field; i++) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) {
                stime = std::stol(field);
                break;
            }
        }
        return utime + stime;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string got_;
};

// The relay's whole output so far must become `expected`.
void expectoutput(Relay &relay, const std::string &expected) {
    EXPECT_EQ(relay.readupto(expected.size()), expected);
}

void append(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
}

int openread(const std::string &path) {
    int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    return fd;
}

TEST(Pacecat, CopiesBytesAppendedAfterTheEndAndKeepsRunning) {
    std::string dir = scratchdir();
    std::string dit = dir + "/doc.dit";
    writefile(dit, "x T ps\n");
    int fd = openread(dit);
    Relay relay({bindir() + "/pacecat"}, fd);
    close(fd);
    expectoutput(relay, "x T ps\n");

    // Well past the end of the file it is still polling.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(relay.running());
    auto start = steady::now();
    append(dit, "x init\n");
    expectoutput(relay, "x T ps\nx init\n");
    // About 100 ms; the bound leaves room for a loaded machine.
    EXPECT_LT(steady::now() - start, 1000ms);
    EXPECT_TRUE(relay.running());
}

TEST(Pacecat, CopiesLargeFilesWhole) {
    std::string dir = scratchdir();
    std::string dit = dir + "/big.dit";
    std::string text;
    for (int i = 0; text.size() < 10000; i++) text += "line " + std::to_string(i) + "\n";
    writefile(dit, text);
    int fd = openread(dit);
    Relay relay({bindir() + "/pacecat"}, fd);
    close(fd);
    EXPECT_EQ(relay.readupto(text.size()), text);
}

// switchtail ends (with its message) when its command pipe closes, so a
// whole run with fixed files and commands can be compared as a whole.
TEST(Switchtail, SwitchesAtLineEndsAndEndsWithThePipe) {
    std::string dir = scratchdir();
    writefile(dir + "/a", "a1\na2\n");
    writefile(dir + "/b", "b1\nb2");   // ends inside a line
    writefile(dir + "/c", "c1\n");
    struct Case {
        std::string commands;
        std::string out;
    } cases[] = {
        {"", "a1\na2\n"},
        {dir + "/b\n", "a1\na2\nx I\nb1\nb2"},
        // The unfinished last line of b is ended by the relay.
        {dir + "/b\n" + dir + "/c\n", "a1\na2\nx I\nb1\nb2\nx I\nc1\n"},
        {dir + "/c\n" + dir + "/a\n", "a1\na2\nx I\nc1\nx I\na1\na2\n"},
    };
    for (const Case &c : cases) {
        Outcome o = runprogram({bindir() + "/switchtail", dir + "/a"}, c.commands);
        EXPECT_EQ(o.out, c.out) << c.commands;
        EXPECT_EQ(o.err, "switchtail: read failed\n");
        EXPECT_EQ(o.exitstatus, 0);
    }
}

TEST(Switchtail, FilesThatCannotBeOpened) {
    std::string dir = scratchdir();
    writefile(dir + "/a", "a1\n");
    Outcome first = runprogram({bindir() + "/switchtail", dir + "/none"});
    EXPECT_EQ(first.err, "switchtail: open failed: " + dir + "/none");
    EXPECT_EQ(first.exitstatus, 1);
    EXPECT_EQ(first.out, "");

    Outcome later = runprogram({bindir() + "/switchtail", dir + "/a"}, dir + "/none\n");
    EXPECT_EQ(later.out, "a1\nx I\n");
    EXPECT_EQ(later.err, "switchtail: open failed: " + dir + "/none");
    EXPECT_EQ(later.exitstatus, 1);
}

// A name line holds at most 255 characters; a longer one ends the relay
// however long it is, before much of it is read.
TEST(Switchtail, NameLinesHoldAtMost255Characters) {
    std::string dir = scratchdir();
    writefile(dir + "/a", "a1\n");
    std::string name = dir + "/";
    ASSERT_LT(name.size(), 200u);
    name += std::string(255 - name.size(), 'n');
    writefile(name, "n1\n");
    struct Case {
        std::string commands, out;
        int status;
    } cases[] = {
        {name + "\n", "a1\nx I\nn1\n", 0},
        {name + "n\n", "a1\n", 1},
        {std::string(5000000, 'n') + "\n", "a1\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commands.size());
        long peakkb;
        Outcome o = withpeak([&] { return runprogram({bindir() + "/switchtail", dir + "/a"}, c.commands); }, peakkb);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, "switchtail: read failed\n");
        EXPECT_EQ(o.exitstatus, c.status);
        EXPECT_LT(peakkb, smallpeakkb) << "kilobytes at the peak";
    }
}

// A switch in the middle of a line copies the rest of the line as the file
// grows, then "x I", then the new file from its start.
TEST(Switchtail, CompletesTheCurrentLineBeforeSwitching) {
    std::string dir = scratchdir();
    std::string a = dir + "/a", b = dir + "/b";
    writefile(a, "one\ntw");
    writefile(b, "b1\n");
    int commands[2];
    ASSERT_EQ(pipe(commands), 0);
    Relay relay({bindir() + "/switchtail", a}, commands[0]);
    close(commands[0]);
    expectoutput(relay, "one\ntw");
    std::string name = b + "\n";
    ASSERT_EQ(write(commands[1], name.data(), name.size()), static_cast<ssize_t>(name.size()));
    std::this_thread::sleep_for(200ms);
    append(a, "o\nthree\n");
    expectoutput(relay, "one\ntwo\nx I\nb1\n");
    // Bytes behind the completed line are not relayed.
    EXPECT_EQ(relay.readupto(16, 300ms), "one\ntwo\nx I\nb1\n");
    EXPECT_TRUE(relay.running());
    // The new file is followed as it grows.
    append(b, "b2\n");
    expectoutput(relay, "one\ntwo\nx I\nb1\nb2\n");
    close(commands[1]);
}

TEST(Switchtail, IdlesQuietlyAtTheEndOfItsFile) {
    std::string dir = scratchdir();
    writefile(dir + "/a", "a1\n");
    int commands[2];
    ASSERT_EQ(pipe(commands), 0);
    Relay relay({bindir() + "/switchtail", dir + "/a"}, commands[0]);
    close(commands[0]);
    expectoutput(relay, "a1\n");
    long before = relay.cputicks();
    std::this_thread::sleep_for(1000ms);
    long used = relay.cputicks() - before;
    // A relay spinning on its file would use about the whole second.
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 10) << used << " ticks";
    EXPECT_TRUE(relay.running());
    close(commands[1]);
}

}  // namespace
