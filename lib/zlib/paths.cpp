// Default paths of the files kept beside a section: proof scripts under
// "scripts" and test files under "tests" in the section's directory.  The
// last component is a name taken from the document, so it is made safe: it
// never climbs out of the subdirectory nor names a file in a deeper one.
#include <cstring>

#include "zlib.h"
#include "zlibinternal.h"

namespace tarno {

namespace {

// The directory part of the section's path, "" when it is the working
// directory or the path names none.
std::string dirpart(celltype section) {
    if (section == errordoc) return "";
    const char *path = symtext(doc_path(section));
    if (strchr(path, '/') == nullptr) return "";
    char *dir = dirname(path);
    std::string d = strcmp(dir, getpwd()) == 0 ? "" : std::string(dir) + "/";
    myfree(dir);
    return d;
}

}  // namespace

std::string gendefaultname(celltype section, const char *sub, celltype word) {
    checksection(section, "gendefaultname");
    std::string name;
    if (word != bottom) {
        name = zchars2str(wsymtext(word_wsym(word)));
        for (char &c : name)
            if (c == '/') c = '_';
        if (name == "." || name == "..") {
            fpreport("The name \"%s\" cannot name a file kept in %s/\n", name.c_str(), sub);
            return "";
        }
    }
    return dirpart(section) + sub + "/" + name;
}

std::string genscriptname(celltype section, celltype word) { return gendefaultname(section, "scripts", word); }

std::string gentestname(celltype section, celltype word) { return gendefaultname(section, "tests", word); }

}  // namespace tarno
