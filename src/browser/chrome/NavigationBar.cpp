/*
 * Lays out a wrapping set of buttons under a decorative line, enlarges the one the reader is on
 * and sends clicks to a listener. LayoutPanel computes a slot for each visible button; hit tests,
 * highlights and resets work from these slots, not from the current geometry, so a change of scale
 * or visibility has to end in LayoutPanel. The event filter feeds two competing modes, keyboard
 * selection (m_selected) and hover (m_pointerButton), and m_keyboardActive tells which one holds.
 * Pointer positions are queued and applied once per turn of the event loop.
 */
#include "browser/chrome/NavigationBar.h"

#include "browser/chrome/NavigationBarButton.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/INavigationBarListener.h"

#include <QDateTime>
#include <QEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qzo {
namespace {

// One row of the button table: labelKey is a translation key, not the text shown, and operation is
// the listener method that a click calls.
struct ButtonSpec
{
    const char* name;
    const char* icon;
    const char* labelKey;
    void (INavigationBarListener::*operation)();
};

// The position in this table is also the button's index in m_buttons and the number Click
// receives. The buttons flow through the panel in this order, so moving a row moves its button.
const ButtonSpec kButtons[] = {
    {"EyeButton", "fa-solid fa-eye", "Color", &INavigationBarListener::OnColorClick},
    {"FontButton", "fa-solid fa-font", "Font", &INavigationBarListener::OnFontClick},
    {"TextButton", "fa-solid fa-bold", "Text", &INavigationBarListener::OnTextClick},
    {"ReadModeButton", "fa-solid fa-tablet-screen-button", "Mode", &INavigationBarListener::OnReadModeClick},
    {"MakeLexoraButton", "fa-solid fa-file-lines", "MakeLexoraTitle", &INavigationBarListener::OnMakeLexoraClick},
    {"ZoomInButton", "fa-solid fa-magnifying-glass-plus", "ZoomIn", &INavigationBarListener::OnZoomInClick},
    {"ZoomOutButton", "fa-solid fa-magnifying-glass-minus", "ZoomOut", &INavigationBarListener::OnZoomOutClick},
    {"HelpButton", "fa-solid fa-circle-question", "Help", &INavigationBarListener::OnHelpClick},
    {"SettingsButton", "fa-solid fa-screwdriver-wrench", "Settings", &INavigationBarListener::OnSettingsClick},
};

constexpr int ButtonMargin = 5;
// Room above and below the decorative line over the buttons.
constexpr int SeparatorTop = 15;
constexpr int SeparatorBottom = 5;
constexpr int HighlightZ = 10;
// Free space kept between a highlighted button and the labels of its neighbours.
constexpr int LabelClearance = 2;
// How far the pointer must move from its anchor, along either axis, before it takes over from the
// keyboard.
constexpr double AnchorTolerance = 4.0;
// How far outside its slot the hovered button still keeps the highlight.
constexpr double SlotKeepMargin = 10.0;
// A press this soon after the last accepted one is dropped.
constexpr qint64 PressRepeatMs = 100;

int Scaled(double value, double scale)
{
    return int(std::lround(value * scale));
}

// The wrap panel: buttons flow left to right in rows, each row centred.
class WrapPanel : public QWidget
{
public:
    // The owner supplies both callbacks: OnLayout places the children after each resize,
    // HeightForWidth measures the rows. Until they are set, a resize places nothing and the height
    // is 0.
    std::function<void()> OnLayout;
    std::function<int(int)> HeightForWidth;

    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return HeightForWidth ? HeightForWidth(width) : 0; }
    QSize sizeHint() const override { return {width() > 0 ? width() : 800, heightForWidth(width() > 0 ? width() : 800)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (OnLayout) {
            OnLayout();
        }
    }
};

}  // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // The dock panel paints its own backplate (see paintEvent): a style rule keyed to the object
    // name would be lost as soon as an owner names the menu after its place in the window.
    setObjectName(QStringLiteral("NavigationBarControl"));

    auto* dock = new QVBoxLayout(this);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(0);
    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("NavigationBarSeparator"));
    m_separator->setStyleSheet(QStringLiteral("background: white;"));
    dock->addWidget(m_separator, 0, Qt::AlignHCenter);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Only the buttons take the keyboard, and only by keys: a click on the menu leaves the focus
    // where it was.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area sets the panel's width itself; the resize that follows reaches LayoutPanel
    // through OnLayout.
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* panel = new WrapPanel();
    panel->setObjectName(QStringLiteral("NavigationPanel"));
    panel->setMouseTracking(true);
    panel->OnLayout = [this] { LayoutPanel(); };
    // Set before the panel is handed to the scroll area, because a resize from there runs
    // LayoutPanel, which reads m_panel.
    m_panel = panel;
    m_scroll->setWidget(panel);
    dock->addWidget(m_scroll, 1);

    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        const ButtonSpec& spec = kButtons[i];
        auto* button = new NavigationBarButton(QString::fromLatin1(spec.name), QString::fromLatin1(spec.icon),
                                               LanguageUtilities::GetTranslation(QString::fromLatin1(spec.labelKey)),
                                               panel);
        // Mouse events over a button go to the button and not to the panel beneath it, so both are
        // filtered to follow the pointer everywhere.
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, i] { Click(i); });
        m_buttons.append(button);
    }
    // The bar starts outside PDF mode; ApplyNavigationModeAvailability brings this button in and
    // takes others out.
    MakeLexoraButton()->hide();
    MakeLexoraButton()->setEnabled(false);
    panel->installEventFilter(this);
    panel->HeightForWidth = [this](int width) {
        // Rows of slots, wrapped like LayoutPanel does.
        const int inner = std::max(1, width - Scaled(100, m_scale));
        int x = 0, rowHeight = 0, height = 0;
        for (NavigationBarButton* button : m_buttons) {
            if (button->isHidden()) {
                continue;
            }
            const QSize slot = button->SlotSize() + QSize(2 * Scaled(ButtonMargin, m_scale), 2 * Scaled(ButtonMargin, m_scale));
            // The test for x > 0 keeps a button wider than the row from opening an empty row
            // before it.
            if (x > 0 && x + slot.width() > inner) {
                height += rowHeight;
                x = 0;
                rowHeight = 0;
            }
            x += slot.width();
            rowHeight = std::max(rowHeight, slot.height());
        }
        return height + rowHeight + Scaled(80, m_scale);
    };
    ApplyButtonAutomationNames();
    // Comes last, since it sizes the separator and every button and then lays out the finished
    // list.
    SetScale(1.0);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(PanelBackground));
}

void NavigationBar::SetScale(double scale)
{
    // A factor that is NaN, infinite or below 0.1 isn't clamped but replaced by 1.0.
    m_scale = std::isfinite(scale) && scale >= 0.1 ? scale : 1.0;
    m_separator->setFixedSize(Scaled(200, m_scale), std::max(1, Scaled(2, m_scale)));
    // The line lies inside the dark panel, a little below its top edge, never as a bar right
    // under the window's top panel.
    if (auto* dock = qobject_cast<QVBoxLayout*>(layout())) {
        dock->setContentsMargins(0, Scaled(SeparatorTop, m_scale), 0, 0);
        dock->setSpacing(Scaled(SeparatorBottom, m_scale));
        dock->setStretch(1, 1);
    }
    m_separator->setContentsMargins(0, 0, 0, 0);
    // The buttons are scaled before the layout below, which reads their new slot sizes.
    for (NavigationBarButton* button : m_buttons) {
        button->SetScale(m_scale);
    }
    m_panel->updateGeometry();
    LayoutPanel();
}

// Finds the narrowest width, from minimumWidth up in fixed steps, at which all rows fit the
// height. At scale 1 the line and its gaps take 2 + 15 + 5 = 22 pixels of that height, and widths
// from 300 are tried as 300, 320, 340 and so on. Each step adds at least 8 and the last one is cut
// to the area's width, so the search ends. The height returned is the area's own, at least 1.
QSize NavigationBar::FitInto(QSize area, int minimumWidth)
{
    const int height = std::max(1, area.height());
    const int widest = std::max(1, area.width());
    const int above = m_separator->height() + Scaled(SeparatorTop, m_scale) + Scaled(SeparatorBottom, m_scale);
    const int step = std::max(8, Scaled(20, m_scale));
    int width = std::min(std::max(1, minimumWidth), widest);
    while (width < widest && m_panel->heightForWidth(width) + above > height)
        width = std::min(widest, width + step);
    const bool fits = m_panel->heightForWidth(width) + above <= height;
    m_scroll->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The panel has no layout of its own: the scroll area learns its full height from its minimum.
    const int scrollBar = fits ? 0 : m_scroll->verticalScrollBar()->sizeHint().width();
    // The scroll bar narrows the rows and may cause another wrap, so the height is measured
    // without its width. When everything fits, the minimum goes back to 0, or an earlier tall one
    // would stay.
    m_panel->setMinimumHeight(fits ? 0 : m_panel->heightForWidth(width - scrollBar));
    return {width, height};
}

// Works in two passes: the first shares the visible buttons out into rows, the second measures
// each row, centres it and stores the slots. At scale 1, with 400 pixels between the insets and
// three slots of 110 plus margins, the row is 360 wide, starts at 50 + 20 = 70, and its first slot
// lies at 75.
void NavigationBar::LayoutPanel()
{
    const double s = m_scale;
    const int margin = Scaled(ButtonMargin, s);
    const int left = Scaled(50, s);
    const int top = Scaled(30, s);
    const int inner = std::max(1, m_panel->width() - 2 * left);
    // Hidden buttons get an entry too, so that indexes match m_buttons. Theirs stays a null
    // rectangle, which the hit test and HighlightRoom take as no slot.
    m_slots = QList<QRect>(m_buttons.size());

    // Rows of visible buttons, each row centred in the panel.
    QList<QList<int>> rows{{}};
    int x = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isHidden()) {
            continue;
        }
        const int width = m_buttons[i]->SlotSize().width() + 2 * margin;
        if (x > 0 && x + width > inner) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += width;
    }
    int y = top;
    for (const QList<int>& row : rows) {
        int rowWidth = 0, rowHeight = 0;
        for (int i : row) {
            const QSize slot = m_buttons[i]->SlotSize();
            rowWidth += slot.width() + 2 * margin;
            rowHeight = std::max(rowHeight, slot.height() + 2 * margin);
        }
        int cx = left + std::max(0, (inner - rowWidth) / 2);
        for (int i : row) {
            const QSize slot = m_buttons[i]->SlotSize();
            m_slots[i] = QRect(QPoint(cx + margin, y + margin), slot);
            cx += slot.width() + 2 * margin;
        }
        y += rowHeight;
    }
    // Runs after all slots are stored, because enlarging a button looks at the slots of its
    // neighbours. A highlighted button is enlarged anew from its new slot and so keeps its
    // highlight through a resize.
    for (NavigationBarButton* button : m_buttons) {
        if (button->IsHighlighted()) {
            ApplyButtonScale(button);
        } else {
            button->setGeometry(ButtonSlot(button));
        }
    }
}

QRect NavigationBar::ButtonSlot(const NavigationBarButton* button) const
{
    // A button that isn't in the list, or has no slot yet, gives a null rectangle. The cast is
    // there only because the list holds non-const pointers.
    const int index = m_buttons.indexOf(const_cast<NavigationBarButton*>(button));
    return index >= 0 && index < m_slots.size() ? m_slots[index] : QRect();
}

void NavigationBar::ApplyButtonAutomationNames()
{
    for (NavigationBarButton* button : m_buttons) {
        button->setAccessibleName(button->Label()->text());
    }
}

void NavigationBar::Click(int index)
{
    // Without a listener a click does nothing.
    if (m_listener) {
        (m_listener->*kButtons[index].operation)();
    }
}

bool NavigationBar::IsUsable(const NavigationBarButton* button) const
{
    // isHidden() tells of the button's own state, whereas isVisible() would also be false while
    // the bar itself isn't shown yet. Null is allowed and counts as unusable.
    return button && button->isEnabled() && !button->isHidden();
}

// Reads the mode flags as they are now, so it has to run again after one of them changes. PDF mode
// takes out the colour, text, font and read mode buttons and brings in the one that is otherwise
// hidden. Visibility and enabling change together, which lets MoveKeyboardSelection test only the
// latter.
void NavigationBar::ApplyNavigationModeAvailability()
{
    const auto setAvailable = [](NavigationBarButton* button, bool available) {
        button->setVisible(available);
        button->setEnabled(available);
    };
    // Hiding the focused button hands the focus on; that is not a selection by the reader.
    m_isFocusingSelection = true;
    setAvailable(EyeButton(), !IsPdfDocumentMode);
    setAvailable(TextButton(), !IsPdfDocumentMode);
    setAvailable(FontButton(), !IsPdfDocumentMode && IsFontButtonAvailable);
    setAvailable(ReadModeButton(), !IsPdfDocumentMode && IsReadModeButtonAvailable);
    setAvailable(MakeLexoraButton(), IsPdfDocumentMode);
    m_isFocusingSelection = false;
    MakeLexoraButton()->setToolTip(
        IsPdfDocumentMode ? LanguageUtilities::GetTranslation(QStringLiteral("ShortcutMakeLexora")) : QString());
    // A selection on a button that has just gone is dropped before the layout, so that no vanished
    // button stays selected or enlarged.
    if (m_selected && !IsUsable(m_selected)) {
        m_selected = nullptr;
        ResetButtonsAndZIndex();
    }
    m_panel->updateGeometry();
    LayoutPanel();
}

void NavigationBar::ResetButtonsAndZIndex()
{
    ResetButtonsExcept(nullptr);
}

void NavigationBar::ResetButtonsExcept(NavigationBarButton* keep)
{
    for (NavigationBarButton* button : m_buttons) {
        if (button != keep) {
            ResetButtonScale(button);
        }
    }
}

// Starts from the whole panel and moves each side in to the nearest label. If a label on the left
// ends at 90, its clearance of 2 takes it to 92 and the room starts at 93. The sideways pass has
// to come first, because the second one skips labels outside the width it found.
QRect NavigationBar::HighlightRoom(const NavigationBarButton* button) const
{
    const QRect slot = ButtonSlot(button);
    int left = 0, top = 0, right = m_panel->width() - 1, bottom = m_panel->height() - 1;
    QList<QRect> labels;
    for (const NavigationBarButton* other : m_buttons) {
        const QRect otherSlot = ButtonSlot(other);
        if (other == button || other->isHidden() || otherSlot.isNull())
            continue;
        const QRect label = other->LabelRectInSlot().translated(otherSlot.topLeft());
        labels.append(label.adjusted(-LabelClearance, -LabelClearance, LabelClearance, LabelClearance));
    }
    // The labels beside the button bound it sideways; those of the rows above and below, where
    // they lie within that width, bound it up and down.
    for (const QRect& label : labels) {
        if (label.bottom() < slot.top() || label.top() > slot.bottom())
            continue;
        if (label.right() < slot.left())
            left = std::max(left, label.right() + 1);
        else if (label.left() > slot.right())
            right = std::min(right, label.left() - 1);
    }
    for (const QRect& label : labels) {
        if (label.right() < left || label.left() > right)
            continue;
        if (label.bottom() < slot.top())
            top = std::max(top, label.bottom() + 1);
        else if (label.top() > slot.bottom())
            bottom = std::min(bottom, label.top() - 1);
    }
    // Uniting with the slot makes sure that the room is never smaller than the button at rest,
    // even where labels crowd it.
    return QRect(QPoint(left, top), QPoint(right, bottom)).united(slot);
}

void NavigationBar::ApplyButtonScale(NavigationBarButton* button)
{
    // The button grows about its slot's centre as far as the room free of the other labels lets
    // it, up to the full highlight zoom, and is moved into that room where it would stick out.
    const QRect slot = ButtonSlot(button);
    const QRect room = HighlightRoom(button);
    double zoom = NavigationBarButton::HighlightZoom;
    // A slot of 100 x 80 in a room of 130 x 200 allows 1.3 across and 2.5 down, so the zoom is at
    // most 1.3 and the button becomes 130 x 104. An empty slot is left out to avoid dividing by
    // zero.
    if (slot.width() > 0 && slot.height() > 0) {
        zoom = std::min({zoom, double(room.width()) / slot.width(), double(room.height()) / slot.height()});
    }
    zoom = std::max(1.0, zoom);
    button->SetHighlighted(true, zoom);
    QRect geometry(QPoint(0, 0), QSize(int(slot.width() * zoom), int(slot.height() * zoom)));
    geometry.moveCenter(slot.center());
    if (geometry.left() < room.left())
        geometry.moveLeft(room.left());
    if (geometry.right() > room.right())
        geometry.moveRight(room.right());
    if (geometry.top() < room.top())
        geometry.moveTop(room.top());
    if (geometry.bottom() > room.bottom())
        geometry.moveBottom(room.bottom());
    button->setGeometry(geometry);
    // The enlarged button reaches over its neighbours and would be partly covered by those created
    // after it.
    button->raise();
}

void NavigationBar::ResetButtonScale(NavigationBarButton* button)
{
    button->SetHighlighted(false);
    button->setGeometry(ButtonSlot(button));
}

// The button must not be null. All buttons are reset first, so that only one is enlarged
// afterwards. setFocus() can deliver the focus event before it returns; the flag keeps
// OnNavigationButtonGotFocus from taking it as a new selection and coming back here.
void NavigationBar::SetSelected(NavigationBarButton* button)
{
    ResetButtonsAndZIndex();
    m_selected = button;
    ApplyButtonScale(button);
    m_isFocusingSelection = true;
    button->setFocus(Qt::OtherFocusReason);
    m_isFocusingSelection = false;
}

// Steps through the enabled buttons in table order and wraps round at both ends. It also turns
// keyboard mode on and forgets the hovered button, so the pointer has to move noticeably to take
// over again.
void NavigationBar::MoveKeyboardSelection(bool forward)
{
    m_keyboardActive = true;
    m_pointerButton = nullptr;
    ResetButtonsAndZIndex();
    QList<NavigationBarButton*> candidates;
    for (NavigationBarButton* button : m_buttons) {
        if (button->isEnabled()) {
            candidates.append(button);
        }
    }
    if (candidates.isEmpty()) {
        return;
    }
    const qsizetype n = candidates.size();
    const qsizetype i = candidates.indexOf(m_selected);
    if (forward) {
        // Without a selection i is -1, so going forward starts at button 0. With 8 candidates,
        // index 7 leads to 8 % 8 = 0.
        SetSelected(candidates[(i + 1) % n]);
    } else {
        // Without a selection, going back starts at the last button.
        SetSelected(candidates[i < 0 ? n - 1 : (i + n - 1) % n]);
    }
}

void NavigationBar::SelectionNextButton()
{
    MoveKeyboardSelection(true);
}

void NavigationBar::SelectionPreviousButton()
{
    MoveKeyboardSelection(false);
}

// Keeps a selection that is still usable, otherwise takes the first usable button. False means
// that no button could take the focus; the mode and selection are then left as they were.
bool NavigationBar::FocusSelectedOrFirstButton()
{
    NavigationBarButton* target = IsUsable(m_selected) ? m_selected : nullptr;
    if (!target) {
        for (NavigationBarButton* button : m_buttons) {
            if (IsUsable(button)) {
                target = button;
                break;
            }
        }
    }
    if (!target) {
        return false;
    }
    m_keyboardActive = true;
    m_pointerButton = nullptr;
    SetSelected(target);
    return true;
}

void NavigationBar::SelectionPressedButton()
{
    const qint64 now = m_nowMs();
    // Dropped presses don't renew the time, so a held key goes on clicking at intervals: after one
    // accepted at 0 ms, those at 50 and 100 are dropped and one at 150 counts.
    if (m_lastPressTime && now - *m_lastPressTime <= PressRepeatMs) {
        return;
    }
    if (!m_selected || !m_selected->isEnabled()) {
        return;
    }
    // Recorded before the click, so that a press arriving while the listener runs is measured
    // against this one.
    m_lastPressTime = now;
    m_selected->click();
}

void NavigationBar::AdjustButtonColor(Color foreground, std::optional<Color> background)
{
    const QColor text = QColor(foreground.R, foreground.G, foreground.B);
    QString style = QStringLiteral("color: %1;").arg(text.name());
    if (background) {
        style += QStringLiteral(" background: %1;").arg(QColor(background->R, background->G, background->B).name());
    }
    for (NavigationBarButton* button : m_buttons) {
        // The sheet replaces the previous one whole, so leaving out the background also removes
        // one set earlier.
        button->Label()->setStyleSheet(style);
    }
    // The pictures lie on the dark panel itself, not on the labels' backgrounds: they all keep the
    // panel's foreground, whatever the scheme (a black scheme text would vanish there).
    for (NavigationBarButton* button : m_buttons) {
        button->Picture()->SetForeground(QBrush(QColor::fromRgba(PanelForeground)));
    }
}

void NavigationBar::ApplyApplicationCursor(bool on)
{
    if (on) {
        CursorStateUtilities::ApplyCursor(this, true);
        CursorStateUtilities::ApplyCursor(m_panel, true);
    } else {
        unsetCursor();
        m_panel->unsetCursor();
    }
    // When the cursor is turned off, the buttons are given the hand cursor, while the bar and the
    // panel go back to the one they inherit.
    for (NavigationBarButton* button : m_buttons) {
        CursorStateUtilities::ApplyCursor(button, on, on ? std::nullopt : std::optional<QCursor>(CursorStateUtilities::HandCursor()));
    }
}

// Tests the slots and not the geometry on screen: an enlarged button lying over its neighbour's
// slot would otherwise hold on to the pointer there. Where a margin makes slots overlap, the
// earlier button wins.
NavigationBarButton* NavigationBar::GetButtonAtPanelPoint(QPointF point, double margin) const
{
    for (NavigationBarButton* button : m_buttons) {
        if (IsUsable(button) && IsPointInsideButtonSlot(button, point, margin)) {
            return button;
        }
    }
    return nullptr;
}

bool NavigationBar::IsPointInsideButtonSlot(const NavigationBarButton* button, QPointF point, double margin) const
{
    const QRect slot = ButtonSlot(button);
    if (slot.isNull()) {
        return false;
    }
    return slot.x() - margin <= point.x() && point.x() <= slot.x() + slot.width() + margin
        && slot.y() - margin <= point.y() && point.y() <= slot.y() + slot.height() + margin;
}

// The button must not be null. The pointer takes over here, so keyboard mode and its anchor go. If
// the button is already the hovered one, its size is kept and it is only brought to the front,
// which spares a reset on every move.
void NavigationBar::SetPointerButton(NavigationBarButton* button)
{
    m_keyboardActive = false;
    m_keyboardPointerAnchor.reset();
    if (button != m_pointerButton) {
        m_pointerButton = button;
        ResetButtonsAndZIndex();
        ApplyButtonScale(button);
    } else {
        ResetButtonsExcept(button);
        button->raise();
    }
}

void NavigationBar::ClearPointerButton()
{
    if (m_pointerButton) {
        m_pointerButton = nullptr;
        // A selected button keeps its enlarged look when the pointer goes away.
        if (!m_selected) {
            ResetButtonsAndZIndex();
        }
    }
}

// Keeps a resting or barely moving pointer from taking the highlight from the keyboard. The first
// position seen in keyboard mode becomes the anchor. From an anchor at (100, 50), a move to (103,
// 52) is ignored, while (104, 50) reaches the tolerance of 4 and ends keyboard mode.
bool NavigationBar::ShouldSuppressPointerHover(QPointF position)
{
    if (!m_keyboardActive) {
        return false;
    }
    if (!m_keyboardPointerAnchor) {
        m_keyboardPointerAnchor = position;
        return true;
    }
    if (std::abs(position.x() - m_keyboardPointerAnchor->x()) < AnchorTolerance
        && std::abs(position.y() - m_keyboardPointerAnchor->y()) < AnchorTolerance) {
        return true;
    }
    m_keyboardActive = false;
    m_keyboardPointerAnchor.reset();
    return false;
}

void NavigationBar::RecordPointer(QPointF position)
{
    m_lastPointerPosition = position;
    m_hasPointerPosition = true;
    QueuePointerHoverApply();
}

// Several moves within one turn of the event loop lead to a single update, which uses the latest
// position. With this object as the timer's context, a pending update is dropped when the bar is
// destroyed.
void NavigationBar::QueuePointerHoverApply()
{
    if (m_isPointerHoverQueued) {
        return;
    }
    m_isPointerHoverQueued = true;
    QTimer::singleShot(0, this, [this] { ApplyQueuedPointerHover(); });
}

// A direct hit comes first, so a neighbour wins even within the keep margin of the current button.
// That margin bridges the gaps between slots, where the highlight would otherwise flicker off.
void NavigationBar::ApplyQueuedPointerHover()
{
    m_isPointerHoverQueued = false;
    if (m_hasPointerPosition) {
        if (NavigationBarButton* hit = GetButtonAtPanelPoint(m_lastPointerPosition, 0)) {
            // Unless the selection is dropped, ClearPointerButton would later leave the highlight
            // standing.
            m_selected = nullptr;
            SetPointerButton(hit);
            return;
        }
        if (m_pointerButton && IsPointInsideButtonSlot(m_pointerButton, m_lastPointerPosition, SlotKeepMargin)) {
            SetPointerButton(m_pointerButton);
            return;
        }
    }
    ClearPointerButton();
}

void NavigationBar::OnNavigationButtonPointerEntered(NavigationBarButton* button, QPointF position)
{
    if (!button->isEnabled()) {
        return;
    }
    // A button may come to lie under a resting pointer, so entering one in keyboard mode only sets
    // the anchor. Later moves are measured from it.
    if (m_keyboardActive) {
        if (!m_keyboardPointerAnchor) {
            m_keyboardPointerAnchor = position;
        }
        return;
    }
    m_selected = nullptr;
    RecordPointer(position);
}

void NavigationBar::OnNavigationButtonPointerExited(NavigationBarButton* button, QPointF position)
{
    if (button == m_pointerButton) {
        RecordPointer(position);
    }
}

void NavigationBar::OnNavigationPanelPointerMoved(QPointF position)
{
    if (!ShouldSuppressPointerHover(position)) {
        RecordPointer(position);
    }
}

void NavigationBar::OnNavigationPanelPointerExited()
{
    // Without a position, the queued update goes straight to ClearPointerButton.
    m_hasPointerPosition = false;
    QueuePointerHoverApply();
}

// Takes a focus change made with Tab as a selection. The anchor is cleared so that the next
// pointer position sets a new one.
void NavigationBar::OnNavigationButtonGotFocus(NavigationBarButton* button)
{
    if (m_isFocusingSelection || !IsUsable(button)) {
        return;
    }
    m_keyboardActive = true;
    m_keyboardPointerAnchor.reset();
    m_pointerButton = nullptr;
    SetSelected(button);
}

bool NavigationBar::eventFilter(QObject* watched, QEvent* event)
{
    // Button events carry positions in the button's own coordinates, while slots and anchor are in
    // the panel's.
    const auto panelPoint = [this](QObject* source, QPointF local) {
        auto* widget = qobject_cast<QWidget*>(source);
        return widget && widget != m_panel ? QPointF(widget->mapTo(m_panel, local.toPoint())) : local;
    };
    auto* button = qobject_cast<NavigationBarButton*>(watched);
    if (button && m_buttons.contains(button)) {
        switch (event->type()) {
        case QEvent::Enter:
            OnNavigationButtonPointerEntered(button, panelPoint(button, static_cast<QEnterEvent*>(event)->position()));
            break;
        case QEvent::Leave:
            // A leave event carries no position, so the cursor is asked for it.
            OnNavigationButtonPointerExited(button, m_panel->mapFromGlobal(QCursor::pos()));
            break;
        case QEvent::MouseMove:
            OnNavigationPanelPointerMoved(panelPoint(button, static_cast<QMouseEvent*>(event)->position()));
            break;
        case QEvent::FocusIn: {
            // Focus moved on by the toolkit (a hidden button handing it on) is no selection.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                OnNavigationButtonGotFocus(button);
            }
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Both the press and the release are swallowed, since a button would click by itself
            // on Space. In keyboard mode the click is left to SelectionPressedButton, whose repeat
            // limit would otherwise be bypassed. These keys are the only events held back; all
            // others still reach their widget.
            if (m_keyboardActive && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (watched == m_panel) {
        if (event->type() == QEvent::MouseMove) {
            OnNavigationPanelPointerMoved(static_cast<QMouseEvent*>(event)->position());
        } else if (event->type() == QEvent::Leave) {
            OnNavigationPanelPointerExited();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qzo
