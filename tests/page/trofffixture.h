// The dialogue tests' set-up: a troff process (the fake one, or GNU troff
// through the installed wrapper) on the pipes of a connection, and a
// recorder of what is written to it, one piece per flush.
#pragma once

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files.h"
#include "pagefixture.h"

namespace pagetest {

// Starts the program of argv with its standard input and error on the
// pipes of the connection and its standard output on outpath.
inline pid_t starttroff(troffconnection *c, const std::vector<std::string> &argv, markstype marks,
                        const std::string &outpath = "/dev/null") {
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) abort();
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(in[1]);
        close(err[0]);
        int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in[0], 0);
        dup2(out, 1);
        dup2(err[1], 2);
        std::vector<char *> v;
        for (const std::string &a : argv) v.push_back(const_cast<char *>(a.c_str()));
        v.push_back(nullptr);
        execv(v[0], v.data());
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    // A troff that has gone is seen as the end of its error stream.
    signal(SIGPIPE, SIG_IGN);
    c->wanted = TRUE;
    c->marks = marks;
    opentroff(c, err[0], in[1]);
    return pid;
}

// The fake troff, logging every line it reads into log.
inline std::vector<std::string> faketroff(const std::string &log) { return {TARNO_FAKETROFF, "-l", log}; }

// GNU troff as the specification window runs it.
inline std::vector<std::string> gnutroff() {
    return {testsupport::bindir() + "/troff", "-G0", "-i", "-mrproof"};
}

inline int endtroff(troffconnection *c, pid_t pid) {
    closetroff(c);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Writes a line to troff as it stands (for the fake troff's ".fake" lines).
inline void tell(troffconnection *c, const std::string &line) {
    writeln(c->outlp, line.c_str());
    fflush(c->outfp);
}

// Everything written to a stream, kept one piece per flush: the stream's
// buffer is larger than any batch, so that each piece is what was written
// before one wait for an answer.
struct recorder {
    FILE *inner;
    std::vector<std::string> pieces;

    static ssize_t write(void *cookie, const char *bytes, size_t n) {
        recorder *r = static_cast<recorder *>(cookie);
        r->pieces.emplace_back(bytes, n);
        fwrite(bytes, 1, n, r->inner);
        fflush(r->inner);
        return static_cast<ssize_t>(n);
    }

    // Puts the recorder between the connection's writer and troff.
    void attach(troffconnection *c) {
        inner = c->outfp;
        cookie_io_functions_t io = {nullptr, write, nullptr, nullptr};
        FILE *f = fopencookie(this, "w", io);
        setvbuf(f, nullptr, _IOFBF, 1 << 22);
        c->outfp = f;
        c->outlp = writetofile(f);
    }
    void detach(troffconnection *c) {
        fclose(c->outfp);
        c->outfp = inner;
        c->outlp = writetofile(inner);
    }
};

// How often text occurs in s.
inline size_t occurrences(const std::string &s, const std::string &text) {
    size_t n = 0;
    for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) n++;
    return n;
}

}  // namespace pagetest
