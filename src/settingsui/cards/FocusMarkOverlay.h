#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace qzo {

// The keyboard focus mark of the settings surfaces: a ring of 3 drawn 2 outside whichever control
// inside the scope has the focus, in the accent colour where that stands out by 3:1 on what lies
// around the control, else in the foreground colour. One overlay serves every control, so toggles,
// swatches, header texts and buttons all show the same mark. It lives in the scrolled content
// holding the control (else in the scope), above the page, and follows the control when it moves.
// A control may set the property "FocusMarkRadius" (the corner radius of its own outline) and
// "FocusMarkAround" (a frame of its own that the mark goes around instead).
class FocusMarkOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Gap = 2;
    static constexpr int RingWidth = 3;

    explicit FocusMarkOverlay(QWidget* scope);
    ~FocusMarkOverlay() override;

    // The control the mark is drawn around, or none while it is hidden.
    QWidget* MarkedWidget() const;
    QColor MarkColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFocusChanged(QWidget* now);
    void Follow();
    void Unwatch();
    QWidget* ContainerFor(QWidget* control) const;
    // The control, or the frame around it that it names in "FocusMarkAround".
    QWidget* Outlined() const;

    QPointer<QWidget> m_scope;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace qzo
