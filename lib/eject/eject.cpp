// The fatal path: report the reason, mail it to the bug mailbox when one is
// set, run the end-of-session hook, and abort so that a core file remains.
#include "eject.h"
#include "invariant.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tarno {

const char *programname = "";
const char *bugsbox = nullptr;
void (*atend)() = nullptr;
const char *const configuredbugsbox = TARNO_BUGSBOX;

namespace {

constexpr const char *mailer = "/bin/mail";

// Set while the fatal path runs, so that a fault inside the end-of-session
// hook does not run the hook again.
volatile sig_atomic_t ejecting = 0;

void writeall(int fd, const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Mails the report to bugsbox through the mail program, run directly with an
// argument vector (no shell sees the mailbox).  Returns -1 when waiting for
// the mailer fails, 0 otherwise (also when the mailer could not be started).
int mailreport(const char *reason, int savederrno) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return 0;
    }
    if (pid == 0) {
        dup2(fds[0], 0);
        close(fds[0]);
        close(fds[1]);
        char *const argv[] = {const_cast<char *>("mail"), const_cast<char *>(bugsbox), nullptr};
        execv(mailer, argv);
        _exit(127);
    }
    close(fds[0]);
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    std::string body = std::string(reason) + "\n";
    body += "errno=" + std::to_string(savederrno) + "\n";
    body += releasedetails();
    writeall(fds[1], body);
    close(fds[1]);
    sigaction(SIGPIPE, &old, nullptr);
    int status;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
    return r < 0 ? -1 : 0;
}

}  // namespace

void eject(const char *reason) {
    int savederrno = errno;
    bool first = !ejecting;
    ejecting = 1;
    if (bugsbox != nullptr && first) {
        if (mailreport(reason, savederrno) == -1) {
            fprintf(stderr, "%s: pclose failed in eject\n", programname);
            exit(2);
        }
    }
    fprintf(stderr, "%s: %s.  Ejecting...\n", programname, reason);
    if (atend != nullptr && first) atend();
    errno = savederrno;
    perror("Last I/O status (errno)");
    fputs("Aborting to enable post-mortem inspection (rm core) ...\n", stderr);
    fflush(stderr);
    abort();
}

void assertionfailed(const char *condition, const char *file, int line) {
    std::string why = std::string("assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")";
    eject(why.c_str());
}

}  // namespace tarno
