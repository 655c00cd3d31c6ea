#pragma once

#include "platform/IExclusiveFileAccess.h"

namespace qzo {

// Attributes from stat(); the exclusive open asks the kernel for a write lease, which is granted
// only while no other descriptor of any process refers to the file, and gives it back at once.
// Where the kernel cannot answer (a file this user does not own, a file system without leases)
// the open goes ahead on the other checks alone.
class LinuxExclusiveFileAccess final : public IExclusiveFileAccess
{
public:
    std::optional<FileSnapshot> Snapshot(const QString& path) override;
    std::unique_ptr<QIODevice> OpenExclusive(const QString& path) override;
};

} // namespace qzo
