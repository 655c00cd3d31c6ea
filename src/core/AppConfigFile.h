#pragma once

#include "core/AppConfig.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qzo {

// Reading and writing the settings file "settings.json".
class AppConfigFile
{
public:
    // Writes the record through a temporary file that then replaces the old one, so a crash
    // mid-write never leaves a truncated file. The folder must exist. Throws FileSystemError.
    static void Write(const AppConfig& config, const QString& path);

    // Reads and parses the file. Throws FileSystemError when it cannot be read and FormatError
    // when its content is not a settings record.
    static AppConfig Read(const QString& path);

    // None when there is no file. A file that cannot be read or parsed is first moved aside to a
    // dated copy beside it ("settings.broken-yyyyMMdd-HHmmss.json"), so the next save cannot
    // destroy it, and then none is returned as well; setAsidePath receives the copy's path.
    static std::optional<AppConfig> ReadOrSetAside(const QString& path, QString* setAsidePath = nullptr,
                                                   const QDateTime& nowUtc = QDateTime::currentDateTimeUtc());

    // The path a broken file is moved to (the first one that does not exist yet).
    static QString SetAsidePathFor(const QString& path, const QDateTime& nowUtc);
};

}  // namespace qzo
