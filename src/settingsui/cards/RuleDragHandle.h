#pragma once

#include <QWidget>

namespace qzo {

class FontAwesomeIcon;

// The grip of a colour rule card (style class "DragHandle"): a focusable square with the grip
// icon in the accent colour, no background, and "CardActiveBrush" under the pointer. The card
// handles its presses and keys.
class RuleDragHandle : public QWidget
{
    Q_OBJECT

public:
    explicit RuleDragHandle(QWidget* parent = nullptr);

    FontAwesomeIcon* DragIcon() const { return m_icon; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FontAwesomeIcon* m_icon = nullptr;
};

} // namespace qzo
