#pragma once

#include "settingsui/popups/SettingsPopupWindow.h"

#include <QList>
#include <QPointer>

#include <optional>

class QLabel;
class QScrollArea;

namespace qzo {

class FontAwesomeIcon;
class LiveRegionLabel;
class OptionCardItem;
class SelectSettingOption;

// The option picker of a select card: the options as large cards under a header with the card's
// icon, its title in capitals and the number of options. Up, Down, Tab, Page Up/Down, Home and
// End move the selection (never wrapping) and announce it; Enter or Space take it, Escape leaves
// without a choice; a tap on a card takes that card. The result is the chosen index, or none.
class SelectSettingPickerWindow : public SettingsPopupWindow
{
    Q_OBJECT

public:
    SelectSettingPickerWindow(const QString& title, const QString& icon, QList<SelectSettingOption*> options,
                              int selectedIndex, AppConfig* settings, Color accent, CursorLook cursor,
                              const QString& resultLabel, QWidget* parent = nullptr);
    ~SelectSettingPickerWindow() override;

    std::optional<int> Result() const { return m_result; }
    int SelectedIndex() const { return m_selected; }
    QLabel* TitleTextBlock() const { return m_titleText; }
    QLabel* ResultTextBlock() const { return m_resultText; }
    QWidget* OptionListBox() const { return m_list; }
    QLabel* StatusText() const;
    OptionCardItem* Container(int index) const;

    void MoveSelectionBy(int step);
    void SetSelectionIndex(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool OnWindowKeyDown(QKeyEvent* event);
    void OnOptionCardTapped(OptionCardItem* card);
    void OnOptionPropertyChanged(SelectSettingOption* sender, const QString& property);
    void FocusSelectedOptionContainer();
    void UpdateOptionListAutomation(bool announce);
    QString SelectedName(int index) const;
    void ApplySettingsAppearance();
    void ApplyCursorState();
    void CloseWith(std::optional<int> result);

    QString m_title;
    QList<QPointer<SelectSettingOption>> m_options;
    QList<OptionCardItem*> m_cards;
    Color m_accent;
    int m_selected = -1;
    std::optional<int> m_result;
    FontAwesomeIcon* m_headerIcon = nullptr;
    QLabel* m_titleText = nullptr;
    QLabel* m_resultText = nullptr;
    QScrollArea* m_listScroll = nullptr;
    QWidget* m_list = nullptr;
    LiveRegionLabel* m_statusText = nullptr;
};

} // namespace qzo
