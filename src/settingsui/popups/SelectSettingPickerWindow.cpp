/*
 * Lays out a header above a scrolling column of option cards and keeps one selected until the
 * dialog closes. Keys caught by eventFilter go to OnWindowKeyDown, which either moves the
 * selection through SetSelectionIndex or ends the dialog through CloseWith; a tapped card goes to
 * CloseWith directly. m_options and m_cards run in parallel, so one index serves both. Moving
 * focus to a card is posted to the dispatcher and happens after the call that asked for it.
 */
#include "settingsui/popups/SelectSettingPickerWindow.h"

#include "core/UiDispatcher.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/LiveRegionLabel.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/popups/OptionCardItem.h"
#include "settingsui/popups/PopupWindowInteractionBehavior.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qzo {

SelectSettingPickerWindow::SelectSettingPickerWindow(const QString& title, const QString& icon,
                                                     QList<SelectSettingOption*> options, int selectedIndex,
                                                     AppConfig* settings, Color accent, CursorLook cursor,
                                                     const QString& resultLabel, QWidget* parent)
    : SettingsPopupWindow(settings, std::move(cursor), parent)
    , m_title(title)
    , m_accent(accent)
{
    // The options are kept as QPointers, so one that is destroyed while the picker is open reads
    // as null instead of dangling.
    for (SelectSettingOption* option : options)
        m_options.append(option);

    auto* grid = new QGridLayout(ContentRoot());
    grid->setContentsMargins(56, 40, 56, 44);
    auto* header = new QWidget(ContentRoot());
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 24);
    headerLayout->setSpacing(14);
    auto* iconBox = new BrushBox(QStringLiteral("SettingsIconPanelBrush"), QStringLiteral("CardBorderBrush"), 2, 12, header);
    iconBox->setFixedSize(56, 56);
    auto* iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    m_headerIcon = new FontAwesomeIcon(iconBox);
    m_headerIcon->setObjectName(QStringLiteral("HeaderIcon"));
    m_headerIcon->SetFontSize(28);
    iconLayout->addWidget(m_headerIcon, 0, Qt::AlignCenter);
    headerLayout->addWidget(iconBox);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    // The C locale makes the capitals independent of the user's language: "i" becomes "I" even
    // under Turkish settings, which would otherwise give a dotted capital.
    m_titleText = new QLabel(QLocale::c().toUpper(title), header);
    m_titleText->setObjectName(QStringLiteral("TitleTextBlock"));
    SettingCardLook::SetTextStyle(m_titleText, 24, 600);
    m_resultText = new QLabel(QString::number(m_options.size()) + QLatin1Char(' ') + resultLabel, header);
    m_resultText->setObjectName(QStringLiteral("ResultTextBlock"));
    SettingCardLook::SetTextStyle(m_resultText, 16, 400);
    texts->addWidget(m_titleText);
    texts->addWidget(m_resultText);
    headerLayout->addLayout(texts, 1);
    grid->addWidget(header, 0, 0);

    m_listScroll = new QScrollArea(ContentRoot());
    m_listScroll->setFrameShape(QFrame::NoFrame);
    m_listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listScroll->setWidgetResizable(true);
    // The scroll area takes no focus itself, so focus can rest on the list or on a card.
    m_listScroll->setFocusPolicy(Qt::NoFocus);
    m_list = new QWidget();
    m_list->setObjectName(QStringLiteral("OptionListBox"));
    m_list->setFocusPolicy(Qt::StrongFocus);
    auto* listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 4, 36, 12);
    listLayout->setSpacing(20);
    listLayout->setAlignment(Qt::AlignTop);
    // Appending one card per option, in order, is what keeps m_cards and m_options in step. Adding
    // or removing an entry in just one of them would make the indexes disagree.
    for (const QPointer<SelectSettingOption>& option : m_options) {
        auto* card = new OptionCardItem(option, m_list);
        listLayout->addWidget(card);
        m_cards.append(card);
        connect(card, &OptionCardItem::Tapped, this, &SelectSettingPickerWindow::OnOptionCardTapped);
        connect(option, &SelectSettingOption::PropertyChanged, this, &SelectSettingPickerWindow::OnOptionPropertyChanged);
    }
    m_listScroll->setWidget(m_list);
    grid->addWidget(m_listScroll, 1, 0);
    grid->setRowStretch(1, 1);
    m_statusText = new LiveRegionLabel(ContentRoot());
    // The status label shares the list's grid cell, so it needs no row of its own and doesn't
    // shift the layout.
    grid->addWidget(m_statusText, 1, 0, Qt::AlignLeft | Qt::AlignTop);

    SettingCardLook::SetNormalizedIcon(m_headerIcon, icon);
    const int count = int(m_options.size());
    // With three options, 7 becomes 2 and -1 becomes 0, so -1 remains only for an empty list. The
    // count is tested first because std::clamp is undefined when its upper bound is below its
    // lower one.
    m_selected = count > 0 ? std::clamp(selectedIndex, 0, count - 1) : -1;
    for (int i = 0; i < count; ++i)
        m_cards[i]->SetSelected(i == m_selected);

    setAccessibleName(title);
    m_titleText->setAccessibleName(title);
    m_resultText->setAccessibleName(m_resultText->text());
    // At opening the list just gets its name; announcements are kept for changes of selection.
    UpdateOptionListAutomation(false);

    ConfigureCursorIndicator();
    // These calls use the header labels, the list and the cards, so they must come after all of
    // them are built.
    ApplySettingsAppearance();
    ApplyCursorState();
}

SelectSettingPickerWindow::~SelectSettingPickerWindow() = default;

QLabel* SelectSettingPickerWindow::StatusText() const
{
    return m_statusText;
}

OptionCardItem* SelectSettingPickerWindow::Container(int index) const
{
    return index >= 0 && index < m_cards.size() ? m_cards[index] : nullptr;
}

void SelectSettingPickerWindow::ApplySettingsAppearance()
{
    ApplySettingsAppearanceFrame();
    // Title and count read at 4.5:1 on the window, the icon at 3:1 on its box; the options' names
    // follow their cards' backgrounds (RefreshBrushedTexts).
    const QColor surface = Palette().Surface.ToQColor();
    SettingCardLook::SetTextColor(m_titleText, ReadableColors::Strengthened(m_accent.ToQColor(), {surface}, ReadableColors::NormalTextRatio));
    m_headerIcon->SetForeground(ReadableColors::Strengthened(m_accent.ToQColor(), {Palette().IconPanel.ToQColor()},
                                                             ReadableColors::LargeTextRatio));
    SettingCardLook::SetTextColor(m_resultText, ReadableColors::Strengthened(Palette().Muted.ToQColor(), {surface},
                                                                             ReadableColors::NormalTextRatio));
    SettingCardLook::RefreshBrushedTexts(this);
}

void SelectSettingPickerWindow::ApplyCursorState()
{
    ApplyContainerCursorState();
    CursorStateUtilities::ApplyCursor(m_list, UsesApplicationCursor(), CursorStateUtilities::HandCursor());
    for (OptionCardItem* card : m_cards)
        CursorStateUtilities::ApplyCursor(card, UsesApplicationCursor(), CursorStateUtilities::HandCursor());
}

void SelectSettingPickerWindow::showEvent(QShowEvent* event)
{
    SettingsPopupWindow::showEvent(event);
    // Paired with StopCursorRefresh in hideEvent.
    StartCursorRefresh();
    // The list takes focus first as a default. FocusSelectedOptionContainer then posts the card's
    // focus request from inside its own posted call, so that request is queued later than this
    // one.
    UiDispatcher::Post(this, [this] { m_list->setFocus(Qt::OtherFocusReason); }, UiPriority::Input);
    UiDispatcher::Post(this, [this] { FocusSelectedOptionContainer(); }, UiPriority::Render);
    ApplyCursorState();
}

void SelectSettingPickerWindow::hideEvent(QHideEvent* event)
{
    StopCursorRefresh();
    // The connections are made once, in the constructor, and end at the first hide. An option that
    // has been destroyed is null here, and Qt has already dropped its connection.
    for (const QPointer<SelectSettingOption>& option : m_options) {
        if (option)
            disconnect(option, &SelectSettingOption::PropertyChanged, this, &SelectSettingPickerWindow::OnOptionPropertyChanged);
    }
    SettingsPopupWindow::hideEvent(event);
}

void SelectSettingPickerWindow::MoveSelectionBy(int step)
{
    if (m_options.isEmpty())
        return;
    // A step may overshoot, as SetSelectionIndex clamps the sum: with 8 options and index 6
    // selected, Page Down asks for 11 and lands on 7.
    SetSelectionIndex((m_selected >= 0 ? m_selected : 0) + step);
}

void SelectSettingPickerWindow::SetSelectionIndex(int index)
{
    if (m_options.isEmpty())
        return;
    const int clamped = std::clamp(index, 0, int(m_options.size()) - 1);
    // Compared before m_selected is overwritten. Pressing Down on the last card therefore isn't
    // announced again, though the card is still scrolled into view and given focus.
    const bool changed = clamped != m_selected;
    m_selected = clamped;
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->SetSelected(i == m_selected);
    if (changed)
        UpdateOptionListAutomation(true);
    FocusSelectedOptionContainer();
    ApplyCursorState();
}

QString SelectSettingPickerWindow::SelectedName(int index) const
{
    // An index out of range, a destroyed option and a blank label are treated alike: the name is
    // the title alone. Otherwise title "Theme" and label "Dark" give "Theme Dark" followed by the
    // translated word.
    const SelectSettingOption* option = index >= 0 && index < m_options.size() ? m_options[index].data() : nullptr;
    if (!option || option->Label().trimmed().isEmpty())
        return m_title;
    const QString selected = LanguageUtilities::GetTranslation(QStringLiteral("ColorSelected"));
    return m_title + QLatin1Char(' ') + option->Label() + QLatin1Char(' ') + selected;
}

void SelectSettingPickerWindow::UpdateOptionListAutomation(bool announce)
{
    const QString name = SelectedName(m_selected);
    // The same text serves as the name of the list and, after a change, as the announcement, so
    // the two can't differ.
    m_list->setAccessibleName(name);
    if (announce)
        m_statusText->Announce(name);
}

void SelectSettingPickerWindow::FocusSelectedOptionContainer()
{
    OptionCardItem* card = Container(m_selected);
    // With no card to focus, as in an empty list, the list itself takes focus, so that keyboard
    // focus stays inside the window.
    if (!card) {
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_listScroll->ensureWidgetVisible(card, 0, 0);
    // The index is copied because m_selected may change before the posted call runs. Each quick
    // key press posts its own request, so the lookup is repeated inside and checked again.
    const int index = m_selected;
    UiDispatcher::Post(this, [this, index] {
        if (OptionCardItem* target = Container(index)) {
            // The name is set before the focus, so that a screen reader reacting to the focus
            // change finds the full text.
            target->setAccessibleName(SelectedName(index));
            target->setFocus(Qt::OtherFocusReason);
        } else {
            m_list->setFocus(Qt::OtherFocusReason);
        }
    }, UiPriority::Input);
}

void SelectSettingPickerWindow::OnOptionCardTapped(OptionCardItem* card)
{
    const int index = int(m_cards.indexOf(card));
    // The tap counts only if the card's option still exists and sits at the card's own index. As
    // indexOf returns the first match, an option listed twice would answer only on its first card.
    if (index < 0 || !card->Option() || m_options.indexOf(card->Option()) != index)
        return;
    // Set directly rather than through SetSelectionIndex: the dialog closes at once, so
    // repainting, announcing and moving focus would serve nothing.
    m_selected = index;
    CloseWith(index);
}

void SelectSettingPickerWindow::OnOptionPropertyChanged(SelectSettingOption* sender, const QString& property)
{
    // Other property changes don't alter the cards; their labels keep the text read at
    // construction.
    if (property != QLatin1String("IconBitmapInstance"))
        return;
    for (OptionCardItem* card : m_cards) {
        if (card->Option() == sender)
            card->RefreshIcon();
    }
    UiDispatcher::Post(this, [this] { ApplyCursorState(); }, UiPriority::Background);
}

void SelectSettingPickerWindow::CloseWith(std::optional<int> result)
{
    // The result is stored before accept() or reject(), since these emit signals and end a running
    // exec(), after which the caller may read Result(). The test below asks whether there is a
    // value, so index 0 counts as a choice.
    m_result = result;
    if (result)
        accept();
    else
        reject();
}

bool SelectSettingPickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the focused widget, so Tab doesn't start Qt's focus
    // traversal and Enter or Escape doesn't reach QDialog's own handling. Other events go to the
    // base class.
    if (IsWindowKeyPress(watched, event) && OnWindowKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return SettingsPopupWindow::eventFilter(watched, event);
}

bool SelectSettingPickerWindow::OnWindowKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        // Shift+Tab can arrive as Key_Tab with the modifier or as Key_Backtab, and both step back
        // by one.
        MoveSelectionBy(event->modifiers() & Qt::ShiftModifier ? -1 : 1);
        break;
    case Qt::Key_Backtab:
        MoveSelectionBy(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // In an empty list there is nothing to take, so the key is left unhandled and the dialog
        // stays open.
        if (m_selected < 0)
            return false;
        CloseWith(m_selected);
        break;
    case Qt::Key_Escape:
        CloseWith(std::nullopt);
        break;
    case Qt::Key_PageUp:
        MoveSelectionBy(-5);
        break;
    case Qt::Key_PageDown:
        MoveSelectionBy(5);
        break;
    case Qt::Key_Home:
        SetSelectionIndex(0);
        break;
    case Qt::Key_End:
        // An empty list passes -1 here, which SetSelectionIndex drops before it clamps. The key
        // still counts as handled.
        SetSelectionIndex(int(m_options.size()) - 1);
        break;
    case Qt::Key_Up:
        MoveSelectionBy(-1);
        break;
    case Qt::Key_Down:
        MoveSelectionBy(1);
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

} // namespace qzo
