/*
 * Ties a debug window and a frame counter to one config flag and the owner's visibility.
 * UpdateState is the central switch: it either shows the window and restarts the measurement, or
 * stops the timer and hides the window. While the timer runs, OnTick counts ticks and publishes a
 * rate. A close by the user comes back through OnDisableRequested, whereas Close detaches that
 * signal first.
 */
#include "browser/debug/DebugOverlayController.h"

#include "core/AppConfig.h"
#include "webview/HostClock.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

namespace qzo {

DebugOverlayController::DebugOverlayController(AppConfig& config, QWidget& owner, IHostClock& clock,
                                               DebugOverlayWindow::Executor executor, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_owner(owner)
    , m_clock(clock)
    , m_executor(std::move(executor))
{
}

DebugOverlayController::~DebugOverlayController()
{
    Close();
}

void DebugOverlayController::Initialize()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(TickIntervalMs);
        connect(m_timer, &QTimer::timeout, this, &DebugOverlayController::OnTick);
    }
    UpdateState();
}

bool DebugOverlayController::ShouldShow() const
{
    return m_config.DebugOverlayEnabled && m_owner.isVisible() && !m_owner.isMinimized();
}

bool DebugOverlayController::IsTimerActive() const
{
    return m_timer && m_timer->isActive();
}

void DebugOverlayController::UpdateState()
{
    if (ShouldShow()) {
        EnsureWindow();
        // Counting starts afresh, so time spent hidden does not drag down the next rate; the last
        // measured rate is shown until then.
        m_measureStart = m_clock.UtcNow();
        m_frameCount = 0;
        if (m_timer)
            m_timer->start();
        m_window->UpdateMetrics(m_lastFrameRate);
        return;
    }
    if (m_timer)
        m_timer->stop();
    if (m_window && m_window->isVisible())
        m_window->hide();
}

void DebugOverlayController::EnsureWindow()
{
    if (m_window) {
        if (!m_window->isVisible())
            m_window->show();
    } else {
        // The window gets no parent and deletes itself on close; the QPointer then clears, and a
        // later call builds a new one.
        m_window = new DebugOverlayWindow(m_executor);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_window, &DebugOverlayWindow::DisableRequested, this, &DebugOverlayController::OnDisableRequested);
        QRect placed = m_window->geometry();
        placed.moveCenter(m_owner.frameGeometry().center());
        m_window->move(placed.topLeft());
        m_window->show();
        m_window->activateWindow();
    }
    m_window->ScriptInput()->setFocus(Qt::OtherFocusReason);
}

void DebugOverlayController::OnTick()
{
    if (!m_config.DebugOverlayEnabled || m_owner.isMinimized()) {
        UpdateState();
        return;
    }
    ++m_frameCount;
    const QDateTime now = m_clock.UtcNow();
    const qint64 elapsed = m_measureStart.isValid() ? m_measureStart.msecsTo(now) : 0;
    if (elapsed < MeasureIntervalMs)
        return;
    // Divides by the time really elapsed, as ticks can come late: 31 ticks in 500 ms give 62, in
    // 620 ms 50.
    m_lastFrameRate = m_frameCount * 1000.0 / double(elapsed);
    m_frameCount = 0;
    m_measureStart = now;
    ShowLastFrameRate();
}

void DebugOverlayController::ShowLastFrameRate()
{
    if (m_window)
        m_window->UpdateMetrics(m_lastFrameRate);
}

void DebugOverlayController::OnDisableRequested()
{
    if (m_window)
        disconnect(m_window, &DebugOverlayWindow::DisableRequested, this, &DebugOverlayController::OnDisableRequested);
    // Forgotten before UpdateState runs, so that the window now closing is not also hidden from
    // there.
    m_window = nullptr;
    m_config.DebugOverlayEnabled = false;
    UpdateState();
    if (DisableApplied)
        DisableApplied();
}

void DebugOverlayController::Close()
{
    if (m_timer)
        m_timer->stop();
    if (!m_window)
        return;
    // The disconnect must precede close(), whose close event emits DisableRequested and would
    // switch the setting off.
    DebugOverlayWindow* window = m_window;
    m_window = nullptr;
    disconnect(window, &DebugOverlayWindow::DisableRequested, this, &DebugOverlayController::OnDisableRequested);
    window->close();
}

} // namespace qzo
