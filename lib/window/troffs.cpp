// The troff processes of the windows and the specification window's
// typesetting.  A troff reads our requests and text on a pipe, writes its
// typeset output into the window's file and answers on its standard error,
// which is the dialogue's answer pipe (so its own failures after that go to
// the terminal).  The specification is typeset into the document's ".dit"
// beside it, or into a temporary file when that cannot be written; the
// error window's file is always a new temporary file.  The graph window's
// stage, the layout program, is wired the same way; its output starts in
// the first file of the graph window's ring.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "children.h"
#include "eject.h"
#include "parse.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

pid_t swtroffpid = 0;
Boolean specdittemporary = FALSE;

namespace {

struct trofftexts {
    const char *program;   // the program run, and with -j its copy-keeper
    const char *copier;
    const char *fork;      // the fork failed
    const char *output;    // the child's standard output could not be set
    const char *input;     // nor its standard input
    const char *answers;   // nor its standard error
    const char *exec;      // the program could not be run
    bool reason;           // the system's reason follows the exec text
};

const trofftexts spectexts = {"orv/bin/troff", "orv/bin/roffcopy", "fork failed in forkspectroff",
                              "freopen failed in forkspectroff", "to[0] dup2 failed in forkspectroff",
                              "from[1] dup2 failed in forkspectroff", "exec troff failed in forkspectroff", true};
const trofftexts errtexts = {"orv/bin/troff", "orv/bin/roffcopy", "fork troff failed in forkerrtroff",
                             "freopen failed in forkerrtroff", "to[0] dup2 failed in forkerrtroff",
                             "from[1] dup2 failed in forkerrtroff", "exec troff failed in forkerrtroff", true};
const trofftexts dagtexts = {"orv/bin/dag", "orv/bin/dagcopy", "fork dag failed in forkdag", "freopen failed in forkdag",
                             "to[0] dup2 failed in forkdag", "from[1] dup2 failed in forkdag",
                             "exec dag failed in forkdag", false};

// Starts a troff writing into out, with the connection's streams over its
// pipes; its process id.
pid_t forktroff(troffconnection *troff, int out, const std::vector<std::string> &argv, const trofftexts &texts) {
    int toread, towrite, fromread, fromwrite;
    twoway(&toread, &towrite, &fromread, &fromwrite);
    pid_t pid = forkchild(texts.fork);
    if (pid == 0) {
        childdescriptor(toread, 0, texts.input);
        childdescriptor(out, 1, texts.output);
        int savederr = fcntl(2, F_DUPFD_CLOEXEC, 3);
        if (dup2(fromwrite, 2) < 0) childfailedaside(texts.answers, savederr);
        runprogram(jopt ? texts.copier : texts.program, argv);
        childfailedaside(texts.reason ? std::string(texts.exec) + ": " + strerror(errno) : texts.exec, savederr);
    }
    close(toread);
    close(fromwrite);
    close(out);
    opentroff(troff, fromread, towrite);
    return pid;
}

// The specification's typeset file, or a temporary one in its place.
int specoutput() {
    int fd = open(specwindotdit, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    fpreport("cannot write to %s\n", specwindotdit);
    fpreport("writing to %s instead\n", tmpdir);
    myfree(specwindotdit);
    fd = tempfile("tarno", 0644, specwindotdit, "close failed in forkspectroff");
    specdittemporary = TRUE;
    return fd;
}

}  // namespace

void forkspectroff(int refused, char **argv) {
    std::vector<std::string> v = {"troff", Gopt};
    for (int i = 1; i <= refused; i++) v.push_back(argv[i]);
    v.push_back("-i");
    v.push_back("-mrproof");
    swtroffpid = forktroff(&spectroff, specoutput(), v, spectexts);
}

void forkerrtroff() {
    int out = tempfile("tarno", 0644, errwindotdit, "cannot create errwindotdit in forkerrtroff");
    forktroff(&errtroff, out, {"troff", Gopt, "-Tpsc", "-i", "-mlproof"}, errtexts);
}

void forkdag() {
    // The ring's first file, opened here so that nothing put in its place
    // is followed.
    dwnewtmpfile();
    int out = open(dwtmpfile(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0) eject(dagtexts.output);
    forktroff(&dagtroff, out, {"dag", Gopt}, dagtexts);
}

nattype swputdef(celltype def, ordtype style) {
    putdef(&spectroff, def, style);
    switch (kindof(doordefval(def))) {
    case con::axidef: case con::datdef: case con::givdef: case con::linkdef: case con::unitdef: case con::rfinedef:
    case con::xpandef: case con::tacdef: case con::sectdef: case con::thmdef: return defpage(def);
    default: return 65535;
    }
}

namespace {

// Between the paragraphs of the specification the previewers are served,
// until one of them ends the session; typesetting then goes on unpolled.
void afterspecdef(celltype) {
    safepoint();
    if (quitted) return;
    if (windowsession.service() != 0) {
        quitted = TRUE;
        fpreport("Formatting not yet complete.  Hit interrupt to abort.\n");
    }
}

}  // namespace

void printspec() {
    if (rootpathorig == nullptr) rootpathorig = mystrdup(rootpath);
    putfile(&spectroff, rootpathorig, con::setstyle, afterspecdef);
}

void swendspec() {
    if (!spectroff.wanted || spectroff.outfp == nullptr) return;
    writeln(spectroff.outlp, "\\c");
    gettextwidth(&spectroff, "x");
    closetroff(&spectroff);
    waitchild(swtroffpid, "waitpid failed in swendspec");
    swtroffpid = 0;
}

}  // namespace tarno
