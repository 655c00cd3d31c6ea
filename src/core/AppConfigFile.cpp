/*
 * Saves and loads the settings file, leaving the JSON itself to AppConfigJsonContext. Write and
 * Read report trouble by throwing, while ReadOrSetAside wraps Read, catches what it throws and
 * keeps the unusable file under a new name. Its caller then gets no record and goes on with
 * defaults.
 */
#include "core/AppConfigFile.h"

#include "core/AppConfigJsonContext.h"
#include "core/FileSystemError.h"
#include "core/FormatError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

namespace qzo {

void AppConfigFile::Write(const AppConfig& config, const QString& path)
{
    // The text is made before the file is opened, so a failure in serializing leaves the disk
    // untouched.
    const QByteArray text = AppConfigJsonContext::Serialize(config);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileSystemError(QStringLiteral("Cannot write the settings file \"%1\": %2").arg(path, file.errorString()));
    // The old file is replaced only by commit. After a short write commit is not reached, and
    // QSaveFile drops its temporary file when it is destroyed.
    if (file.write(text) != text.size() || !file.commit())
        throw FileSystemError(QStringLiteral("Cannot write the settings file \"%1\": %2").arg(path, file.errorString()));
}

AppConfig AppConfigFile::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("Cannot read the settings file \"%1\": %2").arg(path, file.errorString()));
    const QByteArray text = file.readAll();
    // readAll returns whatever it got before an error, so the error state is checked before the
    // bytes are parsed.
    if (file.error() != QFileDevice::NoError)
        throw FileSystemError(QStringLiteral("Cannot read the settings file \"%1\": %2").arg(path, file.errorString()));
    return AppConfigJsonContext::Deserialize(text);
}

std::optional<AppConfig> AppConfigFile::ReadOrSetAside(const QString& path, QString* setAsidePath, const QDateTime& nowUtc)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QString problem;
    try {
        return Read(path);
    } catch (const std::exception& error) {  // FileSystemError, FormatError
        problem = QString::fromUtf8(error.what());
    }

    const QString target = SetAsidePathFor(path, nowUtc);
    // When the rename fails, a copy still preserves the content, but the original then stays at
    // its path too.
    if (QFile::rename(path, target) || QFile::copy(path, target)) {
        qWarning("Settings file could not be used (%s); it was kept as %s and the defaults are used.",
                 qUtf8Printable(problem), qUtf8Printable(target));
        if (setAsidePath)
            *setAsidePath = target;
    } else {
        qWarning("Settings file could not be used (%s) and could not be kept aside; the defaults are used.",
                 qUtf8Printable(problem));
    }
    return std::nullopt;
}

QString AppConfigFile::SetAsidePathFor(const QString& path, const QDateTime& nowUtc)
{
    const QFileInfo info(path);
    const QString stem = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".broken-")
        + nowUtc.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The dot belongs to the suffix, so a file name without one gets no trailing dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = stem + suffix;
    // A second broken file within the same second gets "-2" before the suffix, the next one "-3".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + u'-' + QString::number(n) + suffix;
    return candidate;
}

}  // namespace qzo
