// The listening socket: the port rule, the loopback address in the
// previewers' argument, and only connections of our own user taken.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "child.h"
#include "eject.h"
#include "owner.h"
#include "window.h"

using namespace tarno;

namespace {

// A listening socket of this process on the loopback port.
int hold(int port) { return listenloopback(port, 1); }

// Opens a TCP connection to the loopback address at the port and returns its descriptor, or -1
// when connect fails.
int connectto(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) return -1;
    return s;
}

int port() { return atoi(strchr(sockarg, '!') + 1); }

// The expected ports fit (pid + 16 × try) % 1020 + 1028. For example, pid 5000 and try 15 give
// 5240 % 1020 = 140, so 1168. Holding the first port makes initsocks take the second.
TEST(Listener, PortsFollowTheProcessIdAndAHeldOneIsPassed) {
    EXPECT_EQ(listenport(0, 0), 1028);
    EXPECT_EQ(listenport(1019, 0), 2047);
    EXPECT_EQ(listenport(1020, 1), 1044);
    EXPECT_EQ(listenport(5000, 15), (5000 + 240) % 1020 + 1028);
    testsupport::expectinchild([] {
        int held = hold(listenport(getpid(), 0));
        if (held < 0) GTEST_SKIP() << "the first port is taken";
        initsocks();
        EXPECT_EQ(std::string(sockarg), "127.0.0.1!" + std::to_string(listenport(getpid(), 1)));
        // The listening socket must not pass to the session's children, whose descriptors are only
        // 0, 1 and 2.
        EXPECT_TRUE(fcntl(sd, F_GETFD) & FD_CLOEXEC);
    });
}

TEST(Listener, AllSixteenHeldIsFatal) {
    testsupport::Outcome o = testsupport::inchild([] {
        programname = "tarno";
        // A zero core limit keeps the expected fatal end from leaving a core file.
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        // Holds all sixteen candidate ports, so initsocks finds none free.
        for (int i = 0; i < 16; i++) hold(listenport(getpid(), i));
        initsocks();
    });
    // Only the first line of the child's error output is compared.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), "tarno: listen failed - try again.  Ejecting...\n");
}

TEST(Listener, AnotherUsersConnectionIsClosedAndOursGetsIn) {
    const passwd *nobody = getpwnam("nobody");
    // Switching the intruder to another user needs root.
    if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "cannot connect as another user";
    uid_t other = nobody->pw_uid;
    testsupport::expectinchild([other] {
        initsocks();
        int p = port();
        // The intruder connects first (it says so on a pipe once its
        // connection is queued) and sees its connection end unanswered.
        int queued[2];
        // The pipe puts the intruder's connection in the queue before ours, so acceptpreviewer
        // meets it first.
        ASSERT_EQ(pipe(queued), 0);
        pid_t intruder = fork();
        if (intruder == 0) {
            close(queued[0]);
            if (setuid(other) != 0) _exit(2);
            int s = connectto(p);
            char c = 'q';
            if (write(queued[1], &c, 1) != 1) _exit(3);
            close(queued[1]);
            // Exits 0 only when the connection was made and then closed without a byte sent.
            _exit(s >= 0 && read(s, &c, 1) == 0 ? 0 : 1);
        }
        close(queued[1]);
        char said;
        ASSERT_EQ(read(queued[0], &said, 1), 1);
        close(queued[0]);
        int ours = connectto(p);
        ASSERT_GE(ours, 0);
        // Must pass over the intruder and return ours; the 'x' read back proves it.
        int fd = acceptpreviewer();
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "x", 1), 1);
        char c = 0;
        EXPECT_EQ(read(ours, &c, 1), 1);
        EXPECT_EQ(c, 'x');
        int status = -1;
        waitpid(intruder, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    });
}

}  // namespace
