// dag [troff options]: the graph layout program of the graph window.  It is
// installed twice: as dag, and as dagcopy, which also keeps a copy of all
// it reads in a new file "dagcopy.XXXXXX" under TMP.
//
// Its input is troff text with pictures of the graph language (graph.h) and
// lines ".GT >FILE".  A troff child (orv/bin/troff with the options dag was
// given and the graph macro set) typesets everything that is not a picture
// as it arrives, into dag's standard output at first and into FILE after
// each ".GT >FILE": there the child is ended and a new one started, so that
// every file is a whole typeset document.  The child's standard error is
// dag's, so that it answers troff's questions between the pictures itself.
//
// A picture is laid out and drawn by that child; then, through the child
// and so after its answers to everything before, one line "Z:NAME" for each
// node in the order the drawing shows their labels, and "Z:End of dag".  A
// malformed picture draws nothing: dag says which line is wrong and gives
// only "Z:End of dag".
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "eject.h"
#include "graph.h"
#include "misc.h"
#include "run.h"

using namespace tarno;

namespace {

// The troff child of the current file, started when something is first
// sent to it.
struct typesetter {
    std::vector<std::string> argv;
    int outfd = 1;      // where its typeset output goes
    int tofd = -1;      // our end of its standard input
    pid_t pid = -1;
    bool broken = false;   // it could not start or has gone
    std::string pending;

    void send(const std::string &text) {
        pending += text;
        if (pending.size() >= (1 << 16)) flush();
    }

    void start() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            fpreport("cannot make a pipe to troff: %s\n", strerror(errno));
            broken = true;
            return;
        }
        pid = standin::start({standin::program("troff"), argv, fds[0], outfd});
        close(fds[0]);
        tofd = fds[1];
        if (pid < 0) broken = true;
    }

    // Hands everything sent so far to the child.
    void flush() {
        if (pending.empty()) return;
        if (pid < 0 && !broken) start();
        for (size_t done = 0; !broken && done < pending.size();) {
            ssize_t n = write(tofd, pending.data() + done, pending.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fpreport("troff has gone: %s\n", strerror(errno));
                broken = true;
                break;
            }
            done += size_t(n);
        }
        pending.clear();
    }

    // Ends the child, waiting until it has written all its output.
    bool end() {
        flush();
        bool ok = !broken;
        if (tofd >= 0) close(tofd);
        if (pid >= 0 && !standin::finish(pid, "troff")) ok = false;
        tofd = -1;
        pid = -1;
        broken = false;
        return ok;
    }

    // The output goes to fd from now on, through a new child.
    bool switchto(int fd) {
        bool ok = end();
        if (outfd != 1) close(outfd);
        outfd = fd;
        return ok;
    }
};

// Lines of standard input, read as they come.
struct lines {
    std::string buffer;
    size_t at = 0;
    bool eof = false;
    int copyfd = -1;   // dagcopy's copy of the input

    // The next line without its newline; false at the end of the input.
    // Before it waits for input, ready is called.
    template <typename F>
    bool next(std::string &line, F ready) {
        for (;;) {
            size_t nl = buffer.find('\n', at);
            if (nl != std::string::npos) {
                line = buffer.substr(at, nl - at);
                at = nl + 1;
                return true;
            }
            if (eof) {
                if (at == buffer.size()) return false;
                line = buffer.substr(at);
                at = buffer.size();
                return true;
            }
            buffer.erase(0, at);
            at = 0;
            ready();
            char chunk[1 << 16];
            ssize_t n = read(0, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                eof = true;
                continue;
            }
            if (copyfd >= 0 && write(copyfd, chunk, size_t(n)) != n) {
                fpreport("cannot keep a copy of the input: %s\n", strerror(errno));
                close(copyfd);
                copyfd = -1;
            }
            buffer.append(chunk, size_t(n));
        }
    }
};

bool startswith(const std::string &line, const char *word) {
    size_t n = strlen(word);
    return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' || line[n] == '\t');
}

// A ".GT >FILE" line: the output goes to FILE, or nowhere when it cannot be
// written (troff must still answer).
bool switchfile(typesetter &t, const std::string &line, long number) {
    size_t at = line.find_first_not_of(" \t", 3);
    size_t last = line.find_last_not_of(" \t");
    if (at == std::string::npos || line[at] != '>' || last == at) {
        fpreport("line %ld: .GT without a file\n", number);
        return true;
    }
    std::string path = line.substr(at + 1, last - at);
    path.erase(0, path.find_first_not_of(" \t"));
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        fpreport("line %ld: cannot write %s: %s\n", number, path.c_str(), strerror(errno));
        fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    return t.switchto(fd);
}

// Lays out and draws one picture, then names its nodes.
void picture(typesetter &t, const std::vector<std::string> &text, long first) {
    dag::picture p;
    dag::fault f;
    std::vector<std::string> answers;
    if (dag::readpicture(text, first, p, f) && dag::layout(p, f)) {
        t.send(dag::drawing(p));
        for (size_t v : dag::drawingorder(p)) answers.push_back("Z:" + p.nodes[v].name);
    } else {
        fpreport("line %ld: %s\n", f.line, f.what.c_str());
    }
    answers.push_back("Z:End of dag");
    for (const std::string &a : answers) t.send(".tm " + a + "\n");
    t.send(".fl\n");
    t.flush();
    // Without troff the answers still have to come.
    if (t.broken) {
        for (const std::string &a : answers) fprintf(stderr, "%s\n", a.c_str());
        fflush(stderr);
    }
}

// dagcopy's copy of the input.
int makecopy() {
    inittmpdir();
    std::string name = std::string(tmpdir) + "/dagcopy.XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) fpreport("cannot make a copy under %s: %s\n", tmpdir, strerror(errno));
    return fd;
}

}  // namespace

int main(int argc, char **argv) {
    const char *slash = strrchr(argv[0], '/');
    std::string name = slash != nullptr ? slash + 1 : argv[0];
    programname = name == "dagcopy" ? "dagcopy" : "dag";
    signal(SIGPIPE, SIG_IGN);

    typesetter t;
    t.argv = {"troff"};
    for (int i = 1; i < argc; i++) t.argv.push_back(argv[i]);
    t.argv.push_back("-mdag");

    lines in;
    if (name == "dagcopy") in.copyfd = makecopy();
    bool ok = true;
    std::string line;
    std::vector<std::string> text;   // the picture being read
    long number = 0, first = 0;
    auto ready = [&t] { t.flush(); };
    while (in.next(line, ready)) {
        number++;
        if (!text.empty()) {
            text.push_back(line);
            if (startswith(line, ".GE")) {
                picture(t, text, first);
                text.clear();
            }
        } else if (startswith(line, ".GS")) {
            text.push_back(line);
            first = number;
        } else if (startswith(line, ".GT")) {
            ok = switchfile(t, line, number) && ok;
        } else {
            t.send(line + "\n");
        }
    }
    if (!text.empty()) picture(t, text, first);
    ok = t.end() && ok;
    if (in.copyfd >= 0) close(in.copyfd);
    return ok ? 0 : 1;
}
