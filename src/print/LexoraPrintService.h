#pragma once

#include <QStringList>

namespace qzo {

// The print-service run mode of the executable, chosen by "--service" among the arguments.
class LexoraPrintService
{
public:
    // True when an argument is "--service": the two hyphens exactly, the letters in any case.
    static bool ShouldRun(const QStringList& arguments);
};

} // namespace qzo
