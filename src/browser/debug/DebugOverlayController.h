#pragma once

#include "browser/debug/DebugOverlayWindow.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;

namespace qzo {

class AppConfig;
class IHostClock;

// Keeps the debug console in step with its setting and its browser window: shown (and fed with
// the frame rate of a 16 ms UI timer) while DebugOverlayEnabled is on and the window is visible
// and not minimised, hidden otherwise, closed for good with the window. Closing the console
// itself switches the setting off.
class DebugOverlayController : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickIntervalMs = 16;
    static constexpr qint64 MeasureIntervalMs = 500;

    DebugOverlayController(AppConfig& config, QWidget& owner, IHostClock& clock, DebugOverlayWindow::Executor executor,
                           QObject* parent = nullptr);
    ~DebugOverlayController() override;

    // Creates the timer once and brings the console in step.
    void Initialize();
    // Shows or hides the console to match the setting and the window.
    void UpdateState();
    // Stops the timer and closes the console without switching the setting off.
    void Close();
    // One timer tick: counts a frame and shows the rate every half second.
    void OnTick();
    // Shows the last measured rate again.
    void ShowLastFrameRate();

    DebugOverlayWindow* Window() const { return m_window; }
    bool IsTimerActive() const;
    double LastFrameRate() const { return m_lastFrameRate; }

    // Runs after the console was closed by the user and the setting went off.
    std::function<void()> DisableApplied;

private:
    bool ShouldShow() const;
    void EnsureWindow();
    void OnDisableRequested();

    AppConfig& m_config;
    QWidget& m_owner;
    IHostClock& m_clock;
    DebugOverlayWindow::Executor m_executor;
    QPointer<DebugOverlayWindow> m_window;
    QTimer* m_timer = nullptr;
    int m_frameCount = 0;
    QDateTime m_measureStart;
    double m_lastFrameRate = 0;
};

} // namespace qzo
