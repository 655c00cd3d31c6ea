/*
 * Works out the settings of the print service: defaults from the shared data paths and the running
 * executable, then overridden by the command line. Arguments are applied from left to right onto a
 * copy of the defaults, so a later one wins over an earlier one. Unknown arguments are skipped
 * without an error.
 */
#include "print/PrintWatcherOptions.h"

#include "core/SharedDataPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace qzo {

QString PrintWatcherOptions::ApplicationBaseFolder()
{
    // applicationDirPath needs an application object; without one the current folder stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString PrintWatcherOptions::FallbackLexoraExecutablePath()
{
    return QDir(ApplicationBaseFolder()).filePath(QStringLiteral("qzolexora"));
}

QString PrintWatcherOptions::ResolveDefaultLexoraExecutablePath()
{
    const QString running = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return running.trimmed().isEmpty() ? FallbackLexoraExecutablePath() : running;
}

PrintWatcherOptions PrintWatcherOptions::Defaults()
{
    PrintWatcherOptions options;
    options.LexoraExecutablePath = ResolveDefaultLexoraExecutablePath();
    options.DataDirectory = SharedDataPaths::LocalDataDirectory();
    options.PortFilePath = SharedDataPaths::PrintPortPdfPath();
    options.LogFilePath = SharedDataPaths::PrintServiceLogPath();
    return options;
}

PrintWatcherOptions PrintWatcherOptions::FromCommandLine(const QStringList& arguments)
{
    return FromCommandLine(arguments, Defaults());
}

PrintWatcherOptions PrintWatcherOptions::FromCommandLine(const QStringList& arguments, PrintWatcherOptions options)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--once") {
            options.Once = true;
            continue;
        }
        if (argument == SystemRelaunchMarker) {
            options.SystemRelaunchAttempted = true;
            continue;
        }
        const bool takesValue = argument == u"--data-dir" || argument == u"--log-file" || argument == u"--port-file"
                                || argument == u"--lexora-exe" || argument == u"--expected-user-sid";
        // An option that takes a value but comes last has none and is ignored.
        if (!takesValue || i + 1 >= arguments.size()) {
            continue;
        }
        // Advances the index, so the value is not read as an option itself. A blank value is
        // consumed too, but leaves the setting as it was.
        const QString value = arguments[++i];
        if (value.trimmed().isEmpty()) {
            continue;
        }
        if (argument == u"--data-dir") {
            // Moves the port file and the log along with the folder, so --port-file and --log-file
            // take effect only when they come after --data-dir: "--log-file /a.log --data-dir /d"
            // logs in /d, the reverse order in /a.log.
            options.DataDirectory = value;
            options.PortFilePath = QDir(value).filePath(PortFileName);
            options.LogFilePath = QDir(value).filePath(LogFileName);
        } else if (argument == u"--log-file") {
            options.LogFilePath = value;
        } else if (argument == u"--port-file") {
            options.PortFilePath = value;
        } else if (argument == u"--lexora-exe") {
            options.LexoraExecutablePath = value;
        } else {
            // Only --expected-user-sid is left here, as takesValue has let through no other name;
            // a new option with a value needs its own branch above.
            options.ExpectedUserSid = value;
        }
    }
    return options;
}

} // namespace qzo
