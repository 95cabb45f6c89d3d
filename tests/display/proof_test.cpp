// The previewer stand-in on its own: the test plays the main program's side
// of the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "files.h"

namespace {

using namespace testsupport;

// A listener on a free loopback port that serves one connection with fn.
class Peer {
public:
    // The address is zeroed, so the port is zero and the kernel picks a free one; getsockname then
    // reads back the port that was chosen.
    explicit Peer(std::function<void(int)> fn) {
        sd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(sd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        listen(sd_, 1);
        socklen_t length = sizeof a;
        getsockname(sd_, reinterpret_cast<sockaddr *>(&a), &length);
        port_ = ntohs(a.sin_port);
        // The thread accepts exactly one connection, hands it to fn and closes it when fn returns,
        // so the program under test then reads end of file.
        thread_ = std::thread([this, fn] {
            int fd = accept(sd_, nullptr, nullptr);
            if (fd >= 0) {
                fn(fd);
                close(fd);
            }
        });
    }
    // Shutting down the listening socket lets an accept that never got a connection return, so
    // join does not block; the socket is closed only after join, while the thread can no longer
    // use it.
    ~Peer() {
        shutdown(sd_, SHUT_RDWR);
        thread_.join();
        close(sd_);
    }
    int port() const { return port_; }

private:
    int sd_;
    int port_;
    std::thread thread_;
};

// Reads one byte at a time so that nothing after the newline is taken from the socket. The newline
// is kept. At end of file the result is partial or empty.
std::string readline(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

// A failing ASSERT_EQ returns only from say, not from the calling test, but still marks the test
// as failed.
void say(int fd, const std::string &text) { ASSERT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size()); }

// The scenario is written to dir/scenario and the program finds it, its transcript and its copied
// input through the environment; extra settings in env come after the four built here.
Outcome runproof(const std::string &dir, int port, const std::string &scenario, const std::string &input,
                 const std::string &timeout = "10", const std::vector<std::string> &env = {}) {
    writefile(dir + "/scenario", scenario);
    std::vector<std::string> settings = {"PROOF_SCRIPT=" + dir + "/scenario", "PROOF_TRANSCRIPT=" + dir + "/transcript",
                                         "PROOF_INPUT=" + dir + "/input", "PROOF_TIMEOUT=" + timeout};
    settings.insert(settings.end(), env.begin(), env.end());
    return runprogram({bindir() + "/proof", "-G", "-i", "-b", "127.0.0.1!" + std::to_string(port), "-s"}, input,
                      settings);
}

TEST(Proof, FollowsItsScenarioAndRecordsBothSides) {
    std::string dir = scratchdir();
    std::string answer, selection;
    int port;
    Outcome o;
    {
        Peer peer([&](int fd) {
            say(fd, "Tspec\n");
            say(fd, "M1\x1e" "one\x1c" "why\x1etwo\x1e\n");
            answer = readline(fd);
            selection = readline(fd);
            say(fd, "Dname?\x1e\n");
        });
        port = peer.port();
        o = runproof(dir, port,
                     "connect\nawaitinput x I\nexpect Tspec\nchoose two\nselect /d/a.dit 4\nexpect Dname?\\x1e\neof\n",
                     "x T ps\nx I\n");
    }
    EXPECT_EQ(o.exitstatus, 0);
    EXPECT_EQ(answer, "M1\n");
    EXPECT_EQ(selection, "F/d/a.dit\n");
    std::string address = "127.0.0.1!" + std::to_string(port);
    std::string t = readfile(dir + "/transcript");
    // The transcript escapes control bytes as \x1e or \x1c and newlines as \n; each received line
    // starts with "<" and each sent line with ">".
    EXPECT_EQ(t, "argv " + bindir() + "/proof -G -i -b " + address + " -s\nconnect " + address + "\n"
                 "input x I\n< Tspec\\n\n< M1\\x1eone\\x1cwhy\\x1etwo\\x1e\\n\n> M1\\n\n> F/d/a.dit\\nS4\\n\n"
                 "< Dname?\\x1e\\n\neof\nend\n");
    EXPECT_EQ(readfile(dir + "/input"), "x T ps\nx I\n");
}

// Several stand-ins of one session take the scenarios of a directory in the
// order they start.
TEST(Proof, TakesScenariosOfADirectoryInTurn) {
    std::string dir = scratchdir();
    std::string scenarios = dir + "/scenarios";
    std::filesystem::create_directories(scenarios);
    writefile(scenarios + "/1", "skipto P\nexpect Z\n");
    writefile(scenarios + "/2", "await Q2\n");
    std::vector<std::string> env = {"PROOF_SCRIPT=" + scenarios, "PROOF_TRANSCRIPT=" + dir + "/transcript"};
    for (const char *lines : {"Tx\nPy\nZ\n", "a\nQ2\n"}) {
        Peer peer([lines](int fd) { say(fd, lines); });
        Outcome o = runprogram({bindir() + "/proof", "-b", "127.0.0.1," + std::to_string(peer.port())}, "", env);
        EXPECT_EQ(o.exitstatus, 0) << lines;
    }
    std::string first = readfile(dir + "/transcript.1"), second = readfile(dir + "/transcript.2");
    // Searching from the first "\n<" skips the argv and connect lines, whose port changes from run
    // to run.
    EXPECT_EQ(first.substr(first.find("\n<")), "\n< Tx\\n\n< Py\\n\n< Z\\n\nend\n");
    EXPECT_EQ(second.substr(second.find("\n<")), "\n< a\\n\n< Q2\\n\nend\n");
}

// A flood is sent whole to a peer that reads it, and cut short by one that
// goes; after a hangup the stand-in still reads what the peer sends.  The
// first peer is reached through an IPv6 socket.
TEST(Proof, FloodsAndHangsUp) {
    std::string dir = scratchdir();
    size_t received = 0;
    {
        Peer peer([&](int fd) {
            char buffer[4096];
            ssize_t n;
            while ((n = read(fd, buffer, sizeof buffer)) > 0) received += n;
            say(fd, "bye\n");
        });
        Outcome o = runproof(dir, peer.port(), "flood 100000 ab\nhangup\n", "", "10", {"PROOF_FAMILY=6"});
        EXPECT_EQ(o.exitstatus, 0);
    }
    // The flood sends "ab" 100000 times, which is 200000 bytes.
    EXPECT_EQ(received, 200000u);
    std::string t = readfile(dir + "/transcript");
    EXPECT_EQ(t.substr(t.find("\nflood")), "\nflood 100000 ab\nhangup\n< bye\\n\neof\nend\n");

    // The transcript is removed so that the second run's transcript can be read on its own.
    unlink((dir + "/transcript").c_str());
    {
        // This peer reads at most 10 bytes and then closes, so a flood of 20000000 bytes cannot be
        // sent whole.
        Peer peer([](int fd) {
            char buffer[10];
            EXPECT_GT(read(fd, buffer, sizeof buffer), 0);
        });
        Outcome o = runproof(dir, peer.port(), "flood 20000000 x\neof\n", "");
        EXPECT_EQ(o.exitstatus, 0);
    }
    t = readfile(dir + "/transcript");
    EXPECT_NE(t.find("\nflood cut after "), std::string::npos) << t;
}

TEST(Proof, AMismatchOrATimeoutEndsItWithStatusThree) {
    std::string dir = scratchdir();
    struct Case {
        std::string scenario, last;
    } cases[] = {
        {"expect B\n", "< A\\n\nfail expected B\n"},
        {"menu 0\n", "< A\\n\neof\nfail eof while a menu was expected\n"},
        {"bogus\n", "fail unknown scenario line bogus\n"},
        {"await B\n", "< A\\n\neof\nfail eof while waiting for B\n"},
    };
    for (const Case &c : cases) {
        unlink((dir + "/transcript").c_str());
        Outcome o;
        {
            Peer peer([](int fd) { say(fd, "A\n"); });
            o = runproof(dir, peer.port(), c.scenario, "");
        }
        EXPECT_EQ(o.exitstatus, 3) << c.scenario;
        std::string t = readfile(dir + "/transcript");
        // This check keeps the subtraction below from going past the start of t.
        ASSERT_GE(t.size(), c.last.size());
        EXPECT_EQ(t.substr(t.size() - c.last.size()), c.last);
    }
    // A peer that sends nothing and waits for the stand-in to go.
    unlink((dir + "/transcript").c_str());
    Outcome o;
    {
        Peer peer([](int fd) { readline(fd); });
        o = runproof(dir, peer.port(), "expect B\n", "", "1");
    }
    EXPECT_EQ(o.exitstatus, 3);
    std::string t = readfile(dir + "/transcript");
    // Searching back from size minus 2 skips the final newline, so the last line of the transcript
    // is compared.
    EXPECT_EQ(t.substr(t.rfind('\n', t.size() - 2) + 1), "fail timeout\n");
}

}  // namespace
