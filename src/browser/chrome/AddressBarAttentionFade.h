#pragma once

#include "core/Color.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLineEdit;
class QTimer;

namespace qzo {

class IHostClock;

// Draws the reader's eye to the address bar once: its border lights up in the accent colour with
// a fast rise and a slow fall over 1350 ms, then shows its own look again. A new fade restarts it.
// The light is a frame drawn over the box's border, so the box's own look (its theme, its focus
// border) is never touched and nothing has to be put back. UI thread only.
class AddressBarAttentionFade : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds Duration{1350};
    static constexpr std::chrono::milliseconds FrameInterval{16};

    AddressBarAttentionFade(QLineEdit* box, IHostClock& clock, std::function<Color()> accent, QObject* parent = nullptr);

    void ShowAddressBarAttentionFade();
    void OnAddressBarAttentionTick();
    // progress 0..1 of the fade: the border takes the accent colour at that moment's opacity.
    void ApplyAddressBarAttentionFrame(double progress);
    void RestoreAddressBarAttentionVisuals();
    bool IsRunning() const { return m_timer != nullptr; }
    // The colour drawn over the border now; none while no fade shows.
    std::optional<QColor> ShownBorderColor() const;

    // 0..1: 1 - (1 - p / 0.22)^3 while rising, then 1 - ((p - 0.22) / 0.78)^2.
    static double AttentionIntensity(double progress);
    // The border's alpha for a progress: round(intensity * 230), halves to even.
    static int AttentionAlpha(double progress);

private:
    // The frame over the box's border.
    class BorderLight : public QWidget
    {
    public:
        explicit BorderLight(QWidget* box);
        QColor Light;

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    void StopTimer();

    QPointer<QLineEdit> m_box;
    IHostClock& m_clock;
    std::function<Color()> m_accent;
    QTimer* m_timer = nullptr;
    QDateTime m_startedAt;
    QPointer<BorderLight> m_light;
};

} // namespace qzo
