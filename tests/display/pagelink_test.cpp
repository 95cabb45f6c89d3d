// pagelink with the previewer stand-in: the stand-in plays a scenario of
// selections and menu answers and writes a transcript of both directions.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child.h"
#include "files.h"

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
                const std::string &root = testroot()) {
        writefile(dir + "/scenario", scenario);
        unlink((dir + "/transcript").c_str());
        args.insert(args.begin(), bindir() + "/pagelink");
        Session s;
        s.outcome = runprogram(args, "",
                               {"TARNO=" + root, "PROOF_SCRIPT=" + dir + "/scenario",
                                "PROOF_TRANSCRIPT=" + dir + "/transcript", "PROOF_TIMEOUT=20"});
        s.transcript = readfile(dir + "/transcript");
        size_t at = s.transcript.find(" 127.0.0.1,");
        if (at != std::string::npos) s.port = std::stoi(s.transcript.substr(at + 11));
        return s;
    }

    // The transcript's first two records for a run on the given arguments.
    std::string opening(const Session &s, const std::string &args) {
        std::string address = "127.0.0.1," + std::to_string(s.port);
        return "argv proof -S -f -b " + address + " " + args + "\nconnect " + address + "\n";
    }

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
        {"connect\nclose\n", "pagelink: F fgets failed\n"},
        {"send F" + d + "/doc.dit\nsend Q\neof\n", "pagelink: Expected S from proof\n"},
        {"send F" + d + "/doc.dit\nclose\n", "pagelink: S fgets failed\n"},
        // The end of the connection while a menu is up.
        {"select " + d + "/doc.dit 1\nclose\n", "pagelink: F fgets failed\n"},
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

TEST_F(Pagelink, APreviewerThatCannotBeStarted) {
    Session s = run("quit\n", {"doc.dit"}, dir);
    EXPECT_EQ(s.outcome.exitstatus, 1);
    EXPECT_EQ(s.outcome.err, "pagelink: exec failed\npagelink: accept failed\n");
    EXPECT_EQ(s.transcript, "");
}

}  // namespace
