/*
 * Picks a start folder by trying candidates in order at each call, so a folder deleted since the
 * last dialog is noticed. The lookups are injected functions, called only when the remembered
 * folder fails.
 */
#include "browser/OpenDialogStartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qzo {

namespace {

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

OpenDialogStartFolder::OpenDialogStartFolder()
    : OpenDialogStartFolder([] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); },
                            [] { return QDir::homePath(); })
{
}

OpenDialogStartFolder::OpenDialogStartFolder(FolderLookup documents, FolderLookup home)
    : m_documents(std::move(documents))
    , m_home(std::move(home))
{
}

QString OpenDialogStartFolder::StartFolder() const
{
    if (IsFolder(m_lastUsed))
        return m_lastUsed;
    const QString documents = m_documents ? m_documents() : QString();
    if (IsFolder(documents))
        return documents;
    // The last resort is returned without a check that it exists.
    return m_home ? m_home() : QDir::homePath();
}

void OpenDialogStartFolder::RememberChosenFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    // A folder that cannot be found leaves the earlier remembered one in place.
    if (IsFolder(folder))
        m_lastUsed = folder;
}

} // namespace qzo
