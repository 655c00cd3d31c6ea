/*
 * Hosts the settings pages in one scrolling column and rebuilds that column when the section or
 * sub-page changes or a card asks for it. Initialize supplies the record, the callback and the
 * close action; UpdateActiveSection then clears the old elements, runs the builder of the section,
 * refreshes the look and settles scroll position and focus, in that order. An application-wide
 * event filter handles arrows, Tab, Escape and pointer presses before the widgets get them.
 * Several scroll and focus changes are repeated through posted calls, because layout and focus can
 * still move after the current call.
 */
#include "settingsui/views/SettingsControl.h"

#include "core/AppConfig.h"
#include "core/EventReceiver.h"
#include "core/NumberRounding.h"
#include "core/UiDispatcher.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsPanelOwner.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "core/visuals/ResourceDictionary.h"
#include "core/visuals/SettingsVisualUtilities.h"
#include "settingsui/LiveRegionLabel.h"
#include "settingsui/SettingsText.h"
#include "settingsui/cards/ButtonKeyActivation.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/FocusMarkOverlay.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/SettingCard.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/popups/CursorIconPickerWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace qzo {

Q_LOGGING_CATEGORY(lcSettingsPanel, "qzo.settings.panel")

namespace {

QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

struct HeaderStyle
{
    const char* styleClass;
    int size;
    int marginBelow;
};

constexpr HeaderStyle HeaderStyles[] = {
    {"SectionHeader", 24, 32},
    {"SubSectionHeader", 24, 24},
    {"GroupHeader", 20, 20},
};

// Other modifiers do not count, so an arrow key that arrives with KeypadModifier still navigates.
bool HasModifiers(const QKeyEvent* event)
{
    return (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

} // namespace

SettingsControl::SettingsControl(ISettingsPanelOwner* owner, QWidget* parent)
    : QWidget(parent)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("RootControl"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    SettingCardLook::ApplyDefaultBrushes(this);
    SettingCardLook::SetBackdropBrushes(this, {QStringLiteral("SettingsSurfaceBrush")});
    QFont font = this->font();
    font.setFamilies(SettingsVisualUtilities::DefaultFontFamilies());
    setFont(font);
    // The buttons and the scroll area exist only after BuildLayout, and the look and the
    // connections below dereference them.
    BuildLayout();
    ApplyHeaderButtonLook();
    connect(m_backButton, &QPushButton::clicked, this, &SettingsControl::RunBackAction);
    connect(m_saveButton, &QPushButton::clicked, this, &SettingsControl::RunSaveAction);
    // The panel sees every key and pointer press inside it before the element that gets it.
    qApp->installEventFilter(this);
}

SettingsControl::~SettingsControl()
{
    // The application object may already be gone when a panel is destroyed late in shutdown, and
    // qApp is null then.
    if (qApp)
        qApp->removeEventFilter(this);
}

void SettingsControl::BuildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(64, 48, 64, 48);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 64);
    // The empty middle column takes all the spare width, which keeps the back button at the left
    // edge and the save button at the right.
    headerLayout->setColumnStretch(1, 1);
    m_backButton = new QPushButton(header);
    m_backButton->setObjectName(QStringLiteral("BackButton"));
    m_backButton->setFixedSize(96, 96);
    m_backButton->setFocusPolicy(Qt::StrongFocus);
    m_backButton->setCursor(CursorStateUtilities::HandCursor());
    auto* backLayout = new QHBoxLayout(m_backButton);
    backLayout->setContentsMargins(0, 0, 0, 0);
    auto* backIcon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-arrow-left"), m_backButton);
    backIcon->SetFontSize(48);
    backIcon->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    backIcon->SetForeground(QColor::fromRgba(FallbackAccentArgb));
    backLayout->addWidget(backIcon, 0, Qt::AlignCenter);
    headerLayout->addWidget(m_backButton, 0, 0, Qt::AlignVCenter);
    m_saveButton = new QPushButton(header);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));
    m_saveButton->setFixedSize(220, 80);
    m_saveButton->setFocusPolicy(Qt::StrongFocus);
    m_saveButton->setCursor(CursorStateUtilities::HandCursor());
    headerLayout->addWidget(m_saveButton, 0, 2, Qt::AlignVCenter);
    outer->addWidget(header);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollViewer = new QScrollArea(body);
    m_scrollViewer->setObjectName(QStringLiteral("ContentScrollViewer"));
    m_scrollViewer->setMaximumWidth(1600);
    m_scrollViewer->setFrameShape(QFrame::NoFrame);
    m_scrollViewer->setWidgetResizable(true);
    m_scrollViewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without focus of its own the scroll area stays out of the Tab and arrow order, which is
    // collected from widgets that have TabFocus.
    m_scrollViewer->setFocusPolicy(Qt::NoFocus);
    m_scrollViewer->viewport()->setAutoFillBackground(false);
    m_contentPanel = new QWidget();
    m_contentPanel->setObjectName(QStringLiteral("ContentPanel"));
    m_contentLayout = new QVBoxLayout(m_contentPanel);
    // The focus mark lies just outside a control: a little room above the first element and
    // below the last keeps it whole.
    const int markRoom = FocusMarkOverlay::Gap + FocusMarkOverlay::RingWidth + 1;
    m_contentLayout->setContentsMargins(16, markRoom, 64, markRoom);
    m_contentLayout->setSpacing(0);
    m_contentLayout->setAlignment(Qt::AlignTop);
    m_scrollViewer->setWidget(m_contentPanel);
    // Has to follow setWidget, which turns autoFillBackground on for the widget it is given.
    m_contentPanel->setAutoFillBackground(false);
    bodyLayout->addWidget(m_scrollViewer);
    outer->addWidget(body, 1);

    m_statusText = new LiveRegionLabel(this);
    m_statusText->move(0, 0);
    // The radii match the style sheets in ApplyHeaderButtonLook: 48 is half of the 96 pixel back
    // button and makes a circle, 12 is the corner of the save button.
    m_backButton->setProperty("FocusMarkRadius", 48);
    m_saveButton->setProperty("FocusMarkRadius", 12);
    // Created after the header, the body and the status label, so it is stacked above them.
    m_focusMark = new FocusMarkOverlay(this);
}

// ---- Opening and rebuilding ------------------------------------------------------------------

void SettingsControl::Initialize(AppConfig& settings, ISettingsUpdatedCallback& callback,
                                 std::function<void()> closeAction, double maximumAppScale, QWidget* owner)
{
    // Only the addresses are kept, so the record and the callback must outlive the panel's use of
    // them. A second call starts afresh: the page, the selected rule, the saved offsets and a
    // pending scale from before are dropped below.
    m_settings = &settings;
    m_callback = &callback;
    m_closeAction = std::move(closeAction);
    // Rounded to one decimal before the clamp: 2.34 gives 2.3, 0.4 gives 1.0 and 7 gives 5.0. NaN
    // passes through std::clamp because its comparisons are false, and the negated test below
    // catches it for the same reason.
    m_maximumAppScale = std::clamp(NumberRounding::RoundHalfToEven(maximumAppScale, 1), 1.0, 5.0);
    if (!(m_maximumAppScale >= 1.0))
        m_maximumAppScale = 5.0;  // not a number
    m_ownerWindow = owner;
    m_pendingAppScale.reset();
    m_commonSection = CommonSettingsSectionKind::Overview;
    m_advanced = false;
    m_selectedRule.reset();
    m_savedOverviewOffset = m_savedSchemeListOffset = m_savedRuleListOffset = QPoint();
    ApplyLocalization();
    UpdateActiveSection(SettingsSectionKind::Common, true, false);
    // Warms the icon list for the icon picker; its failure is the picker's to see.
    m_services.IconsOrShared().GetFullIconOptionsAsync();
    // The panel holds the focus until the step posted by FocusFirstContentElement moves it into
    // the page.
    setFocus(Qt::OtherFocusReason);
}

void SettingsControl::ApplyLocalization()
{
    const QString save = Text("SettingsSaveButton");
    m_saveButton->setText(SettingsText::ToUpperByCulture(save));
    setAccessibleName(Text("Settings"));
    m_saveButton->setAccessibleName(save);
    m_backButton->setAccessibleName(Text("BackButton"));
}

void SettingsControl::UpdateActiveSection(int section, bool resetViewport, bool scrollToBottom)
{
    UpdateActiveSection(static_cast<SettingsSectionKind>(section), resetViewport, scrollToBottom);
}

// With resetViewport the new page starts at its top and its first control gets the focus; without
// it the old offset is put back. scrollToBottom wins over both. The sub-page state
// (m_commonSection, m_advanced, m_selectedRule) has to be set before the call, because the page
// key that decides about keeping the focus is made from it here.
void SettingsControl::UpdateActiveSection(SettingsSectionKind section, bool resetViewport, bool scrollToBottom)
{
    m_activeSection = section;
    // OnSettingsPointerPressed compares this count to learn whether a press has led to a rebuild.
    ++m_rebuildCount;
    // Taken before ClearContent, since the scroll range shrinks with the old page and its position
    // is lost.
    const QPoint offset = ContentOffset();
    // The card that was recording goes away with the old page; left set, the flag would keep
    // OnSettingsKeyDown from handling any key.
    m_shortcutCaptureActive = false;
    // A rebuild of the page in place keeps the focus on the same control of the same card; the
    // panel holds it meanwhile, so the old page does not hand it along its tab chain (which
    // scrolls the page).
    const PageKey page = CurrentPageKey();
    std::optional<FocusPlace> focus;
    // Compared before m_builtPage is updated. Choosing a font rebuilds the same key, so the place
    // is kept; opening a rule changes m_selectedRule and with it the key, so none is.
    if (!resetViewport && m_builtPage == page)
        focus = CurrentFocusPlace();
    if (focus)
        setFocus(Qt::OtherFocusReason);
    m_builtPage = page;
    ClearContent();
    switch (section) {
    case SettingsSectionKind::Colors:
        BuildColorsSection();
        break;
    case SettingsSectionKind::Font:
        BuildFontSection();
        break;
    case SettingsSectionKind::Mode:
        BuildModeSection();
        break;
    case SettingsSectionKind::Weight:
        BuildWeightSection();
        break;
    case SettingsSectionKind::Common:
        BuildCommonSection();
        break;
    }
    RefreshAppearance();
    ApplyAppCursorFallback();
    SettleNewPageLayout();
    if (scrollToBottom)
        ScrollContentViewportToBottom();
    else if (resetViewport)
        ResetContentViewport();
    else
        RestoreContentViewport(offset);
    if (resetViewport && !scrollToBottom)
        FocusFirstContentElement();
    if (focus)
        RestoreFocusPlace(*focus);
}

SettingsControl::PageKey SettingsControl::CurrentPageKey() const
{
    return PageKey{m_activeSection, m_commonSection, m_advanced, m_selectedRule};
}

// Lists the widgets of one element that Tab can reach, the element itself first. The position in
// this list is the Control part of a FocusPlace, so saving and restoring a place must both go
// through here. Disabled and hidden widgets are kept in, so disabling one does not shift the
// numbers of the others.
QList<QWidget*> SettingsControl::FocusableControlsOf(QWidget* element)
{
    QList<QWidget*> controls;
    QList<QWidget*> candidates = element->findChildren<QWidget*>();
    candidates.prepend(element);
    for (QWidget* widget : candidates) {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            controls.append(widget);
    }
    return controls;
}

// Describes the focus by position, since the widgets themselves are about to be replaced: {4, 1}
// means the second control of the fifth element. Control is -1 when the focused widget is not one
// that Tab can reach.
std::optional<SettingsControl::FocusPlace> SettingsControl::CurrentFocusPlace() const
{
    // The window's own focus widget: right after a popup closed the window may not be active yet.
    QWidget* focused = window()->focusWidget();
    if (!focused || !m_contentPanel->isAncestorOf(focused))
        return std::nullopt;
    const QList<QWidget*> elements = ContentList();
    for (int i = 0; i < elements.size(); ++i) {
        if (elements[i] == focused || elements[i]->isAncestorOf(focused))
            return FocusPlace{i, int(FocusableControlsOf(elements[i]).indexOf(focused))};
    }
    return std::nullopt;
}

// Looks the position up on the rebuilt page. If the element now has fewer controls, or Control was
// -1, its first control is taken. If the element is gone or has no controls, the focus stays where
// it is, which during UpdateActiveSection is normally the panel.
void SettingsControl::RestoreFocusPlace(FocusPlace place)
{
    const QList<QWidget*> elements = ContentList();
    if (place.Element < 0 || place.Element >= elements.size())
        return;
    const QList<QWidget*> controls = FocusableControlsOf(elements[place.Element]);
    QWidget* target = place.Control >= 0 && place.Control < controls.size() ? controls[place.Control]
                      : controls.isEmpty()                                   ? nullptr
                                                                             : controls.first();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void SettingsControl::SettleNewPageLayout()
{
    // The cards of a new page arrange themselves for their width (controls under the title on a
    // narrow panel, wrapped titles at their full height) before the page's scroll position is
    // restored, so the position is measured on the page as it will stay.
    m_contentLayout->activate();
    // Sending the event directly makes the scroll area update its ranges now, not when a posted
    // layout request is delivered.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scrollViewer, &layoutRequest);
    const QList<SettingCard*> cards = m_contentPanel->findChildren<SettingCard*>(Qt::FindDirectChildrenOnly);
    for (SettingCard* card : cards)
        card->SettleArrangement();
}

void SettingsControl::ClearContent()
{
    // A card may be rebuilding the page from its own click: it goes once the click is over.
    const QList<QWidget*> elements = ContentList();
    // The list is a copy, because removeWidget shifts the items of the layout. Taking the parent
    // away at once keeps findChildren on the content panel from returning old cards that still
    // wait for their deletion.
    for (QWidget* element : elements) {
        m_contentLayout->removeWidget(element);
        element->hide();
        element->setParent(nullptr);
        element->deleteLater();
    }
}

QList<QWidget*> SettingsControl::ContentList() const
{
    QList<QWidget*> elements;
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (QWidget* widget = m_contentLayout->itemAt(i)->widget())
            elements.append(widget);
    }
    return elements;
}

// The layout makes the element a child of the content panel, which owns it from then on. The order
// of calls is the order on the page and also the numbering used by FocusPlace.
void SettingsControl::AddContent(QWidget* element)
{
    m_contentLayout->addWidget(element);
}

// ---- Scroll position -------------------------------------------------------------------------

QPoint SettingsControl::ContentOffset() const
{
    return QPoint(m_scrollViewer->horizontalScrollBar()->value(), m_scrollViewer->verticalScrollBar()->value());
}

void SettingsControl::ApplyContentOffset(QPoint offset)
{
    // The limits are those of the page as it is laid out now.
    m_contentLayout->activate();
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scrollViewer, &layoutRequest);
    QScrollBar* horizontal = m_scrollViewer->horizontalScrollBar();
    QScrollBar* vertical = m_scrollViewer->verticalScrollBar();
    // An offset past the end stops at the end: 900 on a page with a maximum of 600 becomes 600.
    // ScrollContentViewportToBottom relies on this when it passes INT_MAX.
    horizontal->setValue(std::clamp(offset.x(), 0, std::max(0, horizontal->maximum())));
    vertical->setValue(std::clamp(offset.y(), 0, std::max(0, vertical->maximum())));
}

void SettingsControl::ResetContentViewport()
{
    ApplyContentOffset(QPoint());
    UiDispatcher::Post(this, [this] { ApplyContentOffset(QPoint()); }, UiPriority::Render);
}

// The posted passes matter while the page is still growing: an offset of 500 is cut to 300 if the
// maximum is 300 at first, and reaches 500 once a later pass finds a maximum of 800.
void SettingsControl::RestoreContentViewport(QPoint offset)
{
    ApplyContentOffset(offset);
    UiDispatcher::Post(this, [this, offset] { ApplyContentOffset(offset); }, UiPriority::Render);
    UiDispatcher::Post(this, [this, offset] { ApplyContentOffset(offset); }, UiPriority::Background);
}

// There is no immediate pass here. The horizontal position is read anew in each posted one and so
// stays as it is.
void SettingsControl::ScrollContentViewportToBottom()
{
    const auto toBottom = [this] { ApplyContentOffset(QPoint(ContentOffset().x(), INT_MAX)); };
    UiDispatcher::Post(this, toBottom, UiPriority::Render);
    UiDispatcher::Post(this, toBottom, UiPriority::Background);
}

// ---- Focus -----------------------------------------------------------------------------------

void SettingsControl::FocusFirstContentElement()
{
    // Searches the content panel only, so the header buttons are not chosen. On a page that begins
    // with AddCommonSubSectionHeader the title label is focusable and stands first, so it gets the
    // focus and not the back card below it.
    UiDispatcher::Post(this, [this] {
        const QList<QWidget*> descendants = m_contentPanel->findChildren<QWidget*>();
        for (QWidget* widget : descendants) {
            if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() && widget->isVisible()) {
                widget->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }, UiPriority::Input);
}

void SettingsControl::FocusInitialElement()
{
    setFocus(Qt::OtherFocusReason);
    FocusFirstContentElement();
    UiDispatcher::Post(this, [this] {
        setFocus(Qt::OtherFocusReason);
        FocusFirstContentElement();
    }, UiPriority::Render);
}

void SettingsControl::FocusPreservingContentViewport()
{
    // A control of the page that holds the focus (the one that opened the popup, or the same
    // control on the page rebuilt after the popup's choice) keeps it; otherwise the panel takes it.
    const auto takeFocus = [this] {
        QWidget* focused = window()->focusWidget();
        if (!focused || !m_contentPanel->isAncestorOf(focused) || !focused->isVisible())
            setFocus(Qt::OtherFocusReason);
    };
    // Read before the focus moves, since a focus change can scroll the page.
    const QPoint offset = ContentOffset();
    takeFocus();
    RestoreContentViewport(offset);
    UiDispatcher::Post(this, [this, offset, takeFocus] {
        takeFocus();
        RestoreContentViewport(offset);
    }, UiPriority::Render);
}

// ---- Keys and pointer ------------------------------------------------------------------------

bool SettingsControl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    QWidget* source = EventReceiver::AsWidget(watched);
    // The filter sees the events of the whole application. isAncestorOf does not reach across
    // windows, so a popup or dialog in a window of its own is left alone even if the panel is its
    // parent.
    if (!source || !isVisible() || (source != this && !isAncestorOf(source)))
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        // A key goes to the focused widget first and then to its parents, each time through this
        // filter: the panel looks at it once, at its first receiver.
        QWidget* focused = QApplication::focusWidget();
        if (focused ? source != focused : !source->isWindow())
            return false;
    }
    if (type == QEvent::KeyPress)
        return OnSettingsKeyDown(static_cast<QKeyEvent*>(event), source);
    OnSettingsPointerPressed(static_cast<QMouseEvent*>(event), source);
    return false;
}

// Returns true when the panel has used the key, which stops it from reaching the focused widget.
// The order counts: a recording shortcut card comes first, then arrows and Tab, then the header
// buttons, and Escape last.
bool SettingsControl::OnSettingsKeyDown(QKeyEvent* event, QWidget* source)
{
    // While a shortcut card records, every key is the card's, Escape and the arrows included.
    if (m_shortcutCaptureActive)
        return false;
    if (TryHandleArrowFocusNavigation(event, source))
        return true;
    if (TryHandleTabCycle(event, source))
        return true;
    // The header buttons take Enter as well as Space.
    if ((source == m_backButton || source == m_saveButton)
        && ButtonKeyActivation::TryActivate(static_cast<QAbstractButton*>(source), event))
        return true;
    if (event->key() != Qt::Key_Escape || HasModifiers(event))
        return false;
    event->accept();
    // The key is used up even when it is suppressed, so the same press does not also step the
    // panel back or close it.
    if (m_services.DialogsOrShared().ShouldSuppressOwnerEscape())
        return true;
    if (!TryNavigateBack() && m_closeAction)
        m_closeAction();
    return true;
}

bool SettingsControl::TryHandleArrowFocusNavigation(QKeyEvent* event, QWidget* source)
{
    int direction = 0;
    if (event->key() == Qt::Key_Down)
        direction = 1;
    else if (event->key() == Qt::Key_Up)
        direction = -1;
    if (direction == 0 || HasModifiers(event))
        return false;
    // Up and Down stay with a text field, where a multi-line editor needs them to move its cursor.
    if (IsTextInputSource(source))
        return false;
    const QList<QWidget*> candidates = GetArrowFocusableControls();
    if (candidates.isEmpty())
        return false;
    QWidget* current = ResolveCurrentFocusableControl(candidates, source);
    QWidget* chosen = nullptr;
    // The panel itself is not a candidate. While it holds the focus, Down goes to the first
    // control and Up to the last.
    if (!current) {
        chosen = direction > 0 ? candidates.first() : candidates.last();
    } else {
        // Clamped, not wrapped: of five controls, Down on index 4 gives 5 and then 4 again, so the
        // focus stays. TryHandleTabCycle does wrap.
        const qsizetype index = std::clamp<qsizetype>(candidates.indexOf(current) + direction, 0, candidates.size() - 1);
        chosen = candidates[index];
    }
    chosen->setFocus(Qt::OtherFocusReason);
    const int markRoom = FocusMarkOverlay::Gap + FocusMarkOverlay::RingWidth + 1;
    if (m_contentPanel->isAncestorOf(chosen))
        m_scrollViewer->ensureWidgetVisible(chosen, markRoom, markRoom);
    event->accept();
    return true;
}

bool SettingsControl::TryHandleTabCycle(QKeyEvent* event, QWidget* source)
{
    const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    // Qt usually reports Shift+Tab as Key_Backtab; Key_Tab with the Shift modifier is accepted as
    // well.
    const bool backward = event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (!forward && !backward)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QList<QWidget*> candidates = GetArrowFocusableControls();
    if (candidates.isEmpty())
        return false;
    QWidget* current = ResolveCurrentFocusableControl(candidates, source);
    const qsizetype count = candidates.size();
    // Without a current control the start lies just outside the list: -1 leads forward to 0, and
    // with five controls 5 leads backward to 4.
    qsizetype index = current ? candidates.indexOf(current) : (forward ? -1 : count);
    // Adding count before the second remainder deals with negative results in C++: with five
    // controls, going back from 0 gives -1 and then 4, while going forward from 4 gives 0.
    index = ((index + (forward ? 1 : -1)) % count + count) % count;
    candidates[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    const int markRoom = FocusMarkOverlay::Gap + FocusMarkOverlay::RingWidth + 1;
    if (m_contentPanel->isAncestorOf(candidates[index]))
        m_scrollViewer->ensureWidgetVisible(candidates[index], markRoom, markRoom);
    event->accept();
    return true;
}

// The order is that of findChildren, which lists a widget before its own children and siblings in
// their stacking order. The header buttons therefore come before the cards, and the cards follow
// in the order they were added.
QList<QWidget*> SettingsControl::GetArrowFocusableControls() const
{
    QList<QWidget*> result;
    const QList<QWidget*> descendants = findChildren<QWidget*>();
    for (QWidget* widget : descendants) {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled()
            && IsControlVisibleInTree(widget))
            result.append(widget);
    }
    return result;
}

bool SettingsControl::IsControlVisibleInTree(const QWidget* control) const
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (w->isHidden())
            return false;
        if (w == this)
            return true;
    }
    return false;
}

// The last match wins. Since a parent stands before its children in the candidates, that is the
// innermost one around the source: for a switch inside a focusable card it is the switch, not the
// card.
QWidget* SettingsControl::ResolveCurrentFocusableControl(const QList<QWidget*>& candidates, QWidget* source) const
{
    QWidget* current = nullptr;
    for (QWidget* candidate : candidates) {
        if (candidate == source || candidate->isAncestorOf(source))
            current = candidate;
    }
    return current;
}

// Walks up the parents because the receiver can be an inner widget, such as the viewport of a text
// edit.
bool SettingsControl::IsTextInputSource(QWidget* source)
{
    for (QWidget* w = source; w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            return true;
    }
    return false;
}

void SettingsControl::OnSettingsPointerPressed(QMouseEvent* event, QWidget*)
{
    if (m_pointerDragCount > 0 || !IsPointerInsideContentViewport(event->globalPosition().toPoint()))
        return;
    const QPoint offset = ContentOffset();
    // Copies of the state at the press, for comparison in the posted step. The rebuild count also
    // catches a page that was rebuilt with the same section and rule.
    const SettingsSectionKind section = m_activeSection;
    const bool advanced = m_advanced;
    const std::optional<int> rule = m_selectedRule;
    const int rebuild = m_rebuildCount;
    // A press that only moved the focus lets the toolkit scroll the focused card into view; the
    // page goes back to where it was unless the press changed the page.
    UiDispatcher::Post(this, [=, this] {
        if (m_rebuildCount == rebuild && m_activeSection == section && m_advanced == advanced && m_selectedRule == rule)
            RestoreContentViewport(offset);
    }, UiPriority::Background);
}

bool SettingsControl::IsPointerInsideContentViewport(QPoint globalPosition) const
{
    const QPoint local = m_scrollViewer->mapFromGlobal(globalPosition);
    return local.x() >= 0 && local.x() <= m_scrollViewer->width() && local.y() >= 0 && local.y() <= m_scrollViewer->height();
}

// ---- Back, save and appearance ---------------------------------------------------------------

bool SettingsControl::TryNavigateBack()
{
    // Goes up one level per call: from a rule to the rule list, from there to the scheme list, and
    // from other pages to the overview. False means that the overview is already showing; Escape
    // and the back button then run the close action.
    if (m_activeSection == SettingsSectionKind::Colors && m_advanced && m_selectedRule) {
        m_selectedRule.reset();
        UpdateActiveSection(SettingsSectionKind::Colors, false, false);
        setFocus(Qt::OtherFocusReason);
        // Has to come after UpdateActiveSection, which puts back the offset of the page being
        // left; the saved offset of the list must be the last one applied.
        RestoreContentViewport(m_savedRuleListOffset);
        return true;
    }
    if (m_activeSection == SettingsSectionKind::Colors && m_advanced) {
        m_advanced = false;
        UpdateActiveSection(SettingsSectionKind::Colors, false, false);
        setFocus(Qt::OtherFocusReason);
        RestoreContentViewport(m_savedSchemeListOffset);
        return true;
    }
    if (m_activeSection == SettingsSectionKind::Common && m_commonSection == CommonSettingsSectionKind::Overview)
        return false;
    m_commonSection = CommonSettingsSectionKind::Overview;
    UpdateActiveSection(SettingsSectionKind::Common, false, false);
    setFocus(Qt::OtherFocusReason);
    RestoreContentViewport(m_savedOverviewOffset);
    return true;
}

void SettingsControl::RunBackAction()
{
    if (!TryNavigateBack() && m_closeAction)
        m_closeAction();
}

void SettingsControl::RunSaveAction()
{
    // Comes first, so that a scale still pending is part of what is saved.
    CommitPendingAppScale();
    if (m_settings) {
        try {
            m_settings->SaveExistingConfig();
        } catch (const std::exception& error) {
            // The panel still closes; the window writes the record again when it closes.
            qCWarning(lcSettingsPanel) << "the settings could not be saved:" << error.what();
        }
    }
    if (m_closeAction)
        m_closeAction();
}

void SettingsControl::CommitPendingAppScale()
{
    if (!m_settings || !m_pendingAppScale)
        return;
    // The limit is applied after rounding: a pending 3.04 with a maximum of 2.5 becomes 3.0 and
    // then 2.5.
    const double value = std::min(NumberRounding::RoundHalfToEven(*m_pendingAppScale, 1), m_maximumAppScale);
    m_pendingAppScale.reset();
    // The tolerance treats a difference that is only floating-point error as no change, so the
    // callback is not asked to rescale the interface for nothing.
    if (std::fabs(m_settings->AppScaleFactor - value) < 0.001)
        return;
    m_settings->AppScaleFactor = value;
    if (m_callback)
        m_callback->UpdatedUIScale();
}

void SettingsControl::RefreshAppearance()
{
    if (!m_settings)
        return;
    SettingsVisualUtilities::ApplyResources(this, *m_settings);
    SettingsVisualUtilities::ApplyTypography(this, *m_settings);
    SettingCardLook::RefreshBrushedTexts(this);
    // The save button's style sheet holds the accent as fixed text, so it has to be written again
    // after ApplyResources.
    ApplyHeaderButtonLook();
    ApplyAppCursorFallback();
    if (m_openPicker)
        m_openPicker->ApplySettingsAppearance();
    update();
}

void SettingsControl::ApplyHeaderButtonLook()
{
    const QColor surface = SettingCardLook::BrushColor(this, QStringLiteral("SettingsSurfaceBrush"), Qt::white);
    // HexArgb gives the #AARRGGBB form that style sheets read; the one arg call below fills both
    // places marked %1.
    const QString accent = SettingCardLook::RetrieveAccentColor(this).ToQColor().name(QColor::HexArgb);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, surface);
    setPalette(palette);
    // The focus shows as the panel's focus mark around each button (FocusMarkOverlay).
    m_backButton->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 48px; background: transparent; border: none; outline: none; }"));
    m_saveButton->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 12px; background: %1; color: #FFFFFFFF; font-size: 28px; font-weight: 600; border: none; outline: none; }"
        "QPushButton:hover { background: %1; color: #FFFFFFFF; }").arg(accent));
}

bool SettingsControl::UseApplicationCursor() const
{
    return m_settings && m_settings->UseApplicationCursor;
}

void SettingsControl::ApplyAppCursorFallback()
{
    ApplyApplicationCursor(UseApplicationCursor());
}

void SettingsControl::ApplyApplicationCursor(bool on)
{
    for (QWidget* surface : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_scrollViewer), m_contentPanel})
        CursorStateUtilities::ApplyCursor(surface, on);
    CursorStateUtilities::ApplyCursor(m_backButton, on, CursorStateUtilities::HandCursor());
    CursorStateUtilities::ApplyCursor(m_saveButton, on, CursorStateUtilities::HandCursor());
}

QWidget* SettingsControl::ApplyCursorState(QWidget* control)
{
    // Controls that do not implement IApplicationCursorAware pass through unchanged. The control
    // is returned so that a builder can hand it straight to AddContent.
    if (auto* aware = dynamic_cast<IApplicationCursorAware*>(control))
        aware->ApplyApplicationCursor(UseApplicationCursor());
    return control;
}

// While the count is above zero, OnSettingsPointerPressed leaves the scroll position alone. Each
// start needs its completion signal to bring the count down again.
ScaleSettingCard* SettingsControl::ApplySliderDragScrollSuppression(ScaleSettingCard* card)
{
    connect(card, &ScaleSettingCard::SliderDragStarted, this, [this] { ++m_pointerDragCount; });
    connect(card, &ScaleSettingCard::SliderDragCompleted, this, [this] { ResumeContentScrollAfterPointerDrag(); });
    return card;
}

void SettingsControl::ResumeContentScrollAfterPointerDrag()
{
    if (m_pointerDragCount > 0)
        --m_pointerDragCount;
}

// Prefers the window that showed the dialog and turns to the owner window if the first is not a
// panel owner. Either may be null, since dynamic_cast then gives null.
void SettingsControl::RestoreMainOwnerAfterDialog(QWidget* window, QWidget* ownerWindow)
{
    if (auto* owner = dynamic_cast<ISettingsPanelOwner*>(window))
        owner->RestoreSettingsFocusAfterPopup();
    else if (auto* fallback = dynamic_cast<ISettingsPanelOwner*>(ownerWindow))
        fallback->RestoreSettingsFocusAfterPopup();
}

CursorIconPickerWindow* SettingsControl::OpenPickerWindow() const
{
    return m_openPicker.data();
}

void SettingsControl::SetOpenPickerWindow(CursorIconPickerWindow* picker)
{
    m_openPicker = picker;
}

QLabel* SettingsControl::StatusText() const
{
    return m_statusText;
}

void SettingsControl::Announce(const QString& text)
{
    m_statusText->Announce(text);
}

Color SettingsControl::AccentForCards() const
{
    return m_settings ? m_settings->GlobalAccentColor : Color::FromArgb(FallbackAccentArgb);
}

// ---- Builders --------------------------------------------------------------------------------

QLabel* SettingsControl::CreateHeaderTextBlock(const QString& text, const QString& styleClass, bool focusable)
{
    auto* header = new QLabel(SettingsText::ToUpperByCulture(text));
    header->setProperty("StyleClass", styleClass);
    header->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    header->setAccessibleName(text);
    header->setWordWrap(true);
    header->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    // A style class without a row in HeaderStyles keeps the default font and gets no space below.
    for (const HeaderStyle& style : HeaderStyles) {
        if (styleClass == QLatin1String(style.styleClass)) {
            SettingCardLook::SetTextStyle(header, style.size, 600);
            header->setContentsMargins(0, 0, 0, style.marginBelow);
        }
    }
    return header;
}

void SettingsControl::AddCommonSubSectionHeader(const QString& title, const QString& icon)
{
    AddContent(CreateHeaderTextBlock(title, QStringLiteral("SectionHeader"), true));
    AddContent(ApplyCursorState(CreateCommonNavigationCard(Text("BackToCommon"), icon,
                                                           CommonSettingsSectionKind::Overview, Text("BackButton"))));
}

void SettingsControl::RememberOverviewOffset()
{
    // Another page would overwrite the saved place with its own offset, so callers run this before
    // they change m_commonSection or the section.
    if (m_activeSection == SettingsSectionKind::Common && m_commonSection == CommonSettingsSectionKind::Overview)
        m_savedOverviewOffset = ContentOffset();
}

CursorIconSettingCard* SettingsControl::CreateCommonNavigationCard(const QString& title, const QString& icon,
                                                                   CommonSettingsSectionKind page,
                                                                   const QString& actionText)
{
    auto* card = new CursorIconSettingCard();
    card->Setup(title, icon, AccentForCards(), actionText);
    // Opening a page starts at its top, while returning to the overview puts back the offset saved
    // when it was left. The click replaces the page, this card included, which works because
    // ClearContent only schedules the deletion.
    connect(card, &CursorIconSettingCard::CardClicked, this, [this, page] {
        const bool toOverview = page == CommonSettingsSectionKind::Overview;
        if (!toOverview)
            RememberOverviewOffset();
        m_commonSection = page;
        UpdateActiveSection(SettingsSectionKind::Common, !toOverview, false);
        if (toOverview) {
            setFocus(Qt::OtherFocusReason);
            RestoreContentViewport(m_savedOverviewOffset);
        }
    });
    return card;
}

CursorIconSettingCard* SettingsControl::CreateSectionNavigationCard(const QString& title, const QString& icon,
                                                                    SettingsSectionKind section,
                                                                    const QString& actionText)
{
    auto* card = new CursorIconSettingCard();
    card->Setup(title, icon, AccentForCards(), actionText);
    connect(card, &CursorIconSettingCard::CardClicked, this, [this, section] {
        RememberOverviewOffset();
        m_commonSection = CommonSettingsSectionKind::Overview;
        UpdateActiveSection(section, true, false);
    });
    return card;
}

CursorIconSettingCard* SettingsControl::CreateCommonActionCard(const QString& title, const QString& icon,
                                                               const QString& actionText, std::function<void()> action)
{
    auto* card = new CursorIconSettingCard();
    card->Setup(title, icon, AccentForCards(), actionText);
    connect(card, &CursorIconSettingCard::CardClicked, this, [this, action = std::move(action)] {
        // Runs before the action, which may itself rebuild the page. An empty action is allowed
        // and does nothing.
        RememberOverviewOffset();
        if (action)
            action();
    });
    return card;
}

} // namespace qzo
