// Test installation trees and watched runs of tarno.
#include "tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "files.h"

namespace windowtest {

namespace {

std::string bin(const tree &t) { return t.root + "/orv/bin"; }

// Unlinking first drops any link that maketree put at `to`, so the copy becomes a file of the
// tree's own instead of being written through the link.
void copyfile(const std::string &from, const std::string &to) {
    unlink(to.c_str());
    testsupport::writefile(to, testsupport::readfile(from));
    chmod(to.c_str(), 0755);
}

// Later entries come after the standard ones and the wrapper's, with the caller's env last. For
// example, with root /t and dir /d, the list starts TARNO=/t and TARNOPATH=/d:<libdir>, so
// documents in dir are found before those of the library.
std::vector<std::string> environment(const tree &t, const std::string &dir, const std::vector<std::string> &env) {
    std::vector<std::string> e = {"TARNO=" + t.root, "TARNOPATH=" + dir + ":" + testsupport::libdir(),
                                  "TMP=" + dir + "/tmp", "MARKUP=groff"};
    for (const std::string &x : treeenv(t)) e.push_back(x);
    e.insert(e.end(), env.begin(), env.end());
    return e;
}

}  // namespace

// mkdtemp rewrites the XXXXXX of the buffer in place, hence name.data(); if it fails, the test
// aborts.
tree maketree() {
    // Not in the test's scratch directory, which the test may make afresh.
    std::string name = std::string(TARNO_TEST_TMP) + "/tree.XXXXXX";
    if (mkdtemp(name.data()) == nullptr) abort();
    tree t{name, name + "/log"};
    mkdir((t.root + "/orv").c_str(), 0755);
    mkdir(bin(t).c_str(), 0755);
    symlink(testsupport::libdir().c_str(), (t.root + "/orv/lib").c_str());
    // Every entry of the build's bin directory not starting with '.' gets a link of the same name,
    // which also skips . and ..; without that directory, bin stays empty.
    if (DIR *d = opendir(testsupport::bindir().c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                symlink((testsupport::bindir() + "/" + e->d_name).c_str(), (bin(t) + "/" + e->d_name).c_str());
        closedir(d);
    }
    return t;
}

// As in copyfile, unlinking first replaces a link rather than writing through it.
void script(const tree &t, const std::string &name, const std::string &text) {
    std::string path = bin(t) + "/" + name;
    unlink(path.c_str());
    testsupport::writefile(path, "#!/bin/sh\n" + text);
    chmod(path.c_str(), 0755);
}

void faketroff(const tree &t) {
    for (const char *name : {"troff", "roffcopy"}) copyfile(FAKETROFF, bin(t) + "/" + name);
}

void logged(const tree &t, const std::string &name) { copyfile(LOGEXEC, bin(t) + "/" + name); }

std::vector<std::string> treeenv(const tree &t) {
    return {"LOGEXEC_LOG=" + t.log, "LOGEXEC_REAL=" + testsupport::bindir()};
}

// An empty name keeps every line; otherwise a line must begin with the name and a space, so
// "troff" compares the first six characters with "troff " and skips lines of "troffx".
std::vector<std::string> loglines(const tree &t, const std::string &name) {
    std::vector<std::string> lines;
    std::ifstream in(t.log);
    for (std::string line; std::getline(in, line);)
        if (name.empty() || line.compare(0, name.size() + 1, name + " ") == 0) lines.push_back(line);
    return lines;
}

testsupport::Outcome tarno(const tree &t, const std::string &dir, const std::vector<std::string> &args,
                           const std::vector<std::string> &env) {
    // TMP points at dir/tmp; mkdir failing because it already exists is ignored, so runs can share
    // one dir.
    mkdir((dir + "/tmp").c_str(), 0755);
    std::vector<std::string> argv = {bin(t) + "/tarno"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runprogram(argv, "", environment(t, dir, env));
}

running start(const tree &t, const std::string &dir, const std::vector<std::string> &args,
              const std::vector<std::string> &env) {
    mkdir((dir + "/tmp").c_str(), 0755);
    std::vector<std::string> e = environment(t, dir, env);
    int err[2];
    // O_CLOEXEC closes the pipe's original descriptors at exec; dup2 gives the child a copy on 2
    // that stays open.
    if (pipe2(err, O_CLOEXEC) != 0) abort();
    // A page: the run waits for the test once it has written that much.
    fcntl(err[0], F_SETPIPE_SZ, 4096);
    // Flushing before fork keeps buffered output from being written by both processes.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err[1], 2);
        // putenv keeps the pointer it is given, hence strdup; the variables add to those the child
        // inherits.
        for (const std::string &x : e) putenv(strdup(x.c_str()));
        std::string program = bin(t) + "/tarno";
        std::vector<char *> v = {program.data()};
        for (const std::string &a : args) v.push_back(const_cast<char *>(a.c_str()));
        v.push_back(nullptr);
        execv(v[0], v.data());
        // Reached only if execv fails; _exit skips the copied stdio buffers and exit handlers.
        _exit(127);
    }
    // Without this close, the parent would never see end of file on the pipe.
    close(err[1]);
    return {pid, err[0], ""};
}

// The deadline is fixed on entry and text already in seen counts at once. A poll timeout or
// interruption loops back to recompute what is left, for example 200 ms of 500 after 300 are
// spent; end of file or a read error gives false.
bool waitfor(running &r, const std::string &text, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (r.seen.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{r.err, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(r.err, buffer, sizeof buffer);
        if (n <= 0) return false;
        r.seen.append(buffer, n);
    }
    return true;
}

// This read blocks until every holder of the write end closes it, and only then waitpid reaps the
// child.
int finish(running &r) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(r.err, buffer, sizeof buffer)) > 0) r.seen.append(buffer, n);
    close(r.err);
    int status = 0;
    waitpid(r.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// The state letter of a process in /proc (R, S, D, Z, ...), or 0 when it is gone.
char procstate(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return 0;
    // The name in parentheses may hold spaces or ')', so the last ')' is used; "42 (a b) S 1"
    // gives 'S'.
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

template <class Holds>
bool within(int ms, Holds holds) {
    // With ms 25, holds is checked at steps 0, 10, 20 and 30, then false; time spent reading /proc
    // is not counted.
    for (int waited = 0;; waited += 10) {
        if (holds()) return true;
        if (waited >= ms) return false;
        usleep(10000);
    }
}

}  // namespace

bool ended(pid_t pid, int ms) {
    // A zombie counts because an unreaped child still has its /proc entry.
    return within(ms, [pid] {
        char state = procstate(pid);
        return state == 0 || state == 'Z';
    });
}

bool asleep(pid_t pid, int ms) {
    // Only 'S' counts; a process in 'D' or 'R' does not.
    return within(ms, [pid] { return procstate(pid) == 'S'; });
}

}  // namespace windowtest
