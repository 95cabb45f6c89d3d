// Child-process runner for tests of fatal paths and of whole programs.
#include "child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace testsupport {
namespace {

// Index 0 of each pair is the read end and 1 the write end; the child reads in[0] and writes
// out[1] and err[1].
struct Pipes {
    int in[2], out[2], err[2];
};

void makepipes(Pipes &p) {
    if (pipe(p.in) != 0 || pipe(p.out) != 0 || pipe(p.err) != 0) {
        perror("pipe");
        std::abort();
    }
}

// Runs after fork in the child. It closes all six originals once they are duplicated, because a
// stray copy of in[1] would keep the child's standard input from ever reaching end of file.
void childside(Pipes &p) {
    // Children of tests end in aborts on purpose: never leave core files.
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    dup2(p.in[0], 0);
    dup2(p.out[1], 1);
    dup2(p.err[1], 2);
    for (int fd : {p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1]}) close(fd);
}

// Closes the child's ends, then polls both output pipes and the input pipe until both outputs
// reach end of file, and only then reaps the child.
Outcome parentside(pid_t pid, Pipes &p, const std::string &input) {
    close(p.in[0]);
    close(p.out[1]);
    close(p.err[1]);
    Outcome o;
    size_t written = 0;
    int infd = p.in[1];
    if (input.empty()) {
        close(infd);
        infd = -1;
    } else {
        // With non-blocking writes, a large input cannot stall the parent while the child is
        // blocked on a full output pipe.
        fcntl(infd, F_SETFL, O_NONBLOCK);
    }
    // A child that exits without reading makes write fail instead of killing the test process, and
    // r < 0 then drops the input.
    signal(SIGPIPE, SIG_IGN);
    bool outopen = true, erropen = true;
    while (outopen || erropen) {
        pollfd fds[3];
        int n = 0;
        int io = -1, ie = -1, ii = -1;
        if (outopen) { fds[n] = {p.out[0], POLLIN, 0}; io = n++; }
        if (erropen) { fds[n] = {p.err[0], POLLIN, 0}; ie = n++; }
        if (infd >= 0) { fds[n] = {infd, POLLOUT, 0}; ii = n++; }
        if (poll(fds, n, -1) < 0) continue;
        char buf[4096];
        if (io >= 0 && fds[io].revents) {
            ssize_t r = read(p.out[0], buf, sizeof buf);
            // A read of 0 is end of file; that pipe leaves the next poll.
            if (r <= 0) outopen = false; else o.out.append(buf, r);
        }
        if (ie >= 0 && fds[ie].revents) {
            ssize_t r = read(p.err[0], buf, sizeof buf);
            if (r <= 0) erropen = false; else o.err.append(buf, r);
        }
        if (ii >= 0 && fds[ii].revents) {
            ssize_t r = write(infd, input.data() + written, input.size() - written);
            if (r > 0) written += r;
            if (r < 0 || written == input.size()) { close(infd); infd = -1; }
        }
    }
    if (infd >= 0) close(infd);
    close(p.out[0]);
    close(p.err[0]);
    int status = 0;
    // Retries until the child is reaped; exitstatus stays -1 when a signal ended it.
    while (waitpid(pid, &status, 0) < 0) {}
    if (WIFEXITED(status)) o.exitstatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    return o;
}

}  // namespace

Outcome inchild(const std::function<void()> &fn, const std::string &input) {
    Pipes p;
    makepipes(p);
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        childside(p);
        fn();
        fflush(nullptr);
        _exit(0);
    }
    return parentside(pid, p, input);
}

Outcome runprogram(const std::vector<std::string> &argv, const std::string &input,
                   const std::vector<std::string> &env) {
    Pipes p;
    makepipes(p);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        childside(p);
        // Applied in the child only, so the test's own environment is untouched.
        for (const std::string &e : env) {
            size_t eq = e.find('=');
            if (eq == std::string::npos) unsetenv(e.c_str());
            else setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] must be a path. On failure the message lands in
        // the captured error and the status is 127.
        execv(args[0], args.data());
        fprintf(stderr, "exec %s: %s\n", args[0], strerror(errno));
        _exit(127);
    }
    return parentside(pid, p, input);
}

void expectinchild(const std::function<void()> &fn) {
    Outcome o = inchild([&] {
        fn();
        fflush(nullptr);
        // The child's assertion results die with it, so its exit status carries them back.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_TRUE(o.exitstatus == 0 && o.signal == 0)
        << "child ended with status " << o.exitstatus << ", signal " << o.signal << "\n"
        << o.out << o.err;
}

}  // namespace testsupport
