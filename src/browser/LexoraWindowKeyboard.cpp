/*
 * Builds the window's shortcut host on a key capture, then routes web shortcut payloads to its
 * dispatcher.
 */
#include "browser/LexoraWindow.h"

#include "browser/LexoraWindowShortcutHost.h"
#include "platform/QtApplicationKeyCapture.h"

namespace qzo {

void LexoraWindow::InitializeKeyboardShortcuts()
{
    IApplicationKeyCapture* capture = m_services.KeyCapture;
    if (!capture) {
        // A member owns the fallback, so the reference given to the host outlives this call.
        m_ownKeyCapture = std::make_unique<QtApplicationKeyCapture>();
        capture = m_ownKeyCapture.get();
    }
    m_shortcutHost = std::make_unique<LexoraWindowShortcutHost>(*this, *capture);
}

void LexoraWindow::HandleWebKeyboardShortcut(const WebKeyboardShortcutPayload& payload)
{
    // Payloads arriving before the host exists are dropped.
    if (m_shortcutHost)
        m_shortcutHost->Dispatcher().HandleWebKeyboardShortcut(payload);
}

} // namespace qzo
