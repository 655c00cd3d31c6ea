#include "browser/LexoraWindow.h"

#include "browser/debug/DebugOverlayController.h"
#include "core/listeners/ISettingsPanel.h"

namespace qzo {

// The debug console of the window: see DebugOverlayController for when it shows.

void LexoraWindow::InitializeDebugOverlay()
{
    if (!m_debugOverlay) {
        m_debugOverlay = new DebugOverlayController(*m_config, *this, *m_clock,
            [this](QString code) { return ExecuteDebugJavaScriptAsync(std::move(code)); }, this);
        // The console closed from its own window switched the setting off: the open settings
        // page shows it at once.
        m_debugOverlay->DisableApplied = [this] {
            if (m_settingsVisible && m_settingsPanel)
                m_settingsPanel->UpdateActiveSection(m_settingsPanel->ActiveSection(), false, false);
        };
    }
    m_debugOverlay->Initialize();
}

void LexoraWindow::UpdateDebugOverlayState()
{
    if (m_debugOverlay)
        m_debugOverlay->UpdateState();
}

void LexoraWindow::CloseDebugOverlay()
{
    if (m_debugOverlay)
        m_debugOverlay->Close();
}

DebugOverlayWindow* LexoraWindow::DebugOverlay() const
{
    return m_debugOverlay ? m_debugOverlay->Window() : nullptr;
}

QCoro::Task<QString> LexoraWindow::ExecuteDebugJavaScriptAsync(QString code)
{
    return m_webView->RunDebugJavaScriptAsync(std::move(code));
}

} // namespace qzo
