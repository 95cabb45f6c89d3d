// Child processes of the stand-ins.  Every descriptor a stand-in opens for a
// child is close-on-exec, so a child holds only its standard descriptors:
// the end of a pipe then means that its one partner has gone.
#include "run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "misc.h"

namespace standin {

pid_t start(const child &c) {
    std::vector<char *> argv;
    for (const std::string &a : c.argv) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        tarno::fpreport("cannot start %s: %s\n", c.argv[0].c_str(), strerror(errno));
        return -1;
    }
    if (pid == 0) {
        if ((c.in >= 0 && dup2(c.in, 0) < 0) || (c.out >= 0 && dup2(c.out, 1) < 0)) _exit(127);
        execv(c.path.c_str(), argv.data());
        tarno::fpreport("cannot run %s: %s\n", c.path.c_str(), strerror(errno));
        _exit(127);
    }
    return pid;
}

bool finish(pid_t pid, const std::string &name) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            tarno::fpreport("cannot wait for %s: %s\n", name.c_str(), strerror(errno));
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFSIGNALED(status))
        tarno::fpreport("%s ended by signal %d\n", name.c_str(), WTERMSIG(status));
    else
        tarno::fpreport("%s failed (exit status %d)\n", name.c_str(), WEXITSTATUS(status));
    return false;
}

bool run(const child &c) {
    pid_t pid = start(c);
    return pid >= 0 && finish(pid, c.argv[0]);
}

std::string program(const std::string &name) {
    char *path = tarno::rooted(("orv/bin/" + name).c_str());
    std::string p = path;
    tarno::myfree(path);
    return p;
}

bool latexmarkup() {
    const char *markup = getenv("MARKUP");
    return markup != nullptr && strcmp(markup, "latex") == 0;
}

}  // namespace standin
