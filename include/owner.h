// Who is at the far end of a local TCP connection: the user that owns it,
// as the kernel's connection tables tell it, and whether it is a process of
// this program's own user on the loopback address (how a listener for our
// own children refuses every other caller).
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

namespace tarno {

// Looks up the socket whose own address is `peer` and which is connected to
// `self`, in the IPv4 table and (for sockets that reach an IPv4 address
// through IPv6) the IPv6 table.  True with its owner when the socket is found
// and still open; false when it is not found or has been closed (a closed
// socket has no owner any more).
bool connectionowner(const sockaddr_in &peer, const sockaddr_in &self, uid_t &owner);

// A socket listening on the loopback address at the port (with the
// backlog), close-on-exec; -1 when the port cannot be had.
int listenloopback(int port, int backlog);

// Whether the address is one of the loopback network's.
bool isloopback(const sockaddr_in &peer);

// Whether the connection fd, accepted from peer, comes from a process of
// our own effective user: its own end must be an IPv4 one and its owner
// found.
bool fromownuser(int fd, const sockaddr_in &peer);

}  // namespace tarno
