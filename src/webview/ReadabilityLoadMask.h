#pragma once

#include "core/WindowWaits.h"
#include "webview/HostClock.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

class QWidget;

namespace qzo {

// Keeps the opaque layer that hides a page until the reading settings are applied.
// Every operation that needs the layer takes a key and gives it back; the layer
// shows while any key is pending, and a key given back by no one expires after 10 s.
class ReadabilityLoadMask : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds FallbackTime{10000};

    ReadabilityLoadMask(IHostClock& clock, QWidget* layer, QObject* parent = nullptr);
    ~ReadabilityLoadMask() override;

    void SetReadabilityLoadMaskEnabled(bool enabled);
    int BeginReadabilityLoadMask();
    void HideReadabilityLoadMask(std::optional<int> key = std::nullopt);
    QCoro::Task<> HideReadabilityLoadMaskFallbackAsync(int key);

    bool IsEnabled() const { return m_enabled; }
    int KeyCounter() const { return m_keyCounter; }
    bool IsShown() const;
    const QSet<int>& PendingKeys() const { return m_pendingKeys; }

Q_SIGNALS:
    void VisibilityChanged(bool shown);

private:
    void SetLayerVisible(bool visible);

    IHostClock& m_clock;
    QPointer<QWidget> m_layer;
    bool m_enabled = false;
    int m_keyCounter = 0;
    QSet<int> m_pendingKeys;
    bool m_shown = false;
    // The fallbacks still waiting; they end with the mask.
    WindowWaits m_waits;
};

} // namespace qzo
