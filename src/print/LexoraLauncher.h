#pragma once

#include <QString>
#include <QStringList>

namespace qzo {

class IProcessStarter;
class PrintServiceLogger;
struct PrintWatcherOptions;

// Opens a printed PDF in a browser process of its own.
class LexoraLauncher
{
public:
    LexoraLauncher(const PrintWatcherOptions& options, PrintServiceLogger& logger, IProcessStarter& processes);

    // True when a browser process was started for the file; every failure is logged.
    bool Launch(const QString& pdfPath);

    // "--source" and the path, as two arguments.
    static QStringList BuildLaunchArguments(const QString& pdfPath);

private:
    const PrintWatcherOptions& m_options;
    PrintServiceLogger& m_logger;
    IProcessStarter& m_processes;
};

} // namespace qzo
