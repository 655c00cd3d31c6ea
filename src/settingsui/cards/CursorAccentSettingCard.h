#pragma once

#include "core/Color.h"
#include "settingsui/cards/SettingCard.h"

#include <QString>

#include <optional>

class QAbstractButton;
class QLabel;

namespace qzo {

class FontAwesomeIcon;
class NativeCommonDialogUtilities;

// The card of one colour value: preview icon, title, description and a swatch button. The swatch
// opens the colour dialog at the card's colour; a confirmed choice (also an unchanged one) is
// reported through AccentColorChanged. The card stores nothing itself: its user stores the colour
// and shows it again with UpdatePreview.
class CursorAccentSettingCard : public SettingCard
{
    Q_OBJECT

public:
    // `dialogs` shows the colour dialog; none means the system's.
    explicit CursorAccentSettingCard(NativeCommonDialogUtilities* dialogs = nullptr, QWidget* parent = nullptr);

    void Setup(const QString& title, const QString& description, const QString& icon, Color color,
               std::optional<Color> iconColor);
    void UpdatePreview(const QString& icon, Color color, std::optional<Color> iconColor);
    // Shows the dialog and reports a confirmed choice; the owner window gets its interaction back.
    void OpenColorPickerDialog();

    void ApplyApplicationCursor(bool on) override;

    Color CardColor() const { return m_color; }
    QColor DisplayColor() const { return m_displayColor; }
    QLabel* TitleText() const { return m_title; }
    QLabel* AccentLabel() const { return m_label; }
    QAbstractButton* AccentColorButton() const { return m_button; }
    QWidget* AccentColorDisplay() const { return m_display; }
    FontAwesomeIcon* PreviewIcon() const { return m_icon; }

Q_SIGNALS:
    void AccentColorChanged(CursorAccentSettingCard* sender, Color color);

private:
    NativeCommonDialogUtilities* m_dialogs;
    Color m_color = Color::FromArgb(0xFF55A012);
    QColor m_displayColor;
    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_label = nullptr;
    QAbstractButton* m_button = nullptr;
    QWidget* m_display = nullptr;
};

} // namespace qzo
