/*
 * Looks through the arguments for the service switch, stopping at the first match; an empty list
 * gives false.
 */
#include "print/LexoraPrintService.h"

namespace qzo {

bool LexoraPrintService::ShouldRun(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("--service"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace qzo
