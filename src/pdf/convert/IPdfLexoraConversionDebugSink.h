#pragma once

#include <QString>

namespace qzo {

// Receives the debug report of a conversion. Both members are called on the conversion's worker
// thread; an implementation that shows the text moves it to its own thread itself.
class IPdfLexoraConversionDebugSink
{
public:
    virtual ~IPdfLexoraConversionDebugSink() = default;

    virtual bool IsEnabled() const = 0;
    virtual void Write(const QString& reportText) = 0;
};

} // namespace qzo
