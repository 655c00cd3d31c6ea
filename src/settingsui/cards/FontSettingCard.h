#pragma once

#include "settingsui/cards/SettingCard.h"

#include <QString>

#include <optional>

class QLabel;

namespace qzo {

class CardIconButton;

// The card of one font slot: a large "Aa" in the slot's family, the slot letter and the family
// name, a pen button that asks for another family and a trash button that empties the slot.
// A click elsewhere on the card reports CardClicked; the card keeps no setting.
class FontSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit FontSettingCard(QWidget* parent = nullptr);

    // No family shows the sample in the interface font; the trash button only when clearable.
    void Setup(const QString& number, const QString& title, const std::optional<QString>& family, bool active,
               bool clearable);

    bool IsActiveBoolean() const { return m_active; }
    void SetIsActiveBoolean(bool active);

    void ApplyApplicationCursor(bool on) override;

    QLabel* IconText() const { return m_iconText; }
    QLabel* NumberLabel() const { return m_number; }
    QLabel* TitleText() const { return m_title; }
    CardIconButton* EditButton() const { return m_edit; }
    CardIconButton* ClearButton() const { return m_clear; }

Q_SIGNALS:
    void CardClicked(FontSettingCard* sender);
    void EditClicked(FontSettingCard* sender);
    void ClearClicked(FontSettingCard* sender);

private:
    QLabel* m_iconText = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_title = nullptr;
    CardIconButton* m_edit = nullptr;
    CardIconButton* m_clear = nullptr;
    bool m_active = false;
};

} // namespace qzo
