// The listening socket of a session.  Previewers are children of ours, so
// the socket is bound to the loopback address only, and a connection is
// taken only from a process of our own user there: any other caller is
// closed unanswered.  The port is the first free one of sixteen that the
// process id chooses among 1028 to 2047.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "eject.h"
#include "owner.h"
#include "window.h"

namespace tarno {

int sd = -1;
char sockarg[64] = "";

int listenport(pid_t pid, int i) { return static_cast<int>((static_cast<long>(pid) + 16L * i) % 1020 + 1028); }

void initsocks() {
    for (int i = 0; i < 16; i++) {
        int port = listenport(getpid(), i);
        int s = listenloopback(port, 20);
        if (s >= 0) {
            sd = s;
            snprintf(sockarg, sizeof sockarg, "127.0.0.1!%d", port);
            return;
        }
    }
    eject("listen failed - try again");
}

int acceptpreviewer() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int fd = accept4(sd, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            int failure = errno;
            if (failure == EINTR) safepoint();
            if (failure == EINTR || failure == ECONNABORTED) continue;
            return -1;
        }
        if (peer.sin_family == AF_INET && isloopback(peer) && fromownuser(fd, peer)) return fd;
        close(fd);
    }
}

}  // namespace tarno
