// The graph window's ring of ten typeset files, as the printed proofs and
// the script manager use it, until the graph window output brings its own:
// each file is made by mkstemp in the temporary directory, given mode 0644
// and kept for the session; when the ring comes round to it again it is
// emptied through a descriptor that does not follow a symbolic link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "eject.h"
#include "pagesession.h"

namespace tarno {

namespace {

constexpr int RINGSIZE = 10;
std::string dagwintypeset[RINGSIZE];
int dagwinindex = 0;

}  // namespace

void dwnewtmpfile() {
    dagwinindex = (dagwinindex + 1) % RINGSIZE;
    std::string &name = dagwintypeset[dagwinindex];
    if (name.empty()) {
        if (tmpdir == nullptr) inittmpdir();
        std::string path = std::string(tmpdir) + "/tarnoXXXXXX";
        int fd = mkstemp(path.data());
        if (fd < 0 || fchmod(fd, 0644) != 0 || close(fd) != 0) eject("mkstemp failed in dwnewtmpfile");
        name = path;
        return;
    }
    int fd = open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0) eject("truncate failed in dwnewtmpfile");
    close(fd);
}

const char *dwtmpfile() { return dagwintypeset[dagwinindex].c_str(); }

void dwrmtmpfiles() {
    for (std::string &name : dagwintypeset) {
        if (!name.empty()) unlink(name.c_str());
        name.clear();
    }
}

}  // namespace tarno
