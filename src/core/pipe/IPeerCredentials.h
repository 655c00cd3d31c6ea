#pragma once

#include <sys/types.h>

#include <optional>

namespace qzo {

// Tells which user runs the program on the other end of a connected local socket.
class IPeerCredentials
{
public:
    virtual ~IPeerCredentials() = default;
    // The peer's user id, or none when the system cannot tell.
    virtual std::optional<uid_t> PeerUserId(int socketDescriptor) const = 0;
    // The user id this process runs as.
    virtual uid_t OwnUserId() const = 0;
};

} // namespace qzo
