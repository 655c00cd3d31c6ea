#pragma once

#include <QIODevice>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace qzo {

// One look at a file's attributes.
struct FileSnapshot
{
    qint64 Length = 0;
    std::chrono::system_clock::time_point LastWriteUtc;
};

// Reading a file that another program may still be writing: its attributes, and an open for
// reading that succeeds only while no other process has the file open.
class IExclusiveFileAccess
{
public:
    virtual ~IExclusiveFileAccess() = default;

    // None when the path names no regular file.
    virtual std::optional<FileSnapshot> Snapshot(const QString& path) = 0;

    // The file opened for reading, or none when it is missing, in use elsewhere or not readable.
    virtual std::unique_ptr<QIODevice> OpenExclusive(const QString& path) = 0;
};

} // namespace qzo
