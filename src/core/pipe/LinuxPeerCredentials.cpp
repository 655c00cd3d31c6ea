/*
 * Asks the kernel who is at the other end of a connected socket; a failed call or an answer of
 * unexpected size counts as not known.
 */
#include "core/pipe/LinuxPeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace qzo {

std::optional<uid_t> LinuxPeerCredentials::PeerUserId(int socketDescriptor) const
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

uid_t LinuxPeerCredentials::OwnUserId() const
{
    return geteuid();
}

} // namespace qzo
