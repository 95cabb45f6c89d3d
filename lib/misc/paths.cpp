// Installation paths and small path operations: the installation root and
// paths under it, the site test, the current directory, the temporary
// directory, and changing a suffix or taking a directory name.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "eject.h"
#include "misc.h"
#include "sys.h"

namespace tarno {

const char *tmpdir = nullptr;

namespace {

char *copyof(const std::string &s) { return mystrdup(s.c_str()); }

}  // namespace

char *rooted(const char *path) {
    if (path[0] == '/') return mystrdup(path);
    // The root is read once, at the first relative path, and kept.
    static const char *root = nullptr;
    if (root == nullptr) {
        const char *env = getenv("TARNO");
        root = mystrdup(env != nullptr ? env : TARNO_DEFAULT_ROOT);
    }
    return copyof(std::string(root) + "/" + path);
}

Boolean atvark() {
    char *marker = rooted("atvark");
    struct stat st;
    Boolean found = sysstat(marker, &st) == 0 ? TRUE : FALSE;
    myfree(marker);
    return found;
}

const char *getpwd() {
    static char *pwd = nullptr;
    if (pwd == nullptr) {
        size_t size = 256;
        for (;;) {
            char *buffer = static_cast<char *>(myalloc(size));
            if (sysgetcwd(buffer, size) != nullptr) {
                pwd = buffer;
                break;
            }
            myfree(buffer);
            if (errno != ERANGE) eject("getpwd failed");
            size *= 2;
        }
    }
    return pwd;
}

void inittmpdir() {
    const char *env = getenv("TMP");
    if (env != nullptr) {
        tmpdir = env;
        return;
    }
    // The customary default; systems without it get /tmp.
    struct stat st;
    tmpdir = sysstat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode) ? "/usr/tmp" : "/tmp";
}

char *changesuffix(const char *path, const char *suffix) {
    const char *dot = strrchr(path, '.');
    if (dot == nullptr) eject("changesuffix requires an existing suffix");
    return copyof(std::string(path, static_cast<size_t>(dot - path)) + suffix);
}

char *dirname(const char *path) {
    const char *slash = strrchr(path, '/');
    if (slash == nullptr) return mystrdup(path);
    if (slash == path) return mystrdup("/");
    return copyof(std::string(path, static_cast<size_t>(slash - path)));
}

}  // namespace tarno
