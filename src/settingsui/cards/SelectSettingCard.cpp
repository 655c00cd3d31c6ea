#include "settingsui/cards/SelectSettingCard.h"

#include "core/UiDispatcher.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/dialogs/DialogEndAwaiter.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsPanelOwner.h"
#include "settingsui/LiveRegionLabel.h"
#include "settingsui/cards/DropdownButton.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/popups/SelectSettingPickerWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QStackedLayout>

#include <algorithm>
#include <exception>

namespace qzo {

Q_LOGGING_CATEGORY(lcSelectCard, "qzo.settings.select")

SelectSettingCard::SelectSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Plain, parent)
{
    AddIconAndTitle(m_icon, m_title);

    m_picker = new DropdownButton(CardBorder());
    m_picker->setCursor(CursorStateUtilities::HandCursor());
    auto* row = new QHBoxLayout(m_picker);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(0);
    auto* iconBox = new QWidget(m_picker);
    iconBox->setFixedSize(22, 22);
    auto* stack = new QStackedLayout(iconBox);
    stack->setStackingMode(QStackedLayout::StackAll);
    m_selectedImage = new QLabel(iconBox);
    m_selectedImage->setObjectName(QStringLiteral("SelectedIconImage"));
    m_selectedImage->setScaledContents(true);
    m_selectedImage->hide();
    m_selectedFallback = new FontAwesomeIcon(QStringLiteral("fa-solid fa-magnifying-glass"), iconBox);
    m_selectedFallback->setObjectName(QStringLiteral("SelectedIconFallback"));
    m_selectedFallback->SetFontSize(22);
    m_selectedFallback->setProperty("ForegroundBrush", QStringLiteral("SettingsInputForegroundBrush"));
    stack->addWidget(m_selectedImage);
    stack->addWidget(m_selectedFallback);
    row->addWidget(iconBox, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    m_selectedLabel = new QLabel(m_picker);
    m_selectedLabel->setObjectName(QStringLiteral("SelectedLabel"));
    m_selectedLabel->setProperty("ForegroundBrush", QStringLiteral("SettingsInputForegroundBrush"));
    m_selectedLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SettingCardLook::SetTextStyle(m_selectedLabel, 22, 600);
    row->addWidget(m_selectedLabel, 1, Qt::AlignVCenter);
    auto* chevron = new FontAwesomeIcon(QStringLiteral("fa-solid fa-chevron-down"), m_picker);
    chevron->SetFontSize(22);
    chevron->setProperty("ForegroundBrush", QStringLiteral("SettingsInputForegroundBrush"));
    row->addSpacing(12);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    ContentGrid()->addWidget(m_picker, 0, 2, Qt::AlignRight | Qt::AlignVCenter);

    // The announcer shows nothing: it lies in the title's row, where it takes no room (a row of
    // its own would add the grid's row spacing under the card's content).
    m_statusText = new LiveRegionLabel(CardBorder());
    ContentGrid()->addWidget(m_statusText, 0, 1, 1, 2, Qt::AlignLeft | Qt::AlignTop);

    connect(m_picker, &QAbstractButton::clicked, this, [this] { StartOpeningPicker(); });
    m_picker->installEventFilter(this);
}

QLabel* SelectSettingCard::StatusText() const
{
    return m_statusText;
}

void SelectSettingCard::Setup(const QString& title, const QString& icon, const QList<SelectSettingOption*>& options,
                              int selectedIndex, const QString& automationName, std::optional<Color> iconColor,
                              AppConfig* settings, const PickerLook& look, const QString& resultLabel)
{
    m_titleValue = title;
    m_iconValue = icon;
    m_settings = settings;
    if (look.Accent)
        m_accent = *look.Accent;
    if (look.CursorAccent)
        m_cursorAccent = *look.CursorAccent;
    if (!look.CursorIcon.trimmed().isEmpty())
        m_cursorIcon = look.CursorIcon;
    m_cursorScale = std::clamp(look.CursorScale, 0.5, 3.0);
    m_cursorFrame = look.CursorFrameEnabled;
    m_resultLabel = resultLabel.trimmed().isEmpty() ? LanguageUtilities::GetTranslation(QStringLiteral("SettingsOptions"))
                                                    : resultLabel;

    m_title->setText(title);
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    if (iconColor) {
        m_icon->setProperty("ForegroundBrush", QVariant());
        m_icon->SetForeground(iconColor->ToQColor());
    }

    for (const QPointer<SelectSettingOption>& option : m_options) {
        if (option)
            disconnect(option, &SelectSettingOption::PropertyChanged, this, &SelectSettingCard::OnOptionPropertyChanged);
    }
    m_options.clear();
    for (SelectSettingOption* option : options) {
        m_options.append(option);
        connect(option, &SelectSettingOption::PropertyChanged, this, &SelectSettingCard::OnOptionPropertyChanged);
    }
    ApplySelectedOption(std::clamp(selectedIndex, 0, std::max(0, int(m_options.size()) - 1)));

    if (automationName.isEmpty())
        return;
    const QString selectedName = FormatSelectedAutomationName(m_selectedLabel->text());
    m_picker->setAccessibleName(selectedName);
    m_selectedLabel->setAccessibleName(selectedName);
    CardBorder()->setAccessibleName(automationName);
    m_title->setAccessibleName(title);
    m_statusText->setAccessibleName(QString());
}

void SelectSettingCard::ApplySelectedOption(int index)
{
    const SelectSettingOption* option = index >= 0 && index < m_options.size() ? m_options[index].data() : nullptr;
    if (!option) {
        m_selectedLabel->clear();
        m_selectedImage->clear();
        m_selectedImage->hide();
        m_selectedFallback->SetValue(QString());
        m_selectedFallback->show();
        return;
    }
    m_selectedLabel->setText(option->Label());
    const QString name = FormatSelectedAutomationName(option->Label());
    m_selectedLabel->setAccessibleName(name);
    m_picker->setAccessibleName(name);
    m_selectedImage->setPixmap(option->IconBitmapInstance());
    m_selectedImage->setVisible(option->HasIconBitmapBoolean());
    m_selectedFallback->SetValue(option->FallbackIcon());
    m_selectedFallback->setVisible(option->ShowFallbackBoolean());
}

int SelectSettingCard::GetCurrentSelectedIndex() const
{
    const QString text = m_selectedLabel->text();
    const int fallback = m_options.isEmpty() ? -1 : 0;
    if (text.trimmed().isEmpty())
        return fallback;
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i] && m_options[i]->Label() == text)
            return i;
    }
    return fallback;
}

void SelectSettingCard::OnOptionPropertyChanged(SelectSettingOption* sender, const QString& property)
{
    if (property != QLatin1String("IconBitmapInstance"))
        return;
    const int index = GetCurrentSelectedIndex();
    if (index >= 0 && index < m_options.size() && m_options[index] == sender)
        ApplySelectedOption(index);
}

QString SelectSettingCard::FormatSelectedAutomationName(const QString& label) const
{
    const QString selected = LanguageUtilities::GetTranslation(QStringLiteral("ColorSelected"));
    if (selected.trimmed().isEmpty())
        return m_titleValue + QLatin1Char(' ') + label;
    return m_titleValue + QLatin1Char(' ') + label + QLatin1Char(' ') + selected;
}

void SelectSettingCard::AnnounceSelectedOption(const QString& label)
{
    m_statusText->Announce(FormatSelectedAutomationName(label));
}

bool SelectSettingCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picker && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        event->accept();
        StartOpeningPicker();
        return true;
    }
    return SettingCard::eventFilter(watched, event);
}

void SelectSettingCard::StartOpeningPicker()
{
    // Runs on by itself; its continuation resumes on the UI thread.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const std::exception& error) {
            qCWarning(lcSelectCard) << "the option picker failed:" << error.what();
        }
    }(OpenPickerWindowAsync());
}

QCoro::Task<> SelectSettingCard::OpenPickerWindowAsync()
{
    if (m_options.isEmpty())
        co_return;
    QWidget* owner = window();
    if (!owner || owner == this)
        owner = nullptr;
    QList<SelectSettingOption*> options;
    for (const QPointer<SelectSettingOption>& option : m_options)
        options.append(option.data());
    SettingsPopupWindow::CursorLook cursor{m_cursorIcon, m_cursorAccent, m_cursorScale, m_cursorFrame};
    QPointer<SelectSettingPickerWindow> picker = new SelectSettingPickerWindow(
        m_titleValue, m_iconValue, options, GetCurrentSelectedIndex(), m_settings, m_accent, cursor, m_resultLabel, owner);
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->AlignWithOwnerWindow(owner ? owner : this);
    QPointer<SelectSettingCard> self(this);
    QPointer<QWidget> ownerGuard(owner);
    picker->open();
    // Ends once, also when the picker finishes twice or goes unfinished (then nothing is chosen).
    co_await DialogEndAwaiter(picker.data());
    const std::optional<int> result = picker ? picker->Result() : std::nullopt;
    if (picker)
        picker->deleteLater();
    if (auto* main = dynamic_cast<ISettingsPanelOwner*>(ownerGuard.data()))
        main->RestoreSettingsFocusAfterPopup();
    if (!self)
        co_return;  // the page was rebuilt meanwhile
    if (result && *result >= 0 && *result < m_options.size()) {
        const int index = *result;
        ApplySelectedOption(index);
        Q_EMIT SelectionIndexChanged(this, index);
        if (self && index < m_options.size() && m_options[index])
            AnnounceSelectedOption(m_options[index]->Label());
    }
    if (self)
        RestoreFocusAfterPicker(ownerGuard.data());
}

void SelectSettingCard::RestoreFocusAfterPicker(QWidget* owner)
{
    if (auto* main = dynamic_cast<ISettingsPanelOwner*>(owner)) {
        main->RestoreSettingsFocusAfterPopup();
        QPointer<QWidget> guard(owner);
        UiDispatcher::Post(this, [guard, main] { if (guard) main->RestoreSettingsFocusAfterPopup(); }, UiPriority::Input);
        UiDispatcher::Post(this, [guard, main] { if (guard) main->RestoreSettingsFocusAfterPopup(); }, UiPriority::Render);
        return;
    }
    m_picker->setFocus(Qt::OtherFocusReason);
    UiDispatcher::Post(this, [this] { m_picker->setFocus(Qt::OtherFocusReason); }, UiPriority::Input);
}

void SelectSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(CardBorder(), on);
    CursorStateUtilities::ApplyCursor(m_picker, on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
