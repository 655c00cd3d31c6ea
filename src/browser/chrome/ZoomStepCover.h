#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace qzo {

// Covers the web view for the moment after an application-zoom step. The engine keeps showing its
// last frame at the old pixel size until it has drawn one at the new size; meanwhile the grown view
// would show that frame with an empty band right of it and below it. The cover shows the frame
// taken before the step, stretched over the view's new size (what the new frame will look like,
// since the page's zoom grows by the same ratio as the view) for a short while: the engine gives no
// word when its frame at the new size is on screen (its quick widget's renders come before that
// frame), so the cover goes after the time-out, or sooner when anything else changes the view
// (another step, a navigation, a window resize). It lets the pointer through.
class ZoomStepCover : public QWidget
{
public:
    // `timeoutMs`: how long the cover stays.
    explicit ZoomStepCover(int timeoutMs, QWidget* parent = nullptr);

    // Takes what `view` shows now and covers `view` with it; the cover follows the view's size.
    // A cover already shown is replaced.
    void CoverStep(QWidget* view);
    void Dismiss();
    bool IsCovering() const { return isVisible() && !m_frame.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FollowView();

    QTimer* m_timeout;
    QPixmap m_frame;
    QPointer<QWidget> m_view;
};

} // namespace qzo
