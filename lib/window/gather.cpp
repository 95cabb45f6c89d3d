// The preprocessor: run to completion before checking, its output written
// into a new temporary file that then becomes our standard input.  The file
// is made here, readable by its owner only, and handed to the child; its name
// is removed as soon as it is open as standard input.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "check.h"
#include "eject.h"
#include "lex.h"
#include "children.h"
#include "types.h"
#include "ucs.h"
#include "window.h"
#include "zlib.h"

namespace tarno {

namespace {

// The vector: the encoding's option, the words of the documents already
// loaded (written as troff writes them), the name last.
std::vector<std::string> gathervector(const char *name) {
    std::vector<std::string> argv = {"zgather"};
    switch (encoding) {
    case UNKNOWN: break;
    case UCS4: argv.push_back("-UCS4"); break;
    case UTF8: argv.push_back("-UTF8"); break;
    case UTF16BE: argv.push_back("-UTF16BE"); break;
    default: eject("Bad encoding in forkzgather");
    }
    for (celltype l = documents; l != nil; l = conslist_tail(l)) {
        celltype word = doc_word(conslist_head(l));
        if (wordis(word, "collected_documents")) continue;
        argv.push_back(zcs2str(troffmapping, wsymtext(word_wsym(word))));
    }
    argv.push_back(name);
    return argv;
}

}  // namespace

void forkzgather(const char *name) {
    std::vector<std::string> argv = gathervector(name);
    char *path = nullptr;
    int out = tempfile("zgather", 0600, path, "Failed to creat zgather's stdout");
    pid_t pid = forkchild("fork proof failed in forkzgather");
    if (pid == 0) {
        childdescriptor(out, 1, "Failed to dup2 zgather's stdout");
        runprogram("orv/bin/zgather", argv);
        childfailed("exec zgather failed in forkzgather");
    }
    int status = waitchild(pid, "waitpid failed in forkzgather");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fpreport("section-related errors preclude other checks.\n");
        close(out);
        unlink(path);
        myfree(path);
        windowsession.endsession();
        exit(1);
    }
    // The child wrote through the same open file: read it from its start.
    if (dup2(out, 0) < 0 || lseek(0, 0, SEEK_SET) != 0) eject("Failed to freopen stdin to zgather's output");
    clearerr(stdin);
    close(out);
    unlink(path);
    myfree(path);
}

}  // namespace tarno
