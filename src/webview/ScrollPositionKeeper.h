#pragma once

#include "core/WindowWaits.h"
#include "webview/HostClock.h"
#include "webview/IWebViewSurfaceHost.h"

#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

namespace qzo {

// Brings a page back to where it was scrolled after the host reloads or replaces it. The
// position is read from the page by a script just before the page is refreshed or replaced,
// and kept with the page's address; 250 ms after the next navigation to that same address
// completes, the page is scrolled back there.
class ScrollPositionKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RestoreDelay{250};
    static constexpr std::chrono::milliseconds CaptureTimeout{1000};

    struct Position
    {
        QString Address;
        double X = 0;
        double Y = 0;
    };

    ScrollPositionKeeper(IHostClock& clock, IWebViewSurfaceHost& host, QObject* parent = nullptr);
    ~ScrollPositionKeeper() override;

    // Ends every wait still open with WindowClosedError, so the waiting work unwinds now (the
    // view calls it as it goes); later waits fail at once.
    void Abandon();

    bool RestoreScrollAfterNextNavigation() const { return m_restorePending; }
    void SetRestoreScrollAfterNextNavigation(bool restore) { m_restorePending = restore; }
    // Reads the shown page's scroll offsets and keeps them for its address; false when the page
    // did not answer (the position kept before stays).
    QCoro::Task<bool> CaptureScrollPositionAsync();
    // A new page starts at its top: forgets the kept position, unless a restoration is pending.
    void ResetScrollPosition();
    // After each completed navigation: scrolls back once per request; a failed navigation keeps
    // the request for the navigation that follows it.
    QCoro::Task<> RestoreRuntimeHealthScrollAfterNavigationAsync(bool succeeded = true);
    const std::optional<Position>& RecordedPosition() const { return m_position; }

    // The "[x,y]" text the capture script answers; none for anything else.
    static std::optional<std::pair<double, double>> ParseOffsets(const QString& text);

private:
    IHostClock& m_clock;
    IWebViewSurfaceHost& m_host;
    bool m_restorePending = false;
    std::optional<Position> m_position;
    WindowWaits m_waits;
};

} // namespace qzo
