#pragma once

#include <QAbstractButton>

namespace qzo {

// The drop-down-like button of a select card ("DropdownBorder"): the input background with a
// rounded border that turns to the accent colour under the pointer or with the keyboard focus.
class DropdownButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DropdownButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace qzo
