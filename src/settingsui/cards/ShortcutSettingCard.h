#pragma once

#include "core/AppShortcutBinding.h"
#include "settingsui/cards/SettingCard.h"

#include <QString>

class QKeyEvent;
class QLabel;

namespace qzo {

class FontAwesomeIcon;
class LiveRegionLabel;
class ShortcutButton;

// The data of ShortcutChanged: a copy of the recorded binding the listener may keep.
struct ShortcutChangedEventArgs
{
    AppShortcutBinding Binding;
};

// The card of one shortcut action: icon, title and a button showing the key combination. Enter,
// Space or a click on the button starts recording; the next key that is not Shift, Control or Alt
// alone is taken with the modifiers held, Escape or the loss of the focus cancels. The card works
// on its own copy of the binding and writes no setting; what it says is also announced.
class ShortcutSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit ShortcutSettingCard(QWidget* parent = nullptr);
    ~ShortcutSettingCard() override;

    void Setup(const QString& title, const QString& icon, const AppShortcutBinding& binding,
               const QString& capturePrompt, const QString& label = QString());

    void BeginCapture();
    void EndCapture(bool accepted);
    // Answers whether the key was handled.
    bool OnShortcutBorderKeyDown(QKeyEvent* event);
    void UpdateShortcutText();
    QString FormatAutomationStatus(const QString& textKey, const QString& value) const;
    void AnnounceStatus(const QString& message);

    void ApplyApplicationCursor(bool on) override;

    bool IsCapturing() const { return m_capturing; }
    const AppShortcutBinding& Binding() const { return m_binding; }
    QLabel* TitleText() const { return m_title; }
    ShortcutButton* ShortcutBorder() const { return m_button; }
    QLabel* ShortcutText() const { return m_text; }
    QLabel* StatusText() const;
    FontAwesomeIcon* CardIcon() const { return m_icon; }

Q_SIGNALS:
    void ShortcutChanged(ShortcutSettingCard* sender, const ShortcutChangedEventArgs& args);
    void CaptureStateChanged(ShortcutSettingCard* sender, bool capturing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppShortcutBinding m_binding;
    QString m_label;
    QString m_capturePrompt;
    bool m_capturing = false;

    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    ShortcutButton* m_button = nullptr;
    QLabel* m_text = nullptr;
    LiveRegionLabel* m_status = nullptr;
};

} // namespace qzo
