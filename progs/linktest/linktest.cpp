// linktest: tells through its exit status whether a path names a symbolic
// link: 0 when it does, 1 when it does not, the error number when the path
// cannot be examined.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarno {
namespace {

int linktest(int argc, char **argv) {
    if (argc != 2) {
        const char *slash = strrchr(argv[0], '/');
        fprintf(stderr, "usage: %s filename\n", slash != nullptr ? slash + 1 : argv[0]);
        return 1;
    }
    struct stat st;
    // lstat examines the link itself, not what it points to.
    if (lstat(argv[1], &st) != 0) {
        int error = errno;
        perror(argv[1]);
        return error;
    }
    return (st.st_mode & 0xf000) == 0xa000 ? 0 : 1;
}

}  // namespace
}  // namespace tarno

int main(int argc, char **argv) { return tarno::linktest(argc, argv); }
