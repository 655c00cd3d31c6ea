#pragma once

#include <QAbstractButton>

class QLabel;

namespace qzo {

class FontAwesomeIcon;

// One picture button of the side menu: an icon above a bold white label. Highlighted, it is drawn
// enlarged on a dark plate; the menu places it over its neighbours.
class NavigationBarButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The most a highlighted button grows; the menu may give it less, so that it leaves its
    // neighbours' labels uncovered.
    static constexpr double HighlightZoom = 1.6;

    NavigationBarButton(const QString& objectName, const QString& icon, const QString& label, QWidget* parent);

    FontAwesomeIcon* Picture() const { return m_picture; }
    QLabel* Label() const { return m_label; }

    void SetScale(double scale);
    double Scale() const { return m_scale; }
    // The size of the button's layout slot at the current scale.
    QSize SlotSize() const;

    void SetHighlighted(bool highlighted, double zoom = HighlightZoom);
    bool IsHighlighted() const { return m_highlighted; }
    // The zoom of the highlighted drawing; 1 when not highlighted.
    double HighlightedZoom() const { return m_highlighted ? m_highlightZoom : 1.0; }
    // Where the label lies in the button's layout slot, at the button's normal size.
    QRect LabelRectInSlot() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplySizes();

    FontAwesomeIcon* m_picture = nullptr;
    QLabel* m_label = nullptr;
    double m_scale = 1.0;
    bool m_highlighted = false;
    double m_highlightZoom = HighlightZoom;
};

}  // namespace qzo
