/*
 * Checks that both the browser executable and the PDF are existing files, then starts the browser
 * detached with the PDF as its source. Each check or start that fails is logged and ends the
 * launch with false. A true result speaks only for the start, not for whether the document could
 * be opened.
 */
#include "print/LexoraLauncher.h"

#include "platform/IProcessStarter.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintWatcherOptions.h"

#include <QFileInfo>

namespace qzo {

// All three are kept as references and must outlive the launcher.
LexoraLauncher::LexoraLauncher(const PrintWatcherOptions& options, PrintServiceLogger& logger, IProcessStarter& processes)
    : m_options(options)
    , m_logger(logger)
    , m_processes(processes)
{
}

QStringList LexoraLauncher::BuildLaunchArguments(const QString& pdfPath)
{
    return {QStringLiteral("--source"), pdfPath};
}

bool LexoraLauncher::Launch(const QString& pdfPath)
{
    const QString executable = m_options.LexoraExecutablePath;
    if (!QFileInfo(executable).isFile()) {
        m_logger.Write(QStringLiteral("Lexora executable was not found: ") + executable);
        return false;
    }
    if (!QFileInfo(pdfPath).isFile()) {
        m_logger.Write(QStringLiteral("Printed PDF was not found: ") + pdfPath);
        return false;
    }
    // A path with a slash runs in the executable's own folder; a bare file name gives no folder to
    // go by, so the application's base folder is used.
    const QString workingFolder = executable.contains(QLatin1Char('/')) ? QFileInfo(executable).absolutePath()
                                                                          : PrintWatcherOptions::ApplicationBaseFolder();
    const IProcessStarter::Result started =
        m_processes.StartDetached(executable, BuildLaunchArguments(pdfPath), workingFolder);
    if (!started.Started) {
        m_logger.Write(QStringLiteral("Failed to open Lexora: ") + started.Error);
        return false;
    }
    m_logger.Write(QStringLiteral("Opened Lexora for: ") + pdfPath);
    return true;
}

} // namespace qzo
