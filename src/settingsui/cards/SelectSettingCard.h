#pragma once

#include "core/Color.h"
#include "settingsui/cards/SettingCard.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;

namespace qzo {

class AppConfig;
class DropdownButton;
class FontAwesomeIcon;
class LiveRegionLabel;
class SelectSettingOption;

// The card of a choice of one value out of a short list: title, icon and a drop-down-like button
// showing the current choice. The button (or Down on it) opens the option picker over the main
// window; a returned choice is shown, reported through SelectionIndexChanged (also when it is
// the current one) and announced. The card never writes the settings record.
class SelectSettingCard : public SettingCard
{
    Q_OBJECT

public:
    struct PickerLook
    {
        std::optional<Color> Accent;
        QString CursorIcon;
        std::optional<Color> CursorAccent;
        double CursorScale = 1.3;
        bool CursorFrameEnabled = false;
    };

    explicit SelectSettingCard(QWidget* parent = nullptr);

    void Setup(const QString& title, const QString& icon, const QList<SelectSettingOption*>& options, int selectedIndex,
               const QString& automationName, std::optional<Color> iconColor, AppConfig* settings,
               const PickerLook& look, const QString& resultLabel);

    void ApplyApplicationCursor(bool on) override;

    // Opens the picker and applies its choice; does nothing without options.
    QCoro::Task<> OpenPickerWindowAsync();
    int GetCurrentSelectedIndex() const;
    QString FormatSelectedAutomationName(const QString& label) const;

    QLabel* TitleText() const { return m_title; }
    DropdownButton* PickerBorder() const { return m_picker; }
    QLabel* SelectedLabel() const { return m_selectedLabel; }
    QLabel* SelectedIconImage() const { return m_selectedImage; }
    FontAwesomeIcon* SelectedIconFallback() const { return m_selectedFallback; }
    FontAwesomeIcon* CardIcon() const { return m_icon; }
    QLabel* StatusText() const;
    const QString& ResultLabel() const { return m_resultLabel; }
    double CursorScale() const { return m_cursorScale; }

Q_SIGNALS:
    void SelectionIndexChanged(SelectSettingCard* sender, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySelectedOption(int index);
    void OnOptionPropertyChanged(SelectSettingOption* sender, const QString& property);
    void AnnounceSelectedOption(const QString& label);
    void RestoreFocusAfterPicker(QWidget* owner);
    void StartOpeningPicker();

    QList<QPointer<SelectSettingOption>> m_options;
    QString m_titleValue;
    QString m_iconValue;
    AppConfig* m_settings = nullptr;
    Color m_accent = Color::FromArgb(0xFF55A012);
    QString m_cursorIcon = QStringLiteral("fa-solid fa-arrow-pointer");
    Color m_cursorAccent = Color::FromArgb(0xFF55A012);
    double m_cursorScale = 1.3;
    bool m_cursorFrame = false;
    QString m_resultLabel;

    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    DropdownButton* m_picker = nullptr;
    QLabel* m_selectedImage = nullptr;
    FontAwesomeIcon* m_selectedFallback = nullptr;
    QLabel* m_selectedLabel = nullptr;
    LiveRegionLabel* m_statusText = nullptr;
};

} // namespace qzo
