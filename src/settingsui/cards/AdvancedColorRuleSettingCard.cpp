/*
 * Shows one colour rule as a card and turns pointer and key input into signals that carry the
 * card. An event filter on the frame and the drag handle receives the input. A press on the frame
 * becomes a click, or a reorder drag if it is held still until the timer fires; the handle starts
 * a drag at once. A started drag ends in ReorderDragCompleted or ReorderDragCanceled. The drag
 * handlers move nothing themselves: the dragging look, offset and drop indicators are set through
 * separate calls.
 */
#include "settingsui/cards/AdvancedColorRuleSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/CardIconButton.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/RuleDragHandle.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace qzo {

namespace {

// Only a stored rank for the dragged card; the actual stacking is done by raise().
constexpr int DraggingZIndex = 100;

QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

// A drop indicator: a bar of height 6 in the accent colour, 40 in from the sides and 16 above
// the next element, hidden until it carries the class "Visible".
QWidget* CreateDropIndicator(QWidget* parent, const QString& name)
{
    auto* indicator = new QWidget(parent);
    indicator->setObjectName(name);
    indicator->setProperty("StyleClass", QStringLiteral("DropIndicator"));
    auto* layout = new QVBoxLayout(indicator);
    // With the bar's 6 this makes a shown indicator 22 high. While hidden it takes no room in the
    // card's layout.
    layout->setContentsMargins(40, 0, 40, 16);
    auto* bar = new ColorSwatch(Color::FromArgb(SettingCardLook::FallbackAccentArgb), indicator);
    bar->setFixedHeight(6);
    bar->SetCornerRadius(3);
    layout->addWidget(bar);
    indicator->hide();
    return indicator;
}

} // namespace

AdvancedColorRuleSettingCard::AdvancedColorRuleSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::PlainWithClickableLooks, parent)
    , m_switchPart(CardBorder())
{
    // The frame moves between the two indicators: they take the places above and below it.
    m_root = this;
    setObjectName(QStringLiteral("RootGrid"));
    // Relies on the base class laying the card out in a QVBoxLayout that already holds the frame:
    // index 0 puts one indicator above it, appending puts the other below.
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    m_dropBefore = CreateDropIndicator(this, QStringLiteral("DropBeforeIndicator"));
    m_dropAfter = CreateDropIndicator(this, QStringLiteral("DropAfterIndicator"));
    outer->insertWidget(0, m_dropBefore);
    outer->addWidget(m_dropAfter);

    SettingCardBorder* frame = CardBorder();
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->setCursor(CursorStateUtilities::HandCursor());

    auto* box = new BrushBox(QStringLiteral("SettingsIconPanelBrush"), QStringLiteral("CardBorderBrush"), 2, 8, frame);
    box->setObjectName(QStringLiteral("VisualBox"));
    box->setFixedSize(100, 100);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    boxLayout->setSpacing(2);
    m_sourcePreview = new ColorSwatch(Color(), box);
    m_sourcePreview->setObjectName(QStringLiteral("SourceColorPreview"));
    // The mask has one bit for each Qt::Corner value: 1 | 4 = 5 for the left corners here, 2 | 8 =
    // 10 for the right ones below. Only the outer corners are named, so the two samples read as
    // halves of one shape.
    m_sourcePreview->SetCornerRadius(6, (1u << Qt::TopLeftCorner) | (1u << Qt::BottomLeftCorner));
    m_targetPreview = new ColorSwatch(Color(), box);
    m_targetPreview->setObjectName(QStringLiteral("TargetColorPreview"));
    m_targetPreview->SetCornerRadius(6, (1u << Qt::TopRightCorner) | (1u << Qt::BottomRightCorner));
    boxLayout->addWidget(m_sourcePreview, 1);
    boxLayout->addWidget(m_targetPreview, 1);
    m_visualBox = box;
    ContentGrid()->addWidget(box, 0, 0, Qt::AlignVCenter);
    SetVisualColumnWidth(100 + 64);
    m_title = SettingCardLook::CreateTitleText(frame);
    ContentGrid()->addWidget(m_title, 0, 1, Qt::AlignVCenter);

    auto* actions = new QWidget(frame);
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(24);
    actionsLayout->addWidget(m_switchPart.Row(), 0, Qt::AlignVCenter);
    m_edit = new CardIconButton(QStringLiteral("fa-solid fa-pen"), actions);
    m_edit->setObjectName(QStringLiteral("EditButton"));
    m_remove = new CardIconButton(QStringLiteral("fa-solid fa-trash"), actions);
    m_remove->setObjectName(QStringLiteral("RemoveButton"));
    m_remove->SetFixedForegroundBrush(QStringLiteral("SettingsDangerBrush"));
    m_handle = new RuleDragHandle(actions);
    actionsLayout->addWidget(m_edit, 0, Qt::AlignVCenter);
    actionsLayout->addWidget(m_remove, 0, Qt::AlignVCenter);
    actionsLayout->addWidget(m_handle, 0, Qt::AlignVCenter);
    ContentGrid()->addWidget(actions, 0, 2, Qt::AlignVCenter);
    EnableSwitch()->setCursor(CursorStateUtilities::HandCursor());

    connect(EnableSwitch(), &QAbstractButton::toggled, this, [this](bool checked) { Q_EMIT ToggleChanged(this, checked); });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { Q_EMIT EditClicked(this); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] { Q_EMIT RemoveClicked(this); });
    // Both widgets report to the same filter, which tells them apart by pointer.
    frame->installEventFilter(this);
    m_handle->installEventFilter(this);
}

AdvancedColorRuleSettingCard::~AdvancedColorRuleSettingCard() = default;

// Besides filling in the rule, this clears the active, dragging and indicator states, so a card
// that is set up again starts at rest.
void AdvancedColorRuleSettingCard::Setup(const QString& title, Color source, Color target, bool enabled,
                                         const QString& onText, const QString& offText)
{
    m_title->setText(title);
    m_sourcePreview->SetSwatchColor(source);
    m_targetPreview->SetSwatchColor(target);
    m_switchPart.ApplyToggleAccentResources(RetrieveAccentColor());
    SetIsActiveBoolean(false);
    SetDraggingVisual(false, 0);
    SetDropIndicatorVisibility(m_dropBefore, false);
    SetDropIndicatorVisibility(m_dropAfter, false);
    m_switchPart.ShowToggleState(enabled, onText, offText);
    CardBorder()->setAccessibleName(title);
    m_title->setAccessibleName(title);
    EnableSwitch()->setAccessibleName(title);
    // The name is copied from the label's present text, so this has to come after ShowToggleState,
    // which receives the on and off texts.
    ToggleLabel()->setAccessibleName(ToggleLabel()->text());
    // The title is part of the name so that a screen reader user can tell the same button on
    // different cards apart.
    m_edit->setAccessibleName(Text("SettingsOpen") + QLatin1Char(' ') + title);
    m_remove->setAccessibleName(Text("ColorAdvancedRemoveRule") + QLatin1Char(' ') + title);
    m_handle->setAccessibleName(Text("ColorAdvancedReorderRule") + QLatin1Char(' ') + title);
}

void AdvancedColorRuleSettingCard::SetIsActiveBoolean(bool active)
{
    m_active = active;
    if (active)
        CardBorder()->AddStyleClass(QStringLiteral("Active"));
    else
        CardBorder()->RemoveStyleClass(QStringLiteral("Active"));
}

// ---- Drag feedback ---------------------------------------------------------------------------

void AdvancedColorRuleSettingCard::SetDraggingVisual(bool dragging, double verticalOffset)
{
    if (dragging) {
        CardBorder()->AddStyleClass(QStringLiteral("Dragging"));
        // The resting place is taken only on the first call of a drag, since later y() already
        // includes the offset. From 200, offsets 30 and then 50 give 230 and 250; reading y()
        // again would give 280.
        if (!m_restingY)
            m_restingY = y();
        m_translation = verticalOffset;
        m_zIndex = DraggingZIndex;
        raise();
    } else {
        CardBorder()->RemoveStyleClass(QStringLiteral("Dragging"));
        m_translation = 0;
        m_zIndex = 0;
    }
    ApplyTranslation();
    // Cleared only after ApplyTranslation, which needs the resting place to move the card back to
    // it with offset 0.
    if (!dragging)
        m_restingY.reset();
}

// Without a resting place no drag is being shown and the card stays where the layout put it, as in
// a first Setup.
void AdvancedColorRuleSettingCard::ApplyTranslation()
{
    // Widgets have no render transform: the card itself is moved off its place in the list by
    // the offset (the list's next layout pass puts it back).
    if (m_restingY)
        move(x(), *m_restingY + int(std::lround(m_translation)));
}

bool AdvancedColorRuleSettingCard::IsDraggingVisual() const
{
    return CardBorder()->HasStyleClass(QStringLiteral("Dragging"));
}

void AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(QWidget* indicator, bool visible)
{
    if (!indicator)
        return;
    // The wish is kept as a property as well, because isVisible() is also false while the card
    // itself is not on screen. IsDropIndicatorVisible reads the property.
    indicator->setProperty("Visible", visible);
    indicator->setVisible(visible);
}

bool AdvancedColorRuleSettingCard::IsDropIndicatorVisible(const QWidget* indicator)
{
    return indicator && indicator->property("Visible").toBool();
}

// ---- Pointer and keys ------------------------------------------------------------------------

bool AdvancedColorRuleSettingCard::IsPointerFromActionControl(const QWidget* source) const
{
    for (const QWidget* control : {static_cast<const QWidget*>(EnableSwitch()), static_cast<const QWidget*>(m_edit),
                                   static_cast<const QWidget*>(m_remove), static_cast<const QWidget*>(m_handle)}) {
        // The ancestor test covers parts nested inside a control. No source, as over an empty
        // spot, counts as the card itself.
        if (source && (source == control || control->isAncestorOf(source)))
            return true;
    }
    return false;
}

// A handler that returns true ends the event here; false lets the frame or handle process it as
// usual. The base class filter sees only the frame's other event types and other watched objects,
// not what the handlers below were asked about.
bool AdvancedColorRuleSettingCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CardBorder()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return OnCardPointerPressed(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return OnCardPointerMoved(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return OnCardPointerReleased(static_cast<QMouseEvent*>(event));
        case QEvent::KeyPress:
            return OnCardKey(static_cast<QKeyEvent*>(event));
        default:
            break;
        }
    } else if (watched == m_handle) {
        if (event->type() == QEvent::KeyPress)
            return OnHandleKey(static_cast<QKeyEvent*>(event));
        return OnHandlePointerEvent(event);
    }
    return SettingCard::eventFilter(watched, event);
}

bool AdvancedColorRuleSettingCard::OnCardPointerPressed(QMouseEvent* event)
{
    const QPointF position = CardBorder()->mapFromGlobal(event->globalPosition());
    // A press that reaches the frame over the switch, a button or the handle must neither count as
    // a card click nor start the hold timer.
    if (IsPointerFromActionControl(CardBorder()->childAt(position.toPoint())))
        return false;
    if (event->button() != Qt::LeftButton || !(event->buttons() & Qt::LeftButton))
        return false;
    m_pressPending = true;
    m_moved = false;
    // Two forms are kept: the global point starts the drag if the hold succeeds, the frame's own
    // point is what later moves are measured from.
    m_pressGlobal = event->globalPosition();
    m_pressPosition = position;
    m_longPressTimer = std::make_unique<QTimer>();
    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setTimerType(Qt::PreciseTimer);
    m_longPressTimer->setInterval(LongPressMilliseconds);
    connect(m_longPressTimer.get(), &QTimer::timeout, this, &AdvancedColorRuleSettingCard::OnLongPressTimerTick);
    m_longPressTimer->start();
    event->accept();
    return true;
}

bool AdvancedColorRuleSettingCard::OnCardPointerMoved(QMouseEvent* event)
{
    if (m_dragging) {
        Q_EMIT ReorderDragMoved(this, event->globalPosition());
        event->accept();
        return true;
    }
    if (m_pressPending) {
        const QPointF position = CardBorder()->mapFromGlobal(event->globalPosition());
        // Straight-line distance from the press: 3 across and 4 down count as 5. Once over the
        // threshold, m_moved stays set even if the pointer comes back, so this press can become
        // neither a drag nor a click.
        if (QLineF(m_pressPosition, position).length() > MoveThreshold) {
            m_moved = true;
            StopLongPressTimer();
        }
    }
    return false;
}

bool AdvancedColorRuleSettingCard::OnCardPointerReleased(QMouseEvent* event)
{
    // Stopped before anything else, so that a hold cannot begin a drag after the button is up.
    StopLongPressTimer();
    if (m_dragging) {
        // The mouse is released and the flag cleared before the signal, so receivers meet a card
        // that is no longer dragging.
        EndDrag();
        Q_EMIT ReorderDragCompleted(this, event->globalPosition());
        ResetPress();
        event->accept();
        return true;
    }
    // Worked out before ResetPress clears both flags. The reset in turn comes before the signal,
    // so a receiver that hides the card leaves no pending press to cancel.
    const bool click = m_pressPending && !m_moved;
    ResetPress();
    if (click) {
        Q_EMIT CardClicked(this);
        event->accept();
        return true;
    }
    return false;
}

// The handle needs no hold time and ignores the move threshold. It does not set m_pressPending, so
// pressing and releasing it without a move completes a drag and is not a card click.
bool AdvancedColorRuleSettingCard::OnHandlePointerEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !(mouse->buttons() & Qt::LeftButton))
            return false;
        BeginReorderDrag(mouse->globalPosition(), m_handle);
        mouse->accept();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        Q_EMIT ReorderDragMoved(this, static_cast<QMouseEvent*>(event)->globalPosition());
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        EndDrag();
        Q_EMIT ReorderDragCompleted(this, static_cast<QMouseEvent*>(event)->globalPosition());
        event->accept();
        return true;
    default:
        return false;
    }
}

// Gives the focused frame the same result as a mouse click.
bool AdvancedColorRuleSettingCard::OnCardKey(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Space)
        return false;
    Q_EMIT CardClicked(this);
    event->accept();
    return true;
}

// The keyboard way to reorder: each handled key press asks for one step, without any drag state.
// Left acts as up and right as down; other keys are left to the handle.
bool AdvancedColorRuleSettingCard::OnHandleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        Q_EMIT MoveUpRequested(this);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        Q_EMIT MoveDownRequested(this);
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

void AdvancedColorRuleSettingCard::OnLongPressTimerTick()
{
    // The timer goes once it fired; it may not be deleted from inside its own signal.
    if (m_longPressTimer)
        m_longPressTimer.release()->deleteLater();
    // The press point is set only between a press and ResetPress, so a tick without a live,
    // unmoved press starts nothing.
    if (m_pressPending && !m_moved && m_pressGlobal)
        BeginReorderDrag(*m_pressGlobal, CardBorder());
}

// A drag begun from the frame leaves m_pressPending set; the release handler therefore tests
// m_dragging first, so that the drop is not also taken for a click.
void AdvancedColorRuleSettingCard::BeginReorderDrag(QPointF globalPosition, QWidget* captureTarget)
{
    StopLongPressTimer();
    m_dragging = true;
    m_captureTarget = captureTarget;
    // The grab keeps moves and the release coming to this widget, and so to the filter, when the
    // pointer is outside the card.
    captureTarget->grabMouse();
    Q_EMIT ReorderDragStarted(this, globalPosition);
}

bool AdvancedColorRuleSettingCard::event(QEvent* event)
{
    // Losing the window's activation or leaving the screen ends the pointer capture.
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowDeactivate || type == QEvent::Hide) && (m_dragging || m_pressPending))
        OnPointerCaptureLost();
    return SettingCard::event(event);
}

// A running drag is reported as cancelled; a press that had not become a drag is forgotten without
// a signal.
void AdvancedColorRuleSettingCard::OnPointerCaptureLost()
{
    StopLongPressTimer();
    if (m_dragging) {
        EndDrag();
        Q_EMIT ReorderDragCanceled(this);
    }
    ResetPress();
}

void AdvancedColorRuleSettingCard::EndDrag()
{
    // The flag goes first, so the capture loss that the release causes cancels nothing.
    m_dragging = false;
    // This is the frame or the handle, whichever the drag began on, as the grab must be released
    // by the widget that took it.
    if (m_captureTarget)
        m_captureTarget->releaseMouse();
    m_captureTarget = nullptr;
}

void AdvancedColorRuleSettingCard::StopLongPressTimer()
{
    if (m_longPressTimer) {
        m_longPressTimer->stop();
        // The member is empty at once, so a new press can store its own timer while the old one
        // waits for the event loop to delete it.
        m_longPressTimer.release()->deleteLater();
    }
}

// Leaves m_dragging alone; that flag is cleared by EndDrag, which has to run first when a drag is
// on.
void AdvancedColorRuleSettingCard::ResetPress()
{
    m_pressPending = false;
    m_moved = false;
    m_pressGlobal.reset();
}

void AdvancedColorRuleSettingCard::ApplyApplicationCursor(bool on)
{
    m_switchPart.ApplyToggleAccentResources(RetrieveAccentColor());
    ApplyOwnCursor(on);
    // A widget with a cursor of its own does not take its parent's, so each clickable part is
    // switched separately.
    for (QWidget* control : {static_cast<QWidget*>(CardBorder()), static_cast<QWidget*>(EnableSwitch()),
                             static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_remove),
                             static_cast<QWidget*>(m_handle)})
        CursorStateUtilities::ApplyCursor(control, on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
