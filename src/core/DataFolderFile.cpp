/*
 * Looks for a JSON file in one folder and hands the path it names to SharedDataPaths. Every
 * failure returns false before that call, so the data folder then stays as it was.
 */
#include "core/DataFolderFile.h"

#include "core/AppConfigJsonContext.h"
#include "core/FormatError.h"
#include "core/SharedDataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace qzo {

bool DataFolderFile::TryApply(const QString& executableFolder)
{
    if (executableFolder.isEmpty())
        return false;
    const QString path = QDir(executableFolder).filePath(QString::fromLatin1(FileName));
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    std::optional<DataPathJson> record;
    try {
        record = AppConfigJsonContext::DeserializeDataPath(file.readAll());
    } catch (const FormatError& error) {
        qWarning("Ignoring %s: %s", qUtf8Printable(path), qUtf8Printable(error.Message()));
        return false;
    }
    if (!record || !record->DataPath || record->DataPath->isEmpty())
        return false;
    // absoluteFilePath joins a relative path to the folder and returns an absolute one unchanged:
    // with /opt/q, "data" gives /opt/q/data and "/srv/d" stays /srv/d.
    SharedDataPaths::SetDataDirectory(QDir(executableFolder).absoluteFilePath(*record->DataPath));
    return true;
}

bool DataFolderFile::TryApplyBesideExecutable()
{
    // applicationDirPath needs the application object to exist already.
    return TryApply(QCoreApplication::applicationDirPath());
}

}  // namespace qzo
