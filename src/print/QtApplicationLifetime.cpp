/*
 * Tells Qt's event loop to return; the caller's remaining code still runs.
 */
#include "print/QtApplicationLifetime.h"

#include <QCoreApplication>

namespace qzo {

void QtApplicationLifetime::Shutdown(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

} // namespace qzo
