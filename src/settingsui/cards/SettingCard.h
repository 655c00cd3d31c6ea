#pragma once

#include "core/cursors/IApplicationCursorAware.h"
#include "settingsui/cards/SettingCardBorder.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace qzo {

class FontAwesomeIcon;

// The shared body of the setting cards: the card frame `CardBorder` (32 below it, the gap between
// stacked cards) with a content grid of three columns (automatic, the rest, automatic). Texts
// that name a palette brush take its colour whenever the card is shown or moved to a new parent,
// and whenever the panel refreshes its appearance.
class SettingCard : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    SettingCardBorder* CardBorder() const { return m_border; }

protected:
    SettingCard(SettingCardBorder::Kind kind, QWidget* parent);

    QGridLayout* ContentGrid() const { return m_grid; }
    // Column 1 the icon box (its icon in the accent brush), column 2 the title.
    void AddIconAndTitle(FontAwesomeIcon*& icon, QLabel*& title);
    // The card itself: the blank cursor while the application cursor is on, else its own cleared.
    void ApplyOwnCursor(bool on);
    // A plain card with one button: the card and its frame take the blank cursor or lose their
    // own, the button the blank cursor or the hand.
    void ApplyPlainCardCursor(bool on, QWidget* button);

    bool event(QEvent* event) override;

private:
    SettingCardBorder* m_border = nullptr;
    QGridLayout* m_grid = nullptr;
};

} // namespace qzo
