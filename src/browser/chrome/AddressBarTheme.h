#pragma once

#include "core/Color.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace qzo {

// The look of the address box: white text on #111111, a selection in the accent colour, and a
// border in the accent colour while the box has the keyboard focus, else #8A8A8A. The text-box
// brushes are also written into the box's own resources (the fixed ones first, so the focused
// border brush ends in the accent colour). The theme follows the box's focus by itself; a new
// accent comes through Apply.
class AddressBarTheme : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 TextArgb = 0xFFFFFFFF;
    static constexpr quint32 BackgroundArgb = 0xFF111111;
    static constexpr quint32 BorderArgb = 0xFF8A8A8A;

    AddressBarTheme(QLineEdit* box, QObject* parent = nullptr);

    // Writes the resources and the colours for the accent, then the border for the focus.
    void Apply(Color accent);
    void UpdateBorderForFocus();

    Color Accent() const { return m_accent; }
    // The border colour shown now.
    QColor BorderColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFixedColorResources(Color accent);
    void ApplyAccentResources(Color accent);

    QLineEdit* m_box;
    Color m_accent = Color::FromArgb(0xFF55A012);
    QString m_style;
};

} // namespace qzo
