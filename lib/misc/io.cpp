// Small input and process operations: reading a line from a raw descriptor,
// trimming white space, and making pipes for talking to child processes.
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "eject.h"
#include "misc.h"
#include "sys.h"

namespace tarno {

char *dgets(char *buffer, int length, int fd) {
    // Room for one byte and the NUL is the least a line can use.
    if (length < 2) return nullptr;
    int got = 0;
    for (;;) {
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // End of file or an error: an unfinished line is lost.
        if (n < 1) return nullptr;
        buffer[got++] = c;
        if (c == '\n' || got == length - 1) break;
    }
    buffer[got] = '\0';
    return buffer;
}

char *trimspaces(char *text) {
    while (*text != '\0' && isspace(static_cast<unsigned char>(*text))) text++;
    char *end = text;
    while (*end != '\0') end++;
    while (end > text && isspace(static_cast<unsigned char>(end[-1]))) *--end = '\0';
    return text;
}

// Every pipe end is close-on-exec: a child takes the ends it needs by dup2
// onto its standard descriptors, so that no program it runs holds another
// process's pipe open.
void oneway(int *readend, int *writeend) {
    int fds[2];
    if (syspipe(fds) != 0) eject("pipe failed in oneway");
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    *readend = fds[0];
    *writeend = fds[1];
}

void twoway(int *from0, int *to0, int *from1, int *to1) {
    int p1[2], p2[2];
    if (syspipe(p1) != 0) eject("pipe p1 failed in twoway");
    if (syspipe(p2) != 0) eject("pipe p2 failed in twoway");
    *from0 = p1[0];
    *to0 = p1[1];
    *from1 = p2[0];
    *to1 = p2[1];
    // The conversation must not sit on the standard descriptors (nor on 3):
    // a low descriptor moves up to 4 or above, and the low one is closed
    // once all four have moved.
    int low[4];
    int nlow = 0;
    int *order[] = {from0, from1, to0, to1};
    for (int *fd : order) {
        if (*fd < 4) {
            low[nlow++] = *fd;
            int moved = fcntl(*fd, F_DUPFD_CLOEXEC, 4);
            if (moved < 0) eject("dup failed in twoway");
            *fd = moved;
        } else {
            fcntl(*fd, F_SETFD, FD_CLOEXEC);
        }
    }
    while (nlow > 0) myclose(low[--nlow]);
}

}  // namespace tarno
