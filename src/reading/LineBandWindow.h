#pragma once

#include <QWidget>

#include <functional>

namespace qzo {

// The band of the Marquee line as a small window of its own, kept over the owner's band: its frames
// reach the screen by themselves, without the owner's window composing all its contents again for
// each of them (which a window holding a web view does through the graphics stack, in software
// where there is no graphics processor). It takes neither the pointer nor the focus, and paints
// with the owner's painter.
class LineBandWindow final : public QWidget
{
public:
    using Paint = std::function<void(QPainter& painter, const QRect& area)>;

    LineBandWindow(QWidget* owner, Paint paint);

    // Places the band over `area` of its owner and shows it (repaints it when shown already).
    void ShowOver(const QRect& area);
    // Where the band's top left corner lies in its owner.
    QPoint OriginInOwner() const;

    // Whether any widget of the window stacked above `widget` draws over `area` (in the
    // coordinates of `widget`): then the band must not be shown there.
    static bool IsCovered(const QWidget& widget, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static bool DrawsOver(const QWidget& widget, const QRect& area);

    QWidget* m_owner;
    Paint m_paint;
};

} // namespace qzo
