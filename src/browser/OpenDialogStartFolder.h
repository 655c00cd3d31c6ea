#pragma once

#include <QString>

#include <functional>

namespace qzo {

// The folder the file-open dialog starts in: the folder of the file chosen last while the
// program runs, else the user's Documents folder, else the home folder. A folder that no longer
// exists is passed over.
class OpenDialogStartFolder
{
public:
    using FolderLookup = std::function<QString()>;

    // The system's Documents and home folders.
    OpenDialogStartFolder();
    OpenDialogStartFolder(FolderLookup documents, FolderLookup home);

    QString StartFolder() const;
    // Notes the folder of a file chosen in the dialog.
    void RememberChosenFile(const QString& path);

private:
    FolderLookup m_documents;
    FolderLookup m_home;
    QString m_lastUsed;
};

} // namespace qzo
