#pragma once

#include <QStringList>

namespace qzo {

// The print-service run mode, chosen by "--service" among the arguments (two
// hyphens, the letters in any case). Until the print service is built it only
// logs that it was asked for and ends the program normally.
class PrintServiceStandIn
{
public:
    static bool ShouldRun(const QStringList& arguments);

    // Logs and asks the application to end with exit code 0.
    static void Start(const QStringList& arguments);
};

} // namespace qzo
