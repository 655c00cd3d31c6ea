#pragma once

#include "core/cursors/IApplicationCursorAware.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace qzo {

class FontAwesomeIcon;
class IHostClock;
class IMediaControlBarListener;

// A filled circle behind a transport symbol.
class MediaControlDisc final : public QWidget
{
public:
    explicit MediaControlDisc(QWidget* parent = nullptr);
    void SetFill(std::optional<QColor> fill);
    std::optional<QColor> Fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_fill;
};

// A round button of the bar: a disc with a symbol on it, a little larger while the pointer is
// over it. It never takes the keyboard focus.
class MediaControlButton final : public QAbstractButton
{
public:
    MediaControlButton(const QString& name, int size, int discSize, int iconSize, double hoverScale,
        QWidget* parent = nullptr);

    MediaControlDisc* Disc() const { return m_disc; }
    FontAwesomeIcon* Image() const { return m_image; }
    // Sizes the button, its disc and its symbol for the application scale.
    void SetScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ApplyHoverScale(double hoverScale);

    MediaControlDisc* m_disc;
    FontAwesomeIcon* m_image;
    int m_size;
    double m_scale = 1.0;
    int m_discSize;
    int m_iconSize;
    double m_hoverScale;
};

// The transport bar of Focus and Marquee: five round buttons (back, forward, play/pause, faster,
// slower) on a translucent strip at the bottom of the window, folded away behind a round expander.
// Each button calls its listener; the bar itself knows nothing of reading. Folding and unfolding
// fade the strip over 180 ms.
class MediaControlBar final : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds FadeDuration{180};
    static constexpr std::chrono::milliseconds LayoutSettleDelay{10};
    static constexpr int HiddenOffset = 30;
    static constexpr int ChromeAlpha = 30;

    explicit MediaControlBar(IHostClock& clock, QWidget* parent = nullptr);

    void SetListener(IMediaControlBarListener* listener) { m_listener = listener; }
    IMediaControlBarListener* Listener() const { return m_listener; }

    void SetColor(const QColor& foreground, const QColor& background);
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_expanded; }
    // The application scale: the bar grows and shrinks with the window's other controls.
    void SetScale(double scale);
    double Scale() const { return m_scale; }
    void ApplyApplicationCursor(bool on) override;

    // Parts, by their names.
    QWidget* ButtonBar() const { return m_buttonBar; }
    QWidget* ButtonBarChrome() const { return m_chrome; }
    QColor ChromeFill() const { return m_chromeFill; }
    MediaControlButton* ExpanderButton() const { return m_expander; }
    // Back, forward, play/pause, faster, slower.
    const std::array<MediaControlButton*, 5>& TransportButtons() const { return m_transport; }
    // The strip's distance below its resting place (30 while folded or folding, 0 while shown).
    int ButtonBarOffset() const { return m_offset; }
    double ButtonBarTargetOpacity() const { return m_targetOpacity; }

Q_SIGNALS:
    void ExpandedChanged();

public:
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutParts();
    void UpdateMask();
    void ExpanderButton_Click();
    void OnTransportClick(int index);
    QCoro::Task<> ShowButtonBar(int sequence);
    QCoro::Task<> HideButtonBar(int sequence);
    void FadeTo(double opacity);
    void SetOffset(int offset);
    void SetExpanderIcon(bool expanded);
    void PaintChrome(QWidget* chrome);
    int Scaled(int value) const;

    IHostClock& m_clock;
    IMediaControlBarListener* m_listener = nullptr;
    bool m_expanded = false;
    int m_sequence = 0;
    std::optional<QColor> m_background;
    QColor m_chromeFill{0, 0, 0, 0x26};
    int m_offset = HiddenOffset;
    double m_scale = 1.0;
    double m_targetOpacity = 0;

    QWidget* m_buttonBar = nullptr;
    QWidget* m_chrome = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    std::array<MediaControlButton*, 5> m_transport{};
    MediaControlButton* m_expander = nullptr;
};

} // namespace qzo
