#pragma once

#include "core/Color.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace qzo {

// The 100 x 100 preview of a colour scheme card: a fixed scheme as a diagonal split of its
// foreground (upper left, with "Aa") and background (lower right), an advanced scheme as a grid
// of swatches on a solid colour. Framed in "CardBorderBrush", width 2, radius 8.
class ColorSchemePreviewBox : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSchemePreviewBox(QWidget* parent = nullptr);

    // The diagonal split; no background at all until the first call of either.
    void ShowSplit(Color foreground, Color background);
    void ShowSolid(Color background);

    QLabel* IconText() const { return m_iconText; }
    QWidget* AdvancedPreviewGrid() const { return m_grid; }

    // What the box draws behind its children: the split's two colours, or one solid colour.
    bool IsSplit() const { return m_split; }
    std::optional<Color> SplitForeground() const { return m_split ? std::optional(m_foreground) : std::nullopt; }
    std::optional<Color> BackgroundColor() const { return m_hasBackground ? std::optional(m_background) : std::nullopt; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_iconText = nullptr;
    QWidget* m_grid = nullptr;
    bool m_hasBackground = false;
    bool m_split = false;
    Color m_foreground;
    Color m_background;
};

} // namespace qzo
