// zpage: a test program of the typesetting.  Reads the preprocessor's
// Unicode Z text on standard input for the main document named by its last
// argument, as zcheck does, and writes every paragraph the checker delivers
// (its reports and the end of checking) in the plain style on standard
// output.  Then it typesets every formal paragraph that is not quiet of
// the sections read from the root file, with their program text, tactics,
// informal text and indexes: with -a in the plain style on standard output,
// else in the troff style onto a screen connection to the troff named by -T,
// whose output goes to the file of -o and a copy of whose input goes to the
// file of -c.  An index is built by the program of -X (default the
// installation's orv/bin/specindex).  The exit status is 1 when the document
// is flawed, else 0; 2 when it is not found.
//
//   zpage [-a] [-v] [-T troff] [-o file] [-c file] [-X indexer] [-w] [-ws | -Ws] [-d<letters>]
//         [-UTF8 | -UCS4 | -UTF16BE] [-K <kilobytes>] [-M <directory>] name
//
// -v shows a type error's expression also when it is not quiet.  -T names
// a program run without arguments; without it the troff is the
// installation's orv/bin/troff with the arguments of the specification
// window.  The character maps are the installation's
// when they are there, else every character is shown by its code.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "check.h"
#include "eject.h"
#include "page.h"
#include "pagesession.h"
#include "parse.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "ucs.h"
#include "zlib.h"

using namespace tarno;

namespace {

int usage() {
    fprintf(stderr,
            "usage: zpage [-a] [-v] [-T troff] [-o file] [-c file] [-X indexer] [-w] [-ws | -Ws] [-d<letters>] "
            "[-UTF8 | -UCS4 | -UTF16BE] [-K <kilobytes>] [-M <directory>] name\n");
    return 2;
}

// Copies what comes on from to each of the descriptors, until its end.
[[noreturn]] void tee(int from, const std::vector<int> &to) {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n <= 0) _exit(0);
        for (int fd : to) {
            for (ssize_t done = 0; done < n;) {
                ssize_t w = write(fd, buffer + done, static_cast<size_t>(n - done));
                if (w <= 0) _exit(1);
                done += w;
            }
        }
    }
}

struct troffprocess {
    troffconnection connection{};
    std::vector<pid_t> pids;
};

// Starts troff with its output on outpath; its input comes through a copier
// into copypath when there is one.
bool starttroff(troffprocess &t, const std::vector<std::string> &argv, const std::string &outpath,
                const std::string &copypath) {
    int in[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return false;
    int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return false;
    int input = in[0];
    fflush(nullptr);
    if (!copypath.empty()) {
        int copy = open(copypath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int through[2];
        if (copy < 0 || pipe2(through, O_CLOEXEC) != 0) return false;
        pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            // The copier holds only its own ends, so that it sees the end.
            close(in[1]);
            close(err[0]);
            close(err[1]);
            close(out);
            close(through[0]);
            tee(in[0], {through[1], copy});
        }
        t.pids.push_back(pid);
        close(copy);
        close(through[1]);
        close(in[0]);
        input = through[0];
    }
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(input, 0);
        dup2(out, 1);
        dup2(err[1], 2);
        std::vector<char *> v;
        for (const std::string &a : argv) v.push_back(const_cast<char *>(a.c_str()));
        v.push_back(nullptr);
        execv(v[0], v.data());
        _exit(127);
    }
    t.pids.push_back(pid);
    close(input);
    close(out);
    close(err[1]);
    // A troff that has gone is seen as the end of its error stream.
    signal(SIGPIPE, SIG_IGN);
    t.connection.wanted = TRUE;
    t.connection.marks = SCREEN;
    opentroff(&t.connection, err[0], in[1]);
    return true;
}

// The end of the specification's troff: "\c", one width question so that
// troff has caught up, then its end.
int endtroff(troffprocess &t) {
    writeln(t.connection.outlp, "\\c");
    gettextwidth(&t.connection, "x");
    closetroff(&t.connection);
    int failed = 0;
    for (pid_t pid : t.pids) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
    }
    return failed;
}

}  // namespace

int main(int argc, char **argv) {
    programname = "zpage";
    if (const char *m = getenv("MARKUP")) markup = m;
    bool plain = false;
    std::string troff, outpath = "/dev/null", copypath, messages;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-'; arg++) {
        const char *o = argv[arg];
        if (strcmp(o, "-a") == 0) plain = true;
        else if (strcmp(o, "-v") == 0) vopt = TRUE;
        else if (strcmp(o, "-T") == 0 && arg + 1 < argc) troff = argv[++arg];
        else if (strcmp(o, "-o") == 0 && arg + 1 < argc) outpath = argv[++arg];
        else if (strcmp(o, "-c") == 0 && arg + 1 < argc) copypath = argv[++arg];
        else if (strcmp(o, "-X") == 0 && arg + 1 < argc) specindexpath = argv[++arg];
        else if (strcmp(o, "-w") == 0) wopt = TRUE;
        else if (strcmp(o, "-ws") == 0) wsopt = TRUE;
        else if (strcmp(o, "-Ws") == 0) wsopt = FALSE;
        else if (strcmp(o, "-M") == 0 && arg + 1 < argc) messages = argv[++arg];
        else if (strcmp(o, "-K") == 0 && arg + 1 < argc) initheapsize(static_cast<nattype>(strtoul(argv[++arg], nullptr, 10)));
        else if (o[1] == 'd' && o[2] != 0) {
            for (const char *c = o + 2; *c != 0; c++) {
                if (*c == 'f') dfopt = TRUE;
                else if (!checkdebugletter(*c)) return usage();
            }
        } else if (optencoding(o) != UNKNOWN) {
            encoding = optencoding(o);
        } else {
            return usage();
        }
    }
    if (arg + 1 != argc) return usage();
    showexpressions = vopt;
    usemessagedir(messages);
    globalroots(INIT);
    loadsessionmaps();

    if (performspec(argv[arg]) == 0) {
        fprintf(stderr, "zpage: cannot find the document %s\n", argv[arg]);
        return 2;
    }
    troffconnection out{nullptr, stdout, FALSE, writetofile(stdout), NONE};
    bool flawed = false;
    for (;;) {
        celltype def = cknextdef();
        bool end = kindof(doordefval(def)) == con::enddef;
        if (end) flawed = enddef_flawed(def) == TRUEBOOLE;
        if (kindof(doordefval(def)) != con::informaldef) putdef(&out, def, con::asciistyle);
        if (end) break;
    }
    fflush(stdout);
    // The root file: as the preprocessor named it, else the main document's.
    celltype main = finddoc(str2zchars(argv[arg]));
    std::string root = rootpathorig != nullptr ? rootpathorig : main != bottom ? symtext(doc_path(main)) : "";
    rootpath = root.c_str();

    troffprocess t;
    troffconnection *spec = &out;
    if (!plain) {
        std::vector<std::string> args = {troff};
        if (troff.empty()) {
            char *path = rooted("orv/bin/troff");
            args = {path, "-i", "-mrproof"};
            myfree(path);
        }
        if (!starttroff(t, args, outpath, copypath)) {
            fprintf(stderr, "zpage: cannot start %s\n", args[0].c_str());
            return 2;
        }
        spec = &t.connection;
        // Widths are measured by that troff.
        troffdevice = &troffdialogue;
    }
    putfile(spec, rootpath, plain ? con::asciistyle : con::setstyle);
    fflush(stdout);
    endwritetostr(out.outlp);
    if (!plain && endtroff(t) != 0) {
        fprintf(stderr, "zpage: the troff failed\n");
        return 2;
    }
    return flawed ? 1 : 0;
}
