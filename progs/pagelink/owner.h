// The user that owns the far end of a local TCP connection, as the kernel's
// connection tables tell it.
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

}  // namespace tarno
