#pragma once

#include "core/cursors/IApplicationCursorAware.h"
#include "settingsui/cards/SettingCardBorder.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace qzo {

class FontAwesomeIcon;

// The shared body of the setting cards: the card frame `CardBorder` (32 below it, the gap between
// stacked cards) with a content grid of three columns (automatic, the rest, automatic), kept
// ColumnGap apart, so that a text never runs into the control beside it. Texts
// that name a palette brush take its colour whenever the card is shown or moved to a new parent,
// and whenever the panel refreshes its appearance.
class SettingCard : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    SettingCardBorder* CardBorder() const { return m_border; }

    // The room between the columns of the content grid (title and controls, controls and
    // controls).
    static constexpr int ColumnGap = 24;

protected:
    SettingCard(SettingCardBorder::Kind kind, QWidget* parent);

    // The first column holds the icon box: what follows starts this far from the box's left edge.
    void SetVisualColumnWidth(int distance);

    QGridLayout* ContentGrid() const { return m_grid; }
    // Column 1 the icon box (its icon in the accent brush), column 2 the title.
    void AddIconAndTitle(FontAwesomeIcon*& icon, QLabel*& title);
    // The card itself: the blank cursor while the application cursor is on, else its own cleared.
    void ApplyOwnCursor(bool on);
    // A plain card with one button: the card and its frame take the blank cursor or lose their
    // own, the button the blank cursor or the hand.
    void ApplyPlainCardCursor(bool on, QWidget* button);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // As narrow as the card can rearrange itself (StackedMinimumWidth).
    QSize minimumSizeHint() const override;
    // True while the card is too narrow to hold its controls beside the title: they then stand in
    // a row of their own under the icon and the title, across the card's whole width.
    bool IsStacked() const { return m_stacked; }
    // Brings the arrangement in step with the card's width now (normally done after each layout
    // pass); the panel calls it before it measures the page to restore a scroll position.
    void SettleArrangement();
    // The width the card needs to show title and controls in one row.
    int OneRowWidth() const;
    // The narrowest the card can be: controls under the title, the title wrapped at its words.
    int StackedMinimumWidth() const;

private:
    struct WrappingItem
    {
        QWidget* Widget = nullptr;
        Qt::Alignment Alignment;
    };
    void CollectWrappingItems();
    void UpdateArrangement();
    int RowZeroWidth(bool forMinimum) const;

    SettingCardBorder* m_border = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<WrappingItem> m_wrapping;  // what stands in the third column of the first row
    bool m_wrappingCollected = false;
    bool m_stacked = false;
    bool m_arrangementPending = false;
    int m_reportedMinimumWidth = -1;
    int m_reportedHeight = -1;
    static constexpr int RearrangeMargin = 24;
    int m_stackRow = 1;
};

} // namespace qzo
