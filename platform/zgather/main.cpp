// zgather [-UCS4|-UTF8|-UTF16BE] [loaded-section...] document: writes on its
// standard output, as Unicode Z text in the given encoding, the document
// (named without its suffix) with every section it builds on, prelude
// first and parents before children, leaving out the sections named before
// the document, which the session has loaded already.  The whole set is
// converted in one run of the mark-up's converter, whose output optable
// then rewrites so that each section's operator words come first.  Each
// section converted also gets its mark-up file beside its own file, with
// the keys in force in it, for the phrases typed later in that section.
// Exit status 0 when all went well; 1 after a message naming the section
// or the program that failed.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "eject.h"
#include "gather.h"
#include "misc.h"
#include "run.h"
#include "ucs.h"

using namespace tarno;
using namespace zgather;

namespace {

// The files of one run under the temporary directory, removed at its end.
struct scratch {
    std::string dir;      // the loaded sections' mark-up files, when there are any
    std::vector<std::string> files;
    ~scratch() {
        for (const std::string &f : files) unlink(f.c_str());
        if (!dir.empty()) rmdir(dir.c_str());
    }
};

// A path that a directive line names must not end the line early.
bool nameable(const std::string &path, bool quotesallowed) {
    if (path.find('\n') == std::string::npos && (quotesallowed || path.find('"') == std::string::npos)) return true;
    fpreport("cannot name %s in a directive line\n", path.c_str());
    return false;
}

bool writeall(int fd, const std::string &text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Runs the converter on the input with its output into the file fd.
bool convert(const dialect &d, const std::vector<std::string> &encoding, const std::string &input, int fd) {
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) {
        fpreport("cannot make a pipe to %s: %s\n", d.converter(), strerror(errno));
        return false;
    }
    standin::child c{standin::program(d.converter()), {d.converter()}, pipefd[0], fd};
    c.argv.insert(c.argv.end(), encoding.begin(), encoding.end());
    pid_t pid = standin::start(c);
    close(pipefd[0]);
    // A converter that stops early closes the pipe; its status tells why.
    bool written = pid >= 0 && writeall(pipefd[1], input);
    close(pipefd[1]);
    bool ended = pid >= 0 && standin::finish(pid, d.converter());
    if (ended && !written) fpreport("cannot write to %s: %s\n", d.converter(), strerror(errno));
    return ended && written;
}

}  // namespace

int main(int argc, char **argv) {
    programname = "zgather";
    signal(SIGPIPE, SIG_IGN);
    int first = 1;
    std::vector<std::string> encoding;
    if (argc > 1 && optencoding(argv[1]) != UNKNOWN) {
        encoding.push_back(argv[1]);
        first = 2;
    }
    if (first >= argc) {
        fpreport("usage: zgather [-UCS4|-UTF8|-UTF16BE] [loaded-section...] document\n");
        return 1;
    }
    std::vector<std::string> loaded(argv + first, argv + argc - 1);
    std::unique_ptr<dialect> d = standin::latexmarkup() ? latexdialect() : troffdialect();

    std::vector<section> order;
    if (!gathersections(*d, argv[argc - 1], loaded, &order)) return 1;
    for (const section &s : order)
        if (!nameable(s.path, true)) return 1;

    inittmpdir();
    scratch temp;
    std::vector<std::string> keyfiles(order.size());
    for (size_t j = 0; j < order.size(); j++) {
        if (!order[j].loaded) continue;
        if (temp.dir.empty()) {
            std::string dir = std::string(tmpdir) + "/zgatherXXXXXX";
            if (mkdtemp(dir.data()) == nullptr) {
                fpreport("cannot make a directory in %s: %s\n", tmpdir, strerror(errno));
                return 1;
            }
            temp.dir = dir;
        }
        keyfiles[j] = temp.dir + "/keys." + order[j].head.name + ".mud";
        temp.files.push_back(keyfiles[j]);
        if (!nameable(keyfiles[j], false) || !writeatomically(keyfiles[j], keysof(*d, order, j))) return 1;
    }

    std::string converted = std::string(tmpdir) + "/zgatherXXXXXX";
    int fd = mkostemp(converted.data(), O_CLOEXEC);
    if (fd < 0) {
        fpreport("cannot make a temporary file in %s: %s\n", tmpdir, strerror(errno));
        return 1;
    }
    temp.files.push_back(converted);
    bool ok = convert(*d, encoding, converterinput(*d, order, keyfiles), fd);
    close(fd);
    if (!ok) return 1;
    standin::child optable{standin::program("optable"), {"optable"}};
    optable.argv.insert(optable.argv.end(), encoding.begin(), encoding.end());
    optable.argv.push_back(converted);
    if (!standin::run(optable)) return 1;

    for (size_t j = 0; j < order.size(); j++)
        if (!order[j].loaded && !writeatomically(mudpath(order[j]), keysof(*d, order, j))) return 1;
    return 0;
}
