// The fatal path: the exact texts of eject, the routing of fatal signals,
// the move into the source tree, and the release line.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "child.h"
#include "eject.h"
#include "files.h"

using namespace tarno;
using testsupport::inchild;
using testsupport::Outcome;

namespace {

// The line every report ends with; tests compare the tail of standard error against it.
const std::string abortline = "Aborting to enable post-mortem inspection (rm core) ...\n";

// Installed as atend: where its line falls in standard error shows that the hook runs after the
// reason line and before the errno line.
void hook() { fputs("atend ran\n", stderr); }

// Installed as atend, it prints the working directory at the moment of the eject, so a test can
// see whether movecore moved into the source tree first.
void cwdhook() {
    char buf[4096];
    fprintf(stderr, "cwd=%s\n", getcwd(buf, sizeof buf));
}

}  // namespace

// The expected report in order: the program name and reason with ".  Ejecting...", the hook's
// line, the errno text for ENOENT, then the abort line; the child then dies by SIGABRT.
TEST(Eject, WritesReasonRunsHookReportsErrnoAndAborts) {
    Outcome o = inchild([] {
        programname = "tarno";
        atend = hook;
        errno = ENOENT;
        eject("x");
    });
    EXPECT_EQ(o.signal, SIGABRT);
    EXPECT_EQ(o.err, "tarno: x.  Ejecting...\n"
                     "atend ran\n"
                     "Last I/O status (errno): No such file or directory\n" + abortline);
}

// The program name and reason are both printed as plain text, so their conversion specifiers
// appear unchanged; only the first line of the report is compared.
TEST(Eject, ReasonIsTextNotFormat) {
    Outcome o = inchild([] {
        programname = "p%s";
        eject("100%s %n %d");
    });
    EXPECT_EQ(o.signal, SIGABRT);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), "p%s: 100%s %n %d.  Ejecting...\n");
}

TEST(Eject, MissingMailerDoesNotStopTheFatalPath) {
    // This machine has no mail program at the mailer's path; the report must
    // still reach the terminal and the run still abort.
    Outcome o = inchild([] {
        programname = "tarno";
        // A shell command follows the semicolon; the check below that /tmp/never does not exist
        // shows this value is never run as a command.
        bugsbox = "nobody; touch /tmp/never";
        eject("y");
    });
    EXPECT_EQ(o.signal, SIGABRT);
    EXPECT_NE(o.err.find("tarno: y.  Ejecting...\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("/tmp/never"));
}

// With movecore installed, eject's own abort reaches movecore, which ends the child by SIGQUIT
// rather than SIGABRT.
TEST(Eject, AbortInMainProgramEndsWithQuitAndOneReport) {
    Outcome o = inchild([] {
        programname = "tarno";
        oncoredump(movecore);
        eject("z");
    });
    EXPECT_EQ(o.signal, SIGQUIT);
    // The first and last "Ejecting" are at the same place, so there is exactly one report and
    // movecore adds no second one.
    EXPECT_EQ(o.err.find("Ejecting"), o.err.rfind("Ejecting"));
    // rfind with a start of 0 tests whether the text begins with the report line.
    EXPECT_EQ(o.err.rfind("tarno: z.  Ejecting...\n", 0), 0u);
}

struct SignalCase {
    int sig;
    const char *text;
};

// Each signal is raised with movecore installed; each must give a report naming it, end with the
// abort line and kill the child by SIGABRT.
TEST(Movecore, EachFatalSignalHasItsWord) {
    const SignalCase cases[] = {
        {SIGQUIT, "quit"},
        {SIGILL, "illegal instruction"},
        {SIGBUS, "bus error"},
        {SIGFPE, "arithmetic exception"},
        {SIGSEGV, "memory fault"},
        {SIGALRM, "time-out waiting for troff - check format strings"},
        {SIGSYS, "bad argument to system call"},
    };
    for (const SignalCase &c : cases) {
        Outcome o = inchild([&] {
                programname = "tarno";
            oncoredump(movecore);
            raise(c.sig);
        });
        EXPECT_EQ(o.signal, SIGABRT) << c.text;
        EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
                  std::string("tarno: ") + c.text + ".  Ejecting...\n");
        EXPECT_EQ(o.err.substr(o.err.size() - abortline.size()), abortline) << c.text;
    }
}

TEST(Movecore, UnexpectedSignalAndAbort) {
    Outcome o = inchild([] {
        programname = "tarno";
        // SIGUSR1 is not one of the signals in the table above, so movecore reports catching it
        // unexpectedly.
        movecore(SIGUSR1);
    });
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
              "tarno: movecore caught signal unexpectedly.  Ejecting...\n");

    // A SIGABRT reaching the handler reports nothing more: eject spoke first.
    o = inchild([] {
        programname = "tarno";
        oncoredump(movecore);
        raise(SIGABRT);
    });
    EXPECT_EQ(o.signal, SIGQUIT);
    EXPECT_EQ(o.err, "");
}

// Only the third case, where TARNOSRC names an existing tree holding procs/tarno, changes the
// directory; an unset or missing tree leaves the start directory.
TEST(Movecore, MovesIntoSourceTreeWhenItExists) {
    std::string src = testsupport::scratchdir();
    std::filesystem::create_directories(src + "/procs/tarno");
    std::string start = std::filesystem::current_path();
    struct Case {
        const char *tarnosrc;  // null: unset
        std::string cwd;
    } cases[] = {
        {nullptr, start},
        {"/nonexistent/source/tree", start},
        {src.c_str(), src + "/procs/tarno"},
    };
    for (const Case &c : cases) {
        Outcome o = inchild([&] {
                if (c.tarnosrc) setenv("TARNOSRC", c.tarnosrc, 1);
            else unsetenv("TARNOSRC");
            programname = "tarno";
            atend = cwdhook;
            oncoredump(movecore);
            raise(SIGSEGV);
        });
        EXPECT_NE(o.err.find("cwd=" + c.cwd + "\n"), std::string::npos) << o.err;
    }
}

TEST(Release, LineShowsEnvironmentLiterally) {
    Outcome o = inchild([] {
        programname = "tarno";
        unsetenv("ARCH");
        unsetenv("MARKUP");
        fputs(releasedetails(), stdout);
        setenv("ARCH", "x86_64 %s", 1);
        setenv("MARKUP", std::string(300, 'm').c_str(), 1);
        fputs(releasedetails(), stdout);
    });
    // The first fputs output runs to the first newline; everything after it comes from the second
    // call.
    std::string first = o.out.substr(0, o.out.find('\n') + 1);
    std::string second = o.out.substr(first.size());
    EXPECT_EQ(first.rfind("tarno -R4.0 ARCH=??? MARKUP=??? (", 0), 0u) << first;
    EXPECT_EQ(first.back(), '\n');
    EXPECT_EQ(second.rfind("tarno -R4.0 ARCH=x86_64 %s MARKUP=" + std::string(300, 'm') + " (", 0), 0u);
}
