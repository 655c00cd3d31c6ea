#pragma once

#include <QAbstractButton>

namespace qzo {

// The shortcut button of a shortcut card ("ShortcutBorder"): the input background in a rounded
// border that turns to the accent colour under the pointer, with the keyboard focus, and four
// pixels wide while it records ("Capturing").
class ShortcutButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ShortcutButton(QWidget* parent = nullptr);

    bool IsCapturingLook() const { return m_capturing; }
    void SetCapturingLook(bool capturing);
    QColor CurrentBorder() const;
    double CurrentBorderWidth() const { return m_capturing ? 4 : 2; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_capturing = false;
};

} // namespace qzo
