/*
 * Finds the service switch at any position in the arguments and answers it with a log line and a
 * delayed exit.
 */
#include "app/PrintServiceStandIn.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

namespace qzo {

namespace {
Q_LOGGING_CATEGORY(lcPrintService, "qzo.print")
}

bool PrintServiceStandIn::ShouldRun(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.compare(u"--service", Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void PrintServiceStandIn::Start(const QStringList& arguments)
{
    qCInfo(lcPrintService) << "print service requested with" << arguments
                           << "- it is not available in this build; ending";
    // exit() has no effect before the event loop runs, so a zero timer holds the call back until
    // the loop is turning.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

} // namespace qzo
