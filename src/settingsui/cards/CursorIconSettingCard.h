#pragma once

#include "core/Color.h"
#include "settingsui/cards/SettingCard.h"

#include <QString>

class QLabel;

namespace qzo {

class FontAwesomeIcon;

// A card with a large icon preview, a title and an action word that reports one CardClicked per
// activation: the cursor page's icon cards and the panel's navigation, back and action cards.
class CursorIconSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit CursorIconSettingCard(QWidget* parent = nullptr);

    void Setup(const QString& title, const QString& icon, Color accent, const QString& actionText);
    void UpdatePreview(const QString& icon, Color accent);
    void UpdateAutomationName();

    void ApplyApplicationCursor(bool on) override;

    const QString& Title() const { return m_title; }
    const QString& ActionTextValue() const { return m_actionText; }
    QLabel* TitleText() const { return m_titleText; }
    QLabel* ActionText() const { return m_actionLabel; }
    FontAwesomeIcon* PreviewIcon() const { return m_preview; }

Q_SIGNALS:
    void CardClicked(CursorIconSettingCard* sender);

private:
    QString m_title;
    QString m_actionText;
    FontAwesomeIcon* m_preview = nullptr;
    QLabel* m_titleText = nullptr;
    QLabel* m_actionLabel = nullptr;
};

} // namespace qzo
