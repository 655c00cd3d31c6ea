#pragma once

#include <QString>

#include <stdexcept>

namespace qzo {

// A file or folder could not be read, written or moved.
class FileSystemError : public std::runtime_error
{
public:
    explicit FileSystemError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString Message() const { return QString::fromUtf8(what()); }
};

}  // namespace qzo
