// The previewers of the windows.  Each is started by a relay that is our
// child: the relay feeds the window's typeset file (for the graph window, the
// files whose names we send it) into a pipe that is the previewer's standard
// input, and the previewer, the relay's own child, connects back to the
// listening socket, where we wait for it.  The socket is closed once the last
// previewer of the session is in.  The graph window's relay shows one file
// of the graph ring after another: it starts with the current one, and we
// name each next one on the pipe that is its standard input.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "children.h"
#include "eject.h"
#include "window.h"

namespace tarno {

namespace {

struct previewer {
    proofconnection *proof;
    const char *program;   // the previewer's program
    bool errorflag;        // "-i" in its vector
    // The relay's standard input: a typeset file, or (none) a pipe from us.
    char *const *file;
    const char *fork, *dup, *fdopen;                              // our failures
    const char *forkrelay, *open, *relayin, *relayout, *proofin;   // the children's
    const char *execrelay, *execproof;
};

const previewer specpreviewer = {&specproof, "orv/bin/rproof", false, &specwindotdit,
                                 "fork proof failed in forkspecproof", "dup failed in forkspecproof",
                                 "failed to fdopen outfp in forkspecproof", "fork pacecat failed in forkspecproof",
                                 "freopen failed in forkspecproof", "freopen failed in forkspecproof",
                                 "Failed to dup2 pacecat's stdout", "Failed to dup2 specproof's stdin",
                                 "exec pacecat failed in forkspecproof", "exec proof failed in forkspecproof"};
const previewer errpreviewer = {&errproof, "orv/bin/lproof", true, &errwindotdit,
                                "fork proof failed in forkerrproof", "dup failed in forkerrproof",
                                "failed to fdopen outfp in forkerrproof", "fork pacecat failed in forkerrproof",
                                "freopen failed in forkerrproof", "freopen failed in forkerrproof",
                                "Failed to dup2 pacecat's stdout", "Failed to dup2 errproof's stdin",
                                "exec pacecat failed in forkerrproof", "exec proof failed in forkerrproof"};
const previewer dagpreviewer = {&dagproof, "orv/bin/tproof", true, nullptr,
                                "fork proof failed in forkdagproof", "dup failed in forkdagproof",
                                "failed to fdopen outfp in forkdagproof", "fork pacecat failed in forkdagproof",
                                nullptr, "Failed to dup2 pacecat's stdin",
                                "Failed to dup2 pacecat's stdout", "Failed to dup2 dagproof's stdin",
                                "exec pacecat failed in forkdagproof", "exec proof failed in forkdagproof"};

// The relay and its previewer; relayin is the graph relay's pipe from us.
void forkpreviewer(const previewer &p, int relayin, const std::vector<std::string> &relayargv) {
    pid_t pid = forkchild(p.fork);
    if (pid == 0) {
        int in = relayin;
        if (p.file != nullptr && (in = open(*p.file, O_RDONLY | O_CLOEXEC)) < 0) childfailed(p.open);
        int toproof, fromrelay;
        oneway(&fromrelay, &toproof);
        pid_t proof = fork();
        if (proof < 0) childfailed(p.forkrelay);
        if (proof == 0) {
            childdescriptor(fromrelay, 0, p.proofin);
            std::vector<std::string> argv = {"proof", Gopt};
            if (p.errorflag) argv.push_back("-i");
            for (const char *word : {"-b", static_cast<const char *>(sockarg), "-s"}) argv.push_back(word);
            runprogram(p.program, argv);
            childfailed(p.execproof);
        }
        childdescriptor(in, 0, p.relayin);
        childdescriptor(toproof, 1, p.relayout);
        runprogram(relayargv[0] == "pacecat" ? "orv/bin/pacecat" : "orv/bin/switchtail", relayargv);
        childfailed(p.execrelay);
    }
    p.proof->pacecatpid = pid;
    int fd = acceptpreviewer();
    if (fd < 0) eject(p.dup);
    int other = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (other < 0) eject(p.dup);
    p.proof->infd = other;
    p.proof->outfp = fdopen(fd, "w");
    if (p.proof->outfp == nullptr) eject(p.fdopen);
}

// After a previewer is in: the socket goes when no later one is to come
// (the order is graph, specification, error).
void lastaccept(const proofconnection *in) {
    bool more = in == &dagproof ? specproof.wanted || errproof.wanted : in == &specproof ? errproof.wanted : false;
    if (!more && sd >= 0) {
        close(sd);
        sd = -1;
    }
}

}  // namespace

Boolean previewersend(proofconnection *p, const char *text) {
    if (!p->wanted || p->outfp == nullptr) return FALSE;
    if (fputs(text, p->outfp) >= 0 && fflush(p->outfp) == 0) return TRUE;
    dropconnection(p);
    return FALSE;
}

void dropconnection(proofconnection *p) {
    if (p->outfp != nullptr) fclose(p->outfp);
    p->outfp = nullptr;
    if (p->infd >= 0) close(p->infd);
    p->infd = -1;
}

void forkspecproof() {
    forkpreviewer(specpreviewer, -1, {"pacecat"});
    lastaccept(&specproof);
}

void forkdagproof() {
    int relayin, names;
    oneway(&relayin, &names);
    forkpreviewer(dagpreviewer, relayin, {"switchtail", dwtmpfile()});
    close(relayin);
    pacecatoutfp = fdopen(names, "w");
    if (pacecatoutfp == nullptr) eject("failed to fdopen pacecatoutfp in forkdagproof");
    lastaccept(&dagproof);
}

void forkerrproof() {
    forkpreviewer(errpreviewer, -1, {"pacecat"});
    lastaccept(&errproof);
}

}  // namespace tarno
