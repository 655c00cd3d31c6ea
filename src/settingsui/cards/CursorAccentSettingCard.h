#pragma once

#include "core/Color.h"
#include "settingsui/cards/SettingCard.h"

#include <QString>

#include <optional>

class QLabel;

namespace qzo {

class ColorSwatch;
class ColorValueButton;
class FontAwesomeIcon;
class NativeCommonDialogUtilities;

// The card of one colour value: a preview icon, a title, a description and a swatch button that
// opens the colour dialog at the card's colour and reports a confirmed choice. The card keeps no
// setting; its user stores the colour and calls UpdatePreview.
class CursorAccentSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit CursorAccentSettingCard(QWidget* parent = nullptr);

    // The dialogs the swatch button opens (the process-wide ones unless set).
    void SetCommonDialogs(NativeCommonDialogUtilities& dialogs) { m_dialogs = &dialogs; }

    void Setup(const QString& title, const QString& description, const QString& icon, Color color,
               std::optional<Color> iconColor);
    // The icon in the icon colour (the card's colour when none), the swatch in the colour.
    void UpdatePreview(const QString& icon, Color color, std::optional<Color> iconColor);
    void OpenColorPickerDialog();

    void ApplyApplicationCursor(bool on) override;

    Color CardColor() const { return m_color; }
    FontAwesomeIcon* PreviewIcon() const { return m_icon; }
    QLabel* TitleText() const { return m_title; }
    QLabel* AccentLabel() const { return m_label; }
    ColorValueButton* AccentColorButton() const { return m_button; }
    ColorSwatch* AccentColorDisplay() const { return m_display; }

Q_SIGNALS:
    void AccentColorChanged(CursorAccentSettingCard* sender, Color color);

private:
    NativeCommonDialogUtilities* m_dialogs = nullptr;
    Color m_color = Color::FromArgb(0xFF55A012);
    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_label = nullptr;
    ColorValueButton* m_button = nullptr;
    ColorSwatch* m_display = nullptr;
};

} // namespace qzo
