/*
 * Launches a program that runs on independently of this process and reports whether it started,
 * with a non-empty error text if it did not.
 */
#include "platform/DetachedProcessStarter.h"

#include <QProcess>

namespace qzo {

IProcessStarter::Result DetachedProcessStarter::StartDetached(const QString& program, const QStringList& arguments,
                                                              const QString& workingDirectory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    // Gives the program an empty input, so a read ends at once instead of waiting on this
    // process's input.
    process.setStandardInputFile(QProcess::nullDevice());
    Result result;
    result.Started = process.startDetached();
    if (!result.Started) {
        result.Error = process.errorString();
        if (result.Error.isEmpty()) {
            result.Error = QStringLiteral("The program %1 could not be started.").arg(program);
        }
    }
    return result;
}

} // namespace qzo
