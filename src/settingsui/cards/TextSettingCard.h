#pragma once

#include "settingsui/cards/SettingCard.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace qzo {

class FontAwesomeIcon;

// The card of one free-text value: icon, title and a single-line text box with a placeholder.
// Every change of the text is reported at once with the whole text; nothing is trimmed, checked
// or committed.
class TextSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit TextSettingCard(QWidget* parent = nullptr);

    void Setup(const QString& title, const QString& icon, const QString& text, const QString& placeholder,
               const QString& automationName = QString());

    void ApplyApplicationCursor(bool on) override;

    QLabel* TitleText() const { return m_title; }
    QLineEdit* ValueTextBox() const { return m_box; }
    FontAwesomeIcon* CardIcon() const { return m_icon; }

Q_SIGNALS:
    void TextValueChanged(TextSettingCard* sender, const QString& text);

private:
    void ApplyInputColors();

    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_box = nullptr;
};

} // namespace qzo
