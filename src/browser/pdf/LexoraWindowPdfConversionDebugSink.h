#pragma once

#include "pdf/convert/IPdfLexoraConversionDebugSink.h"

#include <QPointer>

namespace qzo {

class LexoraWindow;

// Shows a conversion's debug report in the window's debug console, while that console is on.
// Called on the conversion's worker thread; the console is only touched on the UI thread.
class LexoraWindowPdfConversionDebugSink final : public IPdfLexoraConversionDebugSink
{
public:
    // Throws std::invalid_argument "ownerWindowInstance" without a window.
    explicit LexoraWindowPdfConversionDebugSink(LexoraWindow* ownerWindowInstance);

    bool IsEnabled() const override;
    void Write(const QString& reportText) override;

private:
    QPointer<LexoraWindow> m_owner;
};

} // namespace qzo
