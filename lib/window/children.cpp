// Forking the session's children, their failures and descriptors, the
// programs they run, and the temporary files and waits of the program.
#include "children.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "eject.h"
#include "misc.h"
#include "window.h"

namespace tarno {

namespace {

void writeall(int fd, const std::string &text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

pid_t forkchild(const char *failure) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) eject(failure);
    if (pid == 0) atend = nullptr;
    return pid;
}

void childfailed(const char *text) {
    writeall(2, std::string(programname) + ": " + text + ".  Ejecting...\n");
    _exit(1);
}

void childfailedaside(const std::string &text, int savederr) {
    int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    writeall(tty >= 0 ? tty : savederr, text + "\n");
    _exit(2);
}

void childdescriptor(int fd, int target, const char *failure) {
    if (fd == target) {
        // Already in place: it only has to survive the exec.
        if (fcntl(fd, F_SETFD, 0) != 0) childfailed(failure);
        return;
    }
    if (dup2(fd, target) < 0) childfailed(failure);
}

void runprogram(const char *program, const std::vector<std::string> &argv) {
    char *path = rooted(program);
    std::vector<char *> v;
    v.reserve(argv.size() + 1);
    for (const std::string &a : argv) v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    // Our own descriptors are close-on-exec already; any other the program
    // inherited from its own parent is not the child's either.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(path, v.data());
    myfree(path);
}

int tempfile(const char *prefix, mode_t mode, char *&path, const char *failure) {
    std::string name = std::string(tmpdir) + "/" + prefix + "XXXXXX";
    path = mystrdup(name.c_str());
    int fd = mkostemp(path, O_CLOEXEC);
    if (fd < 0) eject(failure);
    if (fchmod(fd, mode) != 0) eject(failure);
    return fd;
}

int waitchild(pid_t pid, const char *failure) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) eject(failure);
        safepoint();
    }
    return status;
}

}  // namespace tarno
