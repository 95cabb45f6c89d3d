// The search for input files: documents and heap images are found along the
// directories of TARNOPATH; absolute names are taken as they are.  With
// TARNOPATH unset, a name with a slash is taken as written (from the current
// directory) and any other is looked for in the current directory, then in
// the installation's orv/lib, where the toolkit's sections and image are.
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "misc.h"
#include "sys.h"

namespace tarno {

namespace {

// The search list: null-ended absolute directory paths, built at the first
// search of a relative name (and again while TARNOPATH is unset).
char **tarnopath = nullptr;
// The search list while TARNOPATH is unset, built once.
char **defaultpath = nullptr;

// A relative path becomes the current directory, "/" and the path.
std::string abspath(const std::string &path) {
    if (!path.empty() && path[0] == '/') return path;
    return std::string(getpwd()) + "/" + path;
}

// The directories named by an environment variable, split at every ":"
// (n colons give n + 1 of them), an empty one standing for "."; null when
// the variable is unset.
char **getpathenv(const char *name) {
    const char *value = getenv(name);
    if (value == nullptr) return nullptr;
    std::string text = unixpath(value);
    std::vector<std::string> dirs;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        std::string element = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        dirs.push_back(abspath(element.empty() ? "." : element));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    char **list = static_cast<char **>(myalloc((dirs.size() + 1) * sizeof(char *)));
    for (size_t i = 0; i < dirs.size(); i++) list[i] = mystrdup(dirs[i].c_str());
    list[dirs.size()] = nullptr;
    return list;
}

void gettarnopath() { tarnopath = getpathenv("TARNOPATH"); }

char **getdefaultpath() {
    if (defaultpath == nullptr) {
        defaultpath = static_cast<char **>(myalloc(3 * sizeof(char *)));
        defaultpath[0] = mystrdup(getpwd());
        defaultpath[1] = rooted("orv/lib");
        defaultpath[2] = nullptr;
    }
    return defaultpath;
}

// Anything that stat accepts exists, directories included.
bool exists(const std::string &path) {
    struct stat st;
    return sysstat(path.c_str(), &st) == 0;
}

}  // namespace

char *findinput(const char *name, const char *suffix) {
    if (suffix == nullptr) suffix = "";
    if (name[0] == '/') {
        std::string candidate = std::string(name) + suffix;
        return exists(candidate) ? mystrdup(candidate.c_str()) : nullptr;
    }
    if (tarnopath == nullptr) gettarnopath();
    char **path = tarnopath;
    if (path == nullptr) {
        if (strchr(name, '/') != nullptr) {
            std::string candidate = abspath(std::string(name) + suffix);
            return exists(candidate) ? mystrdup(candidate.c_str()) : nullptr;
        }
        path = getdefaultpath();
    }
    for (char **dir = path; *dir != nullptr; dir++) {
        std::string candidate = std::string(*dir) + "/" + name + suffix;
        if (exists(candidate)) return mystrdup(candidate.c_str());
    }
    return nullptr;
}

}  // namespace tarno
