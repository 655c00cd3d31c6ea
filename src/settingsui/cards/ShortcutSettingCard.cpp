/*
 * Records a key combination on a button and keeps it in the card's own binding. A click arrives
 * through the clicked signal, keys and focus changes arrive through the event filter on the
 * button, and m_capturing decides what a key means at that moment. BeginCapture swaps the button's
 * text for the prompt, and EndCapture builds it again from m_binding, so an accepted key has to be
 * stored before EndCapture is called. Each step is shown on the button, put in its accessible name
 * and announced.
 */
#include "settingsui/cards/ShortcutSettingCard.h"

#include "core/AppShortcutCatalog.h"
#include "core/KeyNames.h"
#include "core/QtKeyMapping.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/LiveRegionLabel.h"
#include "settingsui/SettingsText.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/cards/ShortcutButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace qzo {

namespace {

bool IsEnterOrSpace(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

ShortcutSettingCard::ShortcutSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Plain, parent)
{
    // Fills m_icon and m_title, which are null until then, so it comes before the lines that use
    // them.
    AddIconAndTitle(m_icon, m_title);
    m_icon->SetIcon(QStringLiteral("fa-solid fa-keyboard"));
    m_title->setObjectName(QStringLiteral("TitleText"));
    // With Ignored the width of the title's text asks for no room, so a long title cannot push the
    // button out of the card.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_button = new ShortcutButton(CardBorder());
    m_button->setCursor(CursorStateUtilities::HandCursor());
    auto* row = new QHBoxLayout(m_button);
    row->setContentsMargins(22, 0, 22, 0);
    m_text = new QLabel(m_button);
    m_text->setObjectName(QStringLiteral("ShortcutText"));
    m_text->setProperty("StyleClass", QStringLiteral("ShortcutLabel"));
    m_text->setProperty("ForegroundBrush", QStringLiteral("SettingsInputForegroundBrush"));
    m_text->setAlignment(Qt::AlignCenter);
    SettingCardLook::SetTextStyle(m_text, 22, 600);
    row->addWidget(m_text, 1, Qt::AlignCenter);
    ContentGrid()->addWidget(m_button, 0, 2, Qt::AlignRight | Qt::AlignVCenter);

    // The announcer shows nothing: it lies in the title's row, where it takes no room (a row of
    // its own would add the grid's row spacing under the card's content).
    m_status = new LiveRegionLabel(CardBorder());
    ContentGrid()->addWidget(m_status, 0, 1, 1, 2, Qt::AlignLeft | Qt::AlignTop);

    connect(m_button, &QAbstractButton::clicked, this, [this] { BeginCapture(); });
    // The filter sees the button's keys before the button does; without it Space would press the
    // button and no key could be recorded.
    m_button->installEventFilter(this);
}

ShortcutSettingCard::~ShortcutSettingCard()
{
    // The button loses the focus as it goes; that is no cancelled recording to report.
    m_button->removeEventFilter(this);
}

QLabel* ShortcutSettingCard::StatusText() const
{
    return m_status;
}

void ShortcutSettingCard::Setup(const QString& title, const QString& icon, const AppShortcutBinding& binding,
                                const QString& capturePrompt, const QString& label)
{
    m_binding = binding.Clone();
    // Only a null label falls back to the title; an empty but non-null one is kept as it is.
    m_label = label.isNull() ? title : label;
    m_capturePrompt = capturePrompt;
    m_title->setText(title);
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    // Needs m_binding and m_label in place, because both go into the accessible names.
    UpdateShortcutText();
    CardBorder()->setAccessibleName(m_label);
    m_title->setAccessibleName(title);
    m_status->setAccessibleName(QString());
}

void ShortcutSettingCard::UpdateShortcutText()
{
    const QString text = AppShortcutCatalog::FormatShortcutText(m_binding);
    m_text->setText(text);
    // The visible text is the combination alone, while the accessible name also carries the label,
    // so a screen reader tells which shortcut it belongs to.
    const QString status = FormatAutomationStatus(QStringLiteral("ControlsShortcutCurrent"), text);
    m_button->setAccessibleName(status);
    m_text->setAccessibleName(status);
}

QString ShortcutSettingCard::FormatAutomationStatus(const QString& textKey, const QString& value) const
{
    const QString format = LanguageUtilities::GetTranslation(textKey);
    if (const std::optional<QString> text = SettingsText::FormatComposite(format, {m_label, value}))
        return *text;
    // Used when the translated format cannot be filled in: the label "Search" with the value "K"
    // gives "Search K".
    return m_label + QLatin1Char(' ') + value;
}

void ShortcutSettingCard::AnnounceStatus(const QString& message)
{
    m_status->Announce(message);
}

void ShortcutSettingCard::BeginCapture()
{
    // A second start while recording would send CaptureStateChanged(true) again without an end in
    // between.
    if (m_capturing)
        return;
    // Set before the signal, so a listener that asks IsCapturing gets the new state.
    m_capturing = true;
    m_button->SetCapturingLook(true);
    Q_EMIT CaptureStateChanged(this, true);
    m_text->setText(m_capturePrompt);
    const QString status = FormatAutomationStatus(QStringLiteral("ControlsShortcutRecording"), m_capturePrompt);
    m_button->setAccessibleName(status);
    m_text->setAccessibleName(status);
    AnnounceStatus(status);
    // Keys reach the filter only while the button has the focus, and a click does not give it on
    // every platform.
    m_button->setFocus(Qt::OtherFocusReason);
}

void ShortcutSettingCard::EndCapture(bool accepted)
{
    // Cleared first: if a listener below moves the focus, FocusOut then finds no recording and
    // does not end it a second time.
    m_capturing = false;
    m_button->SetCapturingLook(false);
    // Replaces the prompt. After a cancel m_binding is unchanged, so the former combination comes
    // back.
    UpdateShortcutText();
    Q_EMIT CaptureStateChanged(this, false);
    // Taken before the listeners run, so the announcement names this binding even if one of them
    // calls Setup.
    const QString text = AppShortcutCatalog::FormatShortcutText(m_binding);
    QString key = QStringLiteral("ControlsShortcutCancelled");
    if (accepted) {
        Q_EMIT ShortcutChanged(this, ShortcutChangedEventArgs{m_binding.Clone()});
        key = QStringLiteral("ControlsShortcutSet");
    }
    AnnounceStatus(FormatAutomationStatus(key, text));
}

bool ShortcutSettingCard::OnShortcutBorderKeyDown(QKeyEvent* event)
{
    const int qtKey = event->key();
    // Tested before the general case, so Escape ends the recording and is not taken as the
    // shortcut.
    if (m_capturing && qtKey == Qt::Key_Escape) {
        EndCapture(false);
    } else if (m_capturing && IsEnterOrSpace(qtKey)) {
        // The button is pressed again, which does nothing while recording.
    } else if (m_capturing) {
        const Key key = QtKeyMapping::FromKeyEvent(*event);
        // A modifier alone or a key without a mapping leaves the recording running. Control, then
        // Shift, then K: the first two only wait, and K stores its name with Control and Shift
        // true and Alt false.
        if (!AppShortcutCatalog::IsModifierKey(key) && key != Key::None) {
            const Qt::KeyboardModifiers modifiers = event->modifiers();
            m_binding.Key = KeyNames::ToName(key);
            m_binding.Alt = modifiers.testFlag(Qt::AltModifier);
            m_binding.Control = modifiers.testFlag(Qt::ControlModifier);
            m_binding.Shift = modifiers.testFlag(Qt::ShiftModifier);
            EndCapture(true);
        }
    } else if (IsEnterOrSpace(qtKey)) {
        // Starts on the press. The release of the same Space comes while recording and is
        // swallowed by the filter, so it does not click the button.
        BeginCapture();
    } else {
        // Other keys go on to the button, so Tab still moves the focus when nothing is recorded.
        return false;
    }
    event->accept();
    return true;
}

bool ShortcutSettingCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button)
        return SettingCard::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // While recording, every key is the card's, not an application shortcut's.
        if (m_capturing)
            event->accept();
        break;
    case QEvent::KeyPress:
        return OnShortcutBorderKeyDown(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        // Space would click the button on release; while recording it does nothing.
        return m_capturing && IsEnterOrSpace(static_cast<QKeyEvent*>(event)->key());
    case QEvent::FocusOut:
        // Leaves the event to the button as well, which has its own work to do when it loses the
        // focus.
        if (m_capturing)
            EndCapture(false);
        break;
    default:
        break;
    }
    return SettingCard::eventFilter(watched, event);
}

void ShortcutSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyPlainCardCursor(on, m_button);
}

} // namespace qzo
