// Owners of local TCP connections, read from /proc/net/tcp and
// /proc/net/tcp6.  Each line of those tables describes one socket:
//
//   sl: local:port remote:port state queues timer retransmits uid timeout inode ...
//
// with addresses and ports in hexadecimal: an IPv4 address as one 32-bit
// word, an IPv6 address as four, each word printed as the machine holds it,
// ports as numbers.  A socket that its process has closed shows inode 0.
#include "owner.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarno {
namespace {

// The word of the address text starting at hex (8 hexadecimal digits).
bool word(const char *hex, uint32_t &w) {
    char digits[9];
    memcpy(digits, hex, 8);
    digits[8] = '\0';
    char *end;
    unsigned long value = strtoul(digits, &end, 16);
    if (*end != '\0') return false;
    w = static_cast<uint32_t>(value);
    return true;
}

// Whether the address text and port of a table line name the IPv4 end a,
// written either as an IPv4 address or as an IPv4 address mapped into IPv6.
bool sameend(const char *hex, unsigned port, const sockaddr_in &a) {
    if (port != ntohs(a.sin_port)) return false;
    size_t length = strlen(hex);
    uint32_t w[4];
    if (length == 8) return word(hex, w[0]) && w[0] == a.sin_addr.s_addr;
    if (length != 32) return false;
    for (int i = 0; i < 4; i++)
        if (!word(hex + 8 * i, w[i])) return false;
    return w[0] == 0 && w[1] == 0 && w[2] == htonl(0xffff) && w[3] == a.sin_addr.s_addr;
}

bool lookup(const char *table, const sockaddr_in &peer, const sockaddr_in &self, uid_t &owner) {
    FILE *fp = fopen(table, "re");
    if (fp == nullptr) return false;
    char *line = nullptr;
    size_t size = 0;
    bool found = false;
    while (!found && getline(&line, &size, fp) >= 0) {
        char local[33], remote[33];
        unsigned localport, remoteport;
        unsigned long uid, inode;
        // The heading line does not match.
        if (sscanf(line, " %*u: %32[0-9A-Fa-f]:%x %32[0-9A-Fa-f]:%x %*x %*x:%*x %*x:%*x %*x %lu %*d %lu", local,
                   &localport, remote, &remoteport, &uid, &inode) != 6)
            continue;
        if (inode == 0 || !sameend(local, localport, peer) || !sameend(remote, remoteport, self)) continue;
        owner = static_cast<uid_t>(uid);
        found = true;
    }
    free(line);
    fclose(fp);
    return found;
}

}  // namespace

bool connectionowner(const sockaddr_in &peer, const sockaddr_in &self, uid_t &owner) {
    return lookup("/proc/net/tcp", peer, self, owner) || lookup("/proc/net/tcp6", peer, self, owner);
}

int listenloopback(int port, int backlog) {
    int sd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sd < 0) return -1;
    int on = 1;
    setsockopt(sd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(sd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && listen(sd, backlog) == 0) return sd;
    close(sd);
    return -1;
}

bool isloopback(const sockaddr_in &peer) { return (ntohl(peer.sin_addr.s_addr) >> 24) == 127; }

bool fromownuser(int fd, const sockaddr_in &peer) {
    sockaddr_in self{};
    socklen_t length = sizeof self;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&self), &length) != 0 || self.sin_family != AF_INET)
        return false;
    uid_t owner;
    return connectionowner(peer, self, owner) && owner == geteuid();
}

}  // namespace tarno
