#pragma once

#include <QColor>
#include <QObject>

namespace qzo {

// A named solid-colour brush shared by every widget that looks it up. Recolouring it in place
// tells those widgets through ColorChanged, so they follow palette changes without a new lookup.
class BrushResource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor NOTIFY ColorChanged)

public:
    explicit BrushResource(const QColor& color, QObject* parent = nullptr) : QObject(parent), m_color(color) {}

    const QColor& Color() const { return m_color; }
    void SetColor(const QColor& color)
    {
        if (color == m_color)
            return;
        m_color = color;
        Q_EMIT ColorChanged(m_color);
    }

Q_SIGNALS:
    void ColorChanged(const QColor& color);

private:
    QColor m_color;
};

} // namespace qzo
