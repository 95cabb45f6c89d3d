// pagelink with the previewer stand-in: the stand-in plays a scenario of
// selections and menu answers and writes a transcript of both directions.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "files.h"
#include "peak.h"

namespace {

using namespace testsupport;

struct Session {
    Outcome outcome;
    std::string transcript;
    int port = -1;   // the port given to the previewer
};

class Pagelink : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchdir(); }

    Session run(const std::string &scenario, std::vector<std::string> args = {"doc.dit"},
                const std::string &root = testroot(), const std::vector<std::string> &env = {}) {
        writefile(dir + "/scenario", scenario);
        unlink((dir + "/transcript").c_str());
        args.insert(args.begin(), bindir() + "/pagelink");
        Session s;
        s.outcome = runprogram(args, "", settings(root, env));
        s.transcript = readfile(dir + "/transcript");
        s.port = portof(s.transcript);
        return s;
    }

    // The environment of a run: the root, the stand-in's files and more.
    std::vector<std::string> settings(const std::string &root, const std::vector<std::string> &env) {
        std::vector<std::string> all = {"TARNO=" + root, "PROOF_SCRIPT=" + dir + "/scenario",
                                        "PROOF_TRANSCRIPT=" + dir + "/transcript", "PROOF_TIMEOUT=20"};
        all.insert(all.end(), env.begin(), env.end());
        return all;
    }

    // The port given to the previewer, as its transcript shows it; -1 before
    // it has started.
    static int portof(const std::string &transcript) {
        size_t at = transcript.find(" 127.0.0.1,");
        return at == std::string::npos ? -1 : std::stoi(transcript.substr(at + 11));
    }

    // The transcript's first two records for a run on the given arguments.
    std::string opening(const Session &s, const std::string &args) {
        std::string address = "127.0.0.1," + std::to_string(s.port);
        return "argv proof -S -f -b " + address + " " + args + "\nconnect " + address + "\n";
    }

    void intruderfirst(const passwd *user);

    std::string dir;
};

TEST_F(Pagelink, PassesItsArgumentsToThePreviewer) {
    Session s = run("quit\neof\n", {"-x", "-y", "a.dit", "-z", "b.dit"});
    EXPECT_EQ(s.outcome.exitstatus, 0);
    EXPECT_EQ(s.outcome.err, "");
    EXPECT_GE(s.port, 1066);
    EXPECT_LE(s.port, 2047);
    std::string address = "127.0.0.1," + std::to_string(s.port);
    EXPECT_EQ(s.transcript, "argv proof -x -y -S -f -b " + address + " a.dit -z b.dit\nconnect " + address +
                                "\n> Q\\n\neof\nend\n");
}

int bindloopback(int port) {
    int sd = socket(AF_INET, SOCK_STREAM, 0);
    // Like pagelink, so that a port lingering after an earlier test counts
    // as free for both.
    int on = 1;
    setsockopt(sd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(sd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(sd, 1) == 0) return sd;
    close(sd);
    return -1;
}

TEST_F(Pagelink, MovesOnFromPortsInUse) {
    // Hold the first two ports of the range that are free now.
    std::vector<int> held, ports;
    for (int port = 1066; port <= 2047 && held.size() < 2; port++) {
        int sd = bindloopback(port);
        if (sd < 0) continue;
        held.push_back(sd);
        ports.push_back(port);
    }
    ASSERT_EQ(held.size(), 2u);
    Session s = run("quit\neof\n");
    for (int sd : held) close(sd);
    EXPECT_EQ(s.outcome.exitstatus, 0);
    // Other tests may free lower ports meanwhile, so only the held ones are
    // known to be unavailable.
    EXPECT_NE(s.port, ports[0]);
    EXPECT_NE(s.port, ports[1]);
    EXPECT_GE(s.port, 1066);
    EXPECT_LE(s.port, 2047);
    EXPECT_EQ(s.transcript, opening(s, "doc.dit") + "> Q\\n\neof\nend\n");
}

// One session through the menu list file: links followed and reverted, the
// pre-selected entry, skipped lines, escapes and a missing history file.
TEST_F(Pagelink, AnswersSelectionsWithMenus) {
    writefile(dir + "/doc.dit", "");
    writefile(dir + "/doc.lst",
              "1\tgo\tF" + dir + "/other.dit\\nS3\\n\tnone\tPnothing\\n\n"
              "2\tesc\t\\\\\\'\\b\\f\\r\\t\\q\\n\ta\\tb\tx\tzero\tab\\0cd\n"
              "5\tsame\tPfirst\\n\tsame\tPsecond\\n\n"
              "4\tnever\tPnever\\n\n");
    writefile(dir + "/gone.lst", "1\tgo\tPgo\\n\n");
    std::string d = dir;
    std::string scenario =
        "select " + d + "/doc.dit 1\nchoose go\nexpect F" + d + "/other.dit\nexpect S3\n"
        "select " + d + "/doc.dit 1\nmenu 0\nexpect F" + d + "/doc.dit\nexpect S1\n"
        "select " + d + "/doc.dit 1\nmenu -1\n"
        "select " + d + "/doc.dit 5\nexpect M0\\x1esame\\x1esame\\x1e\nsend Qnot now\nsend M1\nexpect Psecond\n"
        "select " + d + "/doc.dit 5\nmenu 0\nexpect F" + d + "/doc.dit\nexpect S5\n"
        "select " + d + "/doc.dit 4\nmenu -1\n"
        "select " + d + "/doc.dit 2\nchoose esc\nexpect \\\\'\\x08\\x0c\\x0d\\tq\n"
        "send F" + d + "/gone.dit\nsend S1 and more\nchoose go\nexpect Pgo\n"
        "select " + d + "/doc.dit 9\nmenu 0\nexpect PDocument inaccessible\n"
        "select " + d + "/doc.dit 9\nmenu 0\nexpect F" + d + "/doc.dit\nexpect S2\n"
        "select " + d + "/doc.dit 2\nchoose zero\nquit\neof\n";
    Session s = run(scenario);
    EXPECT_EQ(s.outcome.exitstatus, 0);
    EXPECT_EQ(s.outcome.err, "");
    std::string sel = "> F" + d + "/doc.dit\\nS";
    std::string expected = opening(s, "doc.dit") +
        sel + "1\\n\n< M0\\x1ego\\x1enone\\x1e\\n\n> M0\\n\n< F" + d + "/other.dit\\n\n< S3\\n\n" +
        // After a followed link "revert" comes first; the label chosen last
        // is pre-selected.
        sel + "1\\n\n< M1\\x1erevert\\x1ego\\x1enone\\x1e\\n\n> M0\\n\n< F" + d + "/doc.dit\\n\n< S1\\n\n" +
        // After a revert the first entry is pre-selected.
        sel + "1\\n\n< M0\\x1ego\\x1enone\\x1e\\n\n> M-1\\n\n" +
        // Lines other than a menu answer are skipped while one is awaited.
        sel + "5\\n\n< M0\\x1esame\\x1esame\\x1e\\n\n> Qnot now\\n\n> M1\\n\n< Psecond\\n\n" +
        // Of two entries with the label chosen last the later is pre-selected.
        sel + "5\\n\n< M2\\x1erevert\\x1esame\\x1esame\\x1e\\n\n> M0\\n\n< F" + d + "/doc.dit\\n\n< S5\\n\n" +
        // A line behind a line with a larger number is never found.
        sel + "4\\n\n< M0\\x1e\\n\n> M-1\\n\n" +
        sel + "2\\n\n< M0\\x1eesc\\x1ea\\tb\\x1ezero\\x1e\\n\n> M0\\n\n< \\\\'\\x08\\x0c\\x0d\\tq\\n\n" +
        "> F" + d + "/gone.dit\\n\n> S1 and more\\n\n< M0\\x1erevert\\x1ego\\x1e\\n\n> M1\\n\n< Pgo\\n\n" +
        sel + "9\\n\n< M0\\x1erevert\\x1e\\n\n> M0\\n\n< PDocument inaccessible\\n\n" +
        sel + "9\\n\n< M0\\x1erevert\\x1e\\n\n> M0\\n\n< F" + d + "/doc.dit\\n\n< S2\\n\n" +
        // An escaped zero ends the text; no line end is added.
        sel + "2\\n\n< M0\\x1eesc\\x1ea\\tb\\x1ezero\\x1e\\n\n> M2\\n\n> Q\\n\n< ab\neof\nend\n";
    EXPECT_EQ(s.transcript, expected);
}

TEST_F(Pagelink, FailuresEndTheRunWithStatusOne) {
    writefile(dir + "/doc.lst",
              "1\tone\tPone\\n\ttwo\tPtwo\\n\n"
              "3\tlabel\n"
              "4\tlabel\t\n");
    writefile(dir + "/end.lst", "1\tlabel\tcommand");
    writefile(dir + "/open.lst", "1\tlabel\tcomm\\");
    std::string d = dir;
    struct Case {
        std::string scenario, err;
    } cases[] = {
        {"send Xyz\neof\n", "pagelink: Expected F from proof\n"},
        // The stand-in hangs up, keeping its socket until pagelink has ended:
        // a socket already closed has no owner pagelink could accept.
        {"connect\nhangup\n", "pagelink: F fgets failed\n"},
        {"send F" + d + "/doc.dit\nsend Q\neof\n", "pagelink: Expected S from proof\n"},
        {"send F" + d + "/doc.dit\nhangup\n", "pagelink: S fgets failed\n"},
        // The end of the connection while a menu is up.
        {"select " + d + "/doc.dit 1\nhangup\n", "pagelink: F fgets failed\n"},
        {"select " + d + "/none.dit 1\neof\n", "pagelink: fopen failed\n"},
        {"select ab 1\neof\n", "pagelink: fopen failed\n"},
        {"select " + d + "/doc.dit 1\nmenu 5\neof\n", "buf=M5\nmenu=0x6\nhit=3\npagelink: menuhit failed\n"},
        {"select " + d + "/doc.dit 1\nmenu -2\neof\n", "buf=M-2\nmenu=0x6\nhit=-4\npagelink: menuhit failed\n"},
        {"select " + d + "/doc.dit 3\neof\n", "Tab expected between fields in .lst file\n"},
        {"select " + d + "/doc.dit 4\neof\n", "Tab expected between fields in .lst file\n"},
        {"select " + d + "/end.dit 1\neof\n", "Unexpected EOF in getfield\n"},
        {"select " + d + "/open.dit 1\neof\n", "Unexpected EOF in getfield\n"},
        // The previewer goes before it connects.
        {"exit 4\n", "pagelink: accept failed\n"},
    };
    for (const Case &c : cases) {
        Session s = run(c.scenario);
        EXPECT_EQ(s.outcome.exitstatus, 1) << c.scenario;
        EXPECT_EQ(s.outcome.err, c.err) << c.scenario;
        EXPECT_EQ(s.transcript.find("fail"), std::string::npos) << s.transcript;
    }
}

TEST_F(Pagelink, LongRootsAndLongLinesStayWithinBounds) {
    // An installation root far longer than a small fixed buffer would hold.
    std::string root = dir + "/" + std::string(80, 'r');
    std::filesystem::create_directories(root + "/orv/bin");
    ASSERT_EQ(symlink((bindir() + "/proof").c_str(), (root + "/orv/bin/proof").c_str()), 0);
    std::string line = "1";
    std::string menu = "M0\\x1e";
    for (int k = 0; k < 10; k++) {
        std::string label = std::string(300, 'a' + k);
        line += "\t" + label + "\tP" + std::to_string(k) + "\\n";
        if (k < 8) menu += label + "\\x1e";
    }
    writefile(dir + "/doc.lst", line + "\n");
    Session s = run("select " + dir + "/doc.dit 1\nmenu 7\nexpect P7\nquit\neof\n", {"doc.dit"}, root);
    EXPECT_EQ(s.outcome.exitstatus, 0);
    EXPECT_EQ(s.outcome.err, "pagelink: more than 8 entries for 1 in " + dir + "/doc.lst; the rest are ignored\n");
    EXPECT_NE(s.transcript.find("< " + menu + "\\n\n> M7\\n\n< P7\\n\n"), std::string::npos) << s.transcript;
}

// What a connection made before the previewer's got.
enum Intrusion { sawend, sawbytes, sawnothing, couldnotconnect };

// The loopback address at a port, as an IPv4 address or mapped into IPv6.
socklen_t loopback(int port, bool six, sockaddr_storage &a) {
    a = {};
    if (!six) {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&a);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return sizeof *v4;
    }
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&a);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET6, "::ffff:127.0.0.1", &v6->sin6_addr);
    return sizeof *v6;
}

// Connects to the port from a child process and reads without sending: as
// `user` when one is given, else as this user from a socket whose port the
// test owner table `owners` gives a foreign uid first.
Intrusion intrude(int port, bool six, const passwd *user, const std::string &owners) {
    sockaddr_storage to;
    socklen_t tolength = loopback(port, six, to);
    int sd = -1;
    if (user == nullptr) {
        sd = socket(six ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        sockaddr_storage a;
        socklen_t length = loopback(0, six, a);
        if (sd < 0 || bind(sd, reinterpret_cast<sockaddr *>(&a), length) != 0) return couldnotconnect;
        getsockname(sd, reinterpret_cast<sockaddr *>(&a), &length);
        int own = ntohs(reinterpret_cast<sockaddr_in *>(&a)->sin_port);   // at the same place in both forms
        writefile(owners, std::to_string(own) + " " + std::to_string(getuid() + 1) + "\n");
    }
    pid_t pid = fork();
    if (pid == 0) {
        // Nothing but system calls: the test process has another thread.
        if (user != nullptr) {
            if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)
                _exit(couldnotconnect);
            sd = socket(six ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        }
        if (sd < 0 || connect(sd, reinterpret_cast<sockaddr *>(&to), tolength) != 0) _exit(couldnotconnect);
        pollfd p{sd, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) _exit(sawnothing);
        char c;
        _exit(read(sd, &c, 1) == 0 ? sawend : sawbytes);
    }
    if (sd >= 0) close(sd);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? static_cast<Intrusion>(WEXITSTATUS(status)) : couldnotconnect;
}

bool haveipv6() {
    int sd = socket(AF_INET6, SOCK_STREAM, 0);
    if (sd < 0) return false;
    close(sd);
    return true;
}

// A connection of another user's process that comes before the previewer's
// is closed without a byte, and the previewer that connects after it is
// served.  The intruder and the previewer reach the listener through IPv4
// sockets or IPv6 ones.
void Pagelink::intruderfirst(const passwd *user) {
    writefile(dir + "/doc.lst", "1\tgo\tPgone\\n\n");
    for (bool six : {false, true}) {
        if (six && !haveipv6()) {
            ADD_FAILURE() << "no IPv6 sockets here";   // not expected on Linux
            continue;
        }
        SCOPED_TRACE(six ? "IPv6" : "IPv4");
        std::string go = dir + "/go", owners = dir + "/owners";
        unlink(go.c_str());
        unlink(owners.c_str());
        unlink((dir + "/transcript").c_str());
        std::string scenario = "awaitfile " + go + "\nselect " + dir + "/doc.dit 1\nchoose go\nexpect Pgone\nquit\neof\n";
        Session s;
        std::thread session([&] {
            s = run(scenario, {"doc.dit"}, testroot(),
                    {"PROOF_FAMILY=" + std::string(six ? "6" : "4"), "PAGELINK_TEST_OWNERS=" + owners});
        });
        int port = -1;
        for (int i = 0; i < 1000 && port < 0; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            port = portof(readfile(dir + "/transcript"));
        }
        EXPECT_GT(port, 0);
        EXPECT_EQ(intrude(port, six, user, owners), sawend);
        writefile(go, "");
        session.join();
        EXPECT_EQ(s.outcome.exitstatus, 0);
        EXPECT_EQ(s.outcome.err, "");
        EXPECT_EQ(s.transcript, opening(s, "doc.dit") + "> F" + dir + "/doc.dit\\nS1\\n\n< M0\\x1ego\\x1e\\n\n"
                                    "> M0\\n\n< Pgone\\n\n> Q\\n\neof\nend\n");
    }
}

TEST_F(Pagelink, ClosesAConnectionOfAnotherUserUnanswered) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can run the intruder as another user";
    const passwd *nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
    intruderfirst(nobody);
}

// The same, with the owner of the intruder's connection named through the
// lookup hook of test builds, so that it runs for any user.
TEST_F(Pagelink, ClosesAConnectionTheOwnerTableCallsForeign) { intruderfirst(nullptr); }

// The wait for the previewer is bounded, here shortened through the hook of
// test builds.  The stand-in never connects (a late one could reach another
// test's pagelink on the port given up), and ends only when released.
TEST_F(Pagelink, GivesUpOnAPreviewerThatDoesNotConnect) {
    std::string go = dir + "/go";
    writefile(dir + "/scenario", "awaitfile " + go + "\nexit 0\n");
    auto start = std::chrono::steady_clock::now();
    Outcome o = inchild([&] {
        // pagelink's messages go to a file, which the stand-in inherits in
        // place of the pipes, so that the run ends with pagelink.
        int fd = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        for (const std::string &e : settings(testroot(), {"PAGELINK_TEST_WAIT=300"})) putenv(strdup(e.c_str()));
        std::string pagelink = bindir() + "/pagelink";
        execl(pagelink.c_str(), pagelink.c_str(), "doc.dit", nullptr);
        _exit(127);
    });
    auto waited = std::chrono::steady_clock::now() - start;
    writefile(go, "");
    EXPECT_EQ(o.exitstatus, 1);
    EXPECT_EQ(readfile(dir + "/err"), "pagelink: accept failed\n");
    // Without a bound it would wait for the stand-in's end, 20 s on.
    EXPECT_LT(waited, std::chrono::seconds(5));
}

// Lines from the previewer are read up to their sizes (a file line 255
// characters with its newline, a selection line 31, a menu reply 63), and a
// longer one ends the run however long it is, with memory to spare.
TEST_F(Pagelink, ReadsPreviewerLinesOnlyUpToTheirSizes) {
    std::string d = dir;
    // The longest file line: "F", the name and a newline in 255 characters.
    std::string name = d + "/";
    ASSERT_LT(name.size(), 240u);
    name += std::string(253 - name.size() - 4, 'n') + ".dit";
    std::string list = "1\tgo\tPgone\\n\n";
    writefile(name.substr(0, name.size() - 3) + "lst", list);
    writefile(d + "/doc.lst", list);
    std::string session = "choose go\nexpect Pgone\nquit\neof\n";
    std::string doc = d + "/doc.dit";
    std::string fiftymb = "50000000";
    struct Case {
        std::string scenario;
        int status;
        std::string err;
    } cases[] = {
        {"select " + name + " 1\n" + session, 0, ""},
        {"select " + name + "x 1\neof\n", 1, "pagelink: F fgets failed\n"},
        {"sendraw F\nflood " + fiftymb + " a\neof\n", 1, "pagelink: F fgets failed\n"},
        {"send F" + doc + "\nsend S" + std::string(28, '0') + "1\n" + session, 0, ""},
        {"send F" + doc + "\nsend S" + std::string(29, '0') + "1\neof\n", 1, "pagelink: S fgets failed\n"},
        {"send F" + doc + "\nsendraw S\nflood " + fiftymb + " 1\neof\n", 1, "pagelink: S fgets failed\n"},
        {"select " + doc + " 1\nskipto M\nsend M" + std::string(61, '0') + "\nexpect Pgone\nquit\neof\n", 0, ""},
        {"select " + doc + " 1\nskipto M\nsend M" + std::string(62, '0') + "\neof\n", 1,
         "buf=M" + std::string(62, '0') + "\nmenu=0x2\nhit=0\npagelink: menuhit failed\n"},
        {"select " + doc + " 1\nskipto M\nsendraw M\nflood " + fiftymb + " 0\neof\n", 1,
         "buf=M" + std::string(62, '0') + "\nmenu=0x2\nhit=0\npagelink: menuhit failed\n"},
        // Other lines are skipped while a reply is awaited, however long.
        {"select " + doc + " 1\nskipto M\nsendraw P\nflood " + fiftymb + " x\nsend \nsend M-1\nquit\neof\n", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scenario.substr(0, 120));
        long peakkb;
        Outcome o = withpeak([&] { return run(c.scenario).outcome; }, peakkb);
        EXPECT_EQ(o.exitstatus, c.status);
        EXPECT_EQ(o.err, c.err);
        std::string transcript = readfile(dir + "/transcript");
        EXPECT_EQ(transcript.find("\nfail "), std::string::npos) << transcript;
        // A flood that ends the run is cut short: pagelink stopped reading.
        if (c.scenario.find("flood") != std::string::npos) {
            std::string flooded = c.status ? "\nflood cut after " : "\nflood " + fiftymb + " ";
            EXPECT_NE(transcript.find(flooded), std::string::npos) << transcript;
        }
        EXPECT_LT(peakkb, smallpeakkb) << "kilobytes at the peak";
    }
}

TEST_F(Pagelink, APreviewerThatCannotBeStarted) {
    Session s = run("quit\n", {"doc.dit"}, dir);
    EXPECT_EQ(s.outcome.exitstatus, 1);
    EXPECT_EQ(s.outcome.err, "pagelink: exec failed\npagelink: accept failed\n");
    EXPECT_EQ(s.transcript, "");
}

}  // namespace
