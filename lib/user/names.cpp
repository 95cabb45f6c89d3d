// The document name rules of the command line, and the one currency rule
// of typeset files and heap images against their documents.
#include <cstring>
#include <sys/stat.h>

#include "misc.h"
#include "user.h"

namespace tarno {

char *documentpath(const char *word, std::string &name) {
    // The suffix is the text from the last dot, unless a slash follows it.
    name = word;
    const char *dot = strrchr(word, '.');
    if (dot != nullptr && strchr(dot, '/') == nullptr) {
        const char *suffix = dot + 1;
        if (strcmp(suffix, "z") != 0 && !(strcmp(suffix, "tex") == 0 && latexmarkup())) {
            fpreport("filename should end with %s: %s\n", ".z", word);
            // A LaTeX document is read only under its mark-up.
            if (strcmp(suffix, "tex") == 0) fpreport("a LaTeX document needs MARKUP=latex in the environment\n");
            return nullptr;
        }
        name.assign(word, static_cast<size_t>(dot - word));
    }
    // The .z file is preferred, also when .tex was typed.
    char *path = findinput(name.c_str(), ".z");
    if (path == nullptr && latexmarkup()) path = findinput(name.c_str(), ".tex");
    if (path == nullptr) fpreport("cannot find file: %s.z\n", name.c_str());
    return path;
}

namespace {

bool modified(const char *path, struct timespec &when) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    when = st.st_mtim;
    return true;
}

bool later(const struct timespec &a, const struct timespec &b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

Boolean newerfile(const char *a, const char *b) {
    struct timespec ta, tb;
    return modified(a, ta) && modified(b, tb) && later(ta, tb) ? TRUE : FALSE;
}

currency ditcurrency(const char *docpath, const char *ditpath) {
    struct timespec doc, dit;
    if (!modified(ditpath, dit)) return NOTYPESET;
    if (!modified(docpath, doc)) return NODOCUMENT;
    return later(doc, dit) ? STALE : CURRENT;
}

}  // namespace tarno
