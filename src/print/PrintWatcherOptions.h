#pragma once

#include <QString>
#include <QStringList>

namespace qzo {

// The settings of one print-service process, read once from its command line.
struct PrintWatcherOptions
{
    static inline const QString PortFileName = QStringLiteral("QzoLexoraPrint.pdf");
    static inline const QString LogFileName = QStringLiteral("QzoLexoraPrintService.log");
    static inline const QString SystemRelaunchMarker = QStringLiteral("--system-relaunch-attempted");

    QString LexoraExecutablePath;  // the browser started for each print job
    QString DataDirectory;         // where the copies of print jobs go
    QString PortFilePath;          // the file the PDF printer writes
    QString LogFilePath;
    QString ExpectedUserSid;       // empty: any user may run the service
    bool SystemRelaunchAttempted = false;
    bool Once = false;

    // The running executable, the local data folder and its two print-service files.
    static PrintWatcherOptions Defaults();

    // Option names are case-sensitive; an option's value is the next argument and is taken even
    // when blank, but a blank value changes nothing; later options override earlier ones.
    static PrintWatcherOptions FromCommandLine(const QStringList& arguments);
    static PrintWatcherOptions FromCommandLine(const QStringList& arguments, PrintWatcherOptions defaults);

    // The running executable's full path, or "qzolexora" in the executable's folder when unknown.
    static QString ResolveDefaultLexoraExecutablePath();
    // "qzolexora" in the application's base folder.
    static QString FallbackLexoraExecutablePath();
    // The folder of the running executable (the working folder before the application exists).
    static QString ApplicationBaseFolder();
};

} // namespace qzo
