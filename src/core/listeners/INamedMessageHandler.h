#pragma once

#include <QString>

namespace qzo {

// Receives the command lines that another program writes into the browser's pipe.
// Called on the pipe's listener thread, never on the UI thread: an implementation
// that touches the user interface must move the work to the UI thread itself.
class INamedMessageHandler
{
public:
    virtual ~INamedMessageHandler() = default;
    // False when the line was refused because as many lines wait as the handler may hold: the
    // pipe then drops the client that sent it.
    virtual bool HandleMessage(const QString& message) = 0;
};

} // namespace qzo
