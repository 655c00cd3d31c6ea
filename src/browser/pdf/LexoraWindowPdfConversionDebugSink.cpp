/*
 * Carries a report text from the calling thread to the debug console through a background-priority
 * post to the UI thread. The window is held by a weak pointer and may close in between, so the
 * posted step checks window, setting and console again instead of relying on what Write found.
 */
#include "browser/pdf/LexoraWindowPdfConversionDebugSink.h"

#include "browser/LexoraWindow.h"
#include "browser/debug/DebugOverlayWindow.h"
#include "core/AppConfig.h"
#include "core/UiDispatcher.h"

#include <stdexcept>

namespace qzo {

LexoraWindowPdfConversionDebugSink::LexoraWindowPdfConversionDebugSink(LexoraWindow* ownerWindowInstance)
    : m_owner(ownerWindowInstance)
{
    if (!ownerWindowInstance)
        throw std::invalid_argument("ownerWindowInstance");
}

bool LexoraWindowPdfConversionDebugSink::IsEnabled() const
{
    LexoraWindow* owner = m_owner.data();
    return owner && owner->Config().DebugOverlayEnabled && owner->DebugOverlay() != nullptr;
}

void LexoraWindowPdfConversionDebugSink::Write(const QString& reportText)
{
    if (reportText.trimmed().isEmpty() || !IsEnabled())
        return;
    const QPointer<LexoraWindow> owner = m_owner;
    if (!owner)
        return;
    UiDispatcher::Post(owner.data(), [owner, reportText] {
        if (!owner || !owner->Config().DebugOverlayEnabled)
            return;
        // A console that exists but is hidden gets no text; the report is then dropped, not kept
        // for later.
        DebugOverlayWindow* console = owner->DebugOverlay();
        if (console && console->isVisible())
            console->AppendOutputBlock(reportText);
    }, UiPriority::Background);
}

} // namespace qzo
