#pragma once

#include <QString>
#include <QStringList>

namespace qzo {

// Starts a program that lives on independently of this process. The arguments reach it one by one
// as given: no shell or command line ever reinterprets them.
class IProcessStarter
{
public:
    struct Result
    {
        bool Started = false;
        QString Error;  // why not, when not started
    };

    virtual ~IProcessStarter() = default;

    virtual Result StartDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingDirectory) = 0;
};

} // namespace qzo
