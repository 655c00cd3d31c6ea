#pragma once

#include "core/Color.h"
#include "settingsui/cards/CardSwitchPart.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/SettingCard.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

class QLabel;

namespace qzo {

class CardToggleSwitch;
class ColorSchemePreviewBox;
class ColorValueButton;
class NativeCommonDialogUtilities;

// The card of one colour scheme: its number, a preview, and either its two colours as swatch
// buttons (a fixed scheme) or a button with a grid of its rule colours (an advanced scheme), and
// an on/off switch. A click on the card reports CardClicked; the swatch buttons open the colour
// dialog and report a confirmed colour; the card keeps no setting.
class ColorSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit ColorSettingCard(QWidget* parent = nullptr);

    // The dialogs the swatch buttons open (the process-wide ones unless set).
    void SetCommonDialogs(NativeCommonDialogUtilities& dialogs) { m_dialogs = &dialogs; }

    // An advanced text that is not blank makes the card show an advanced scheme.
    void Setup(const QString& title, const QString& foregroundLabel, const QString& backgroundLabel, Color foreground,
               Color background, bool active, const QString& automationName, bool enabled, const QString& onText,
               const QString& offText, const QString& advancedText);

    void UpdateColors(Color foreground, Color background);
    void UpdateAdvancedRulePreview(const std::optional<QList<Color>>& colors);
    // Fills the grid with one rounded swatch per colour, row by row in a near-square shape.
    static void FillPreviewGrid(QWidget* grid, const QList<Color>& colors, int margin);
    // Columns and rows of the swatch grid for that many colours.
    static QSize PreviewGridShape(int count);
    Color RetrievePreviewBackgroundColor() const;
    // Opens the colour dialog for the foreground (true) or the background swatch.
    void OpenColorPickerDialog(bool foreground);

    bool IsActiveBoolean() const { return m_active; }
    void SetIsActiveBoolean(bool active);
    void SetToggleState(bool checked, const QString& onText, const QString& offText) { m_switchPart.SetToggleState(checked, onText, offText); }
    void UpdateToggleText(const QString& onText, const QString& offText) { m_switchPart.UpdateToggleText(onText, offText); }
    Color RetrieveAccentColor() const { return m_switchPart.RetrieveAccentColor(); }
    Color RetrieveMutedColor() const { return m_switchPart.RetrieveMutedColor(); }

    void ApplyApplicationCursor(bool on) override;

    Color Foreground() const { return m_foreground; }
    Color Background() const { return m_background; }
    ColorSchemePreviewBox* VisualBox() const { return m_visualBox; }
    QLabel* NumberLabel() const { return m_number; }
    QWidget* ColorValuesPanel() const { return m_colorValues; }
    QWidget* AdvancedValuesPanel() const { return m_advancedValues; }
    QLabel* ForegroundColorLabel() const { return m_foregroundLabel; }
    QLabel* BackgroundColorLabel() const { return m_backgroundLabel; }
    QLabel* AdvancedColorLabel() const { return m_advancedLabel; }
    ColorSwatch* ForegroundColorFrame() const { return m_foregroundFrame; }
    ColorSwatch* BackgroundColorFrame() const { return m_backgroundFrame; }
    ColorSwatch* ForegroundColorDisplay() const { return m_foregroundDisplay; }
    ColorSwatch* BackgroundColorDisplay() const { return m_backgroundDisplay; }
    ColorValueButton* ForegroundColorButton() const { return m_foregroundButton; }
    ColorValueButton* BackgroundColorButton() const { return m_backgroundButton; }
    ColorSwatch* AdvancedColorFrame() const { return m_advancedFrame; }
    ColorValueButton* AdvancedButton() const { return m_advancedButton; }
    QWidget* AdvancedButtonPreviewGrid() const { return m_advancedButtonGrid; }
    QLabel* ToggleLabel() const { return m_switchPart.ToggleLabel(); }
    CardToggleSwitch* EnableSwitch() const { return m_switchPart.EnableSwitch(); }

Q_SIGNALS:
    void CardClicked(ColorSettingCard* sender);
    void AdvancedClicked(ColorSettingCard* sender);
    void ForegroundChanged(ColorSettingCard* sender, Color color);
    void BackgroundChanged(ColorSettingCard* sender, Color color);
    void ToggleChanged(ColorSettingCard* sender, bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateColorColumn(QLabel*& label, ColorSwatch*& frame, ColorValueButton*& button, QWidget*& content,
                               QWidget* parent);

    NativeCommonDialogUtilities* m_dialogs = nullptr;
    Color m_foreground;
    Color m_background;
    bool m_active = false;
    ColorSchemePreviewBox* m_visualBox = nullptr;
    QLabel* m_number = nullptr;
    QWidget* m_colorValues = nullptr;
    QWidget* m_advancedValues = nullptr;
    QLabel* m_foregroundLabel = nullptr;
    QLabel* m_backgroundLabel = nullptr;
    QLabel* m_advancedLabel = nullptr;
    ColorSwatch* m_foregroundFrame = nullptr;
    ColorSwatch* m_backgroundFrame = nullptr;
    ColorSwatch* m_advancedFrame = nullptr;
    ColorSwatch* m_foregroundDisplay = nullptr;
    ColorSwatch* m_backgroundDisplay = nullptr;
    ColorValueButton* m_foregroundButton = nullptr;
    ColorValueButton* m_backgroundButton = nullptr;
    ColorValueButton* m_advancedButton = nullptr;
    QWidget* m_advancedButtonGrid = nullptr;
    CardSwitchPart m_switchPart;
};

} // namespace qzo
