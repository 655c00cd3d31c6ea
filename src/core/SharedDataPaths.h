#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace qzo {

// The per-user folders and files of the program, shared by the browser, the PDF conversion and the
// print service. The data folder (settings, built-in pages, conversion output) can be moved by the
// data-folder file; the local folder (web-view profile, logs, downloads, print files) stays.
// Nothing here creates a folder.
class SharedDataPaths
{
public:
    struct Paths
    {
        QString DataDirectory;
        QString LocalDataDirectory;
        QString PrintPortPdfPath;
        QString PrintServiceLogPath;
    };

    // $XDG_DATA_HOME/Tavix/QzoLexora (default ~/.local/share/...) and
    // $XDG_STATE_HOME/Tavix/QzoLexora (default ~/.local/state/...), with the two print-service files
    // in the local folder. XDG variables that are empty or not absolute are passed over.
    static Paths Form(const QProcessEnvironment& environment, const QString& homePath);

    // The paths of this process, formed from its environment on first use (thread-safe).
    static QString DataDirectory();
    static QString LocalDataDirectory();
    static QString PrintPortPdfPath();
    static QString PrintServiceLogPath();

    // "settings.json" in the current data folder.
    static QString SettingsFilePath();

    // Moves the data folder for the rest of the run; the local folder and its files stay.
    // For start-up only, before anything else reads a data path.
    static void SetDataDirectory(const QString& path);
};

}  // namespace qzo
