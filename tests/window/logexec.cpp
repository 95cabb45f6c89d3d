// A logging wrapper for the tests of a session's processes.  Copied into a
// test's installation tree under a program's name, it appends one line to
// the file LOGEXEC_LOG:
//
//   NAME pid=PID fds=0,1,2 argv=WORD|WORD|...
//
// (NAME the name it was copied to, the descriptors open when it started)
// and runs the program of that name in the directory LOGEXEC_REAL with the
// same argument vector.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

int main(int argc, char **argv) {
    // The descriptors first, before this program opens any of its own.
    std::set<int> fds;
    if (DIR *d = opendir("/proc/self/fd")) {
        int own = dirfd(d);
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.' && atoi(e->d_name) != own) fds.insert(atoi(e->d_name));
        closedir(d);
    }
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n < 0 ? 0 : n] = '\0';
    const char *name = strrchr(exe, '/') != nullptr ? strrchr(exe, '/') + 1 : exe;
    std::string line = std::string(name) + " pid=" + std::to_string(getpid()) + " fds=";
    for (int fd : fds) line += (fd == *fds.begin() ? "" : ",") + std::to_string(fd);
    line += " argv=";
    for (int i = 0; i < argc; i++) line += (i == 0 ? "" : "|") + std::string(argv[i]);
    line += "\n";
    if (const char *log = getenv("LOGEXEC_LOG")) {
        int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (write(fd, line.data(), line.size()) < 0) {}
            close(fd);
        }
    }
    const char *real = getenv("LOGEXEC_REAL");
    std::string path = std::string(real != nullptr ? real : ".") + "/" + name;
    execv(path.c_str(), argv);
    perror(path.c_str());
    return 127;
}
