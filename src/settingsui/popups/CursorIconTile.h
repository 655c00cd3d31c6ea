#pragma once

#include "core/Color.h"
#include "core/visuals/SettingsVisualPalette.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace qzo {

class FontAwesomeIcon;

// One tile of the cursor-icon picker: a focusable 176 x 202 card with the icon in a framed panel
// and its display name below. The current icon's tile has a border of 4 in the accent colour and
// the active-card background. A press with any button, or Enter or Space, chooses the tile. Its
// display name shows on two lines (IconTileCaption); the tool tip holds the whole icon value.
class CursorIconTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TileWidth = 176;
    static constexpr int TileHeight = 202;
    static constexpr int CaptionWidth = 124;

    CursorIconTile(const QString& value, const QString& displayName, bool current, QWidget* parent = nullptr);

    const QString& Value() const { return m_value; }
    const QString& DisplayName() const { return m_displayName; }
    bool IsCurrent() const { return m_current; }
    QLabel* NameText() const { return m_name; }
    FontAwesomeIcon* Icon() const { return m_icon; }

    // Colours the tile for the picker's accent and palette.
    void ApplyLook(Color accent, const SettingsVisualPalette& palette);
    QColor CurrentBackground() const { return m_background; }
    QColor CurrentBorder() const { return m_border; }
    double BorderWidth() const { return m_current ? 4 : 2; }

    QSize sizeHint() const override { return QSize(TileWidth, TileHeight); }

Q_SIGNALS:
    void Chosen(CursorIconTile* tile);
    void FocusGained(CursorIconTile* tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyHoverLook(bool hovered);
    void UpdateCaption();

    QString m_value;
    bool m_current;
    QString m_displayName;
    SettingsVisualPalette m_palette{};
    QColor m_background;
    QColor m_border;
    QWidget* m_panel = nullptr;
    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_name = nullptr;
};

} // namespace qzo
