#pragma once

#include "core/pipe/IPeerCredentials.h"

namespace qzo {

// Peer credentials of a Unix-domain socket as the kernel reports them (SO_PEERCRED).
class LinuxPeerCredentials : public IPeerCredentials
{
public:
    std::optional<uid_t> PeerUserId(int socketDescriptor) const override;
    uid_t OwnUserId() const override;
};

} // namespace qzo
