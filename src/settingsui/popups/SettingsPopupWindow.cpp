/*
 * Builds a modal dialog in layers: a scroll area holds a transform host, the host holds the
 * content widget, and a cursor indicator lies over them. Whether the application cursor is used is
 * read from the settings once, at construction, and decides if the indicator is fed. An event
 * filter on the whole application turns mouse moves into a window position in m_pointer, and a
 * timer repeats the last position between moves. Derived windows start and stop that timer and
 * call the appearance and cursor steps themselves, as the constructor does not.
 */
#include "settingsui/popups/SettingsPopupWindow.h"

#include "core/AppConfig.h"
#include "core/EventReceiver.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/visuals/SettingsVisualUtilities.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/popups/LayoutTransformHost.h"
#include "settingsui/popups/PopupCursorIndicator.h"
#include "settingsui/popups/PopupWindowInteractionBehavior.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>

namespace qzo {

// Without settings the palette comes from a default AppConfig and the application cursor stays
// off.
SettingsPopupWindow::SettingsPopupWindow(AppConfig* settings, CursorLook cursor, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_useApplicationCursor(settings && settings->UseApplicationCursor)
    , m_palette(SettingsVisualUtilities::CreatePalette(settings ? *settings : AppConfig()))
    , m_cursor(std::move(cursor))
{
    // Limits the scale before ConfigureCursorIndicator hands it on unchecked: 5.0 becomes 3.0 and
    // 0.1 becomes 0.5.
    m_cursor.Scale = std::clamp(m_cursor.Scale, 0.5, 3.0);
    m_cursor.Icon = CursorIconCatalog::Shared().NormalizeIcon(m_cursor.Icon);
    setWindowTitle(QStringLiteral("Qzo Lexora"));
    resize(760, 620);
    setMinimumSize(480, 320);
    setModal(true);
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setFamilies(SettingsVisualUtilities::DefaultFontFamilies());
    setFont(font);
    SettingCardLook::ApplyDefaultBrushes(this);

    auto* root = new QGridLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_scrollViewer = new QScrollArea(this);
    m_scrollViewer->setObjectName(QStringLiteral("RootScrollViewer"));
    m_scrollViewer->setFrameShape(QFrame::NoFrame);
    m_scrollViewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollViewer->setFocusPolicy(Qt::NoFocus);
    // The scroll area must not stretch the host to its viewport, as the host is given its base
    // size in resizeEvent.
    m_scrollViewer->setWidgetResizable(false);
    m_transformHost = new LayoutTransformHost();
    m_contentRoot = new QWidget();
    m_contentRoot->setObjectName(QStringLiteral("PopupContent"));
    m_transformHost->SetContent(m_contentRoot);
    m_scrollViewer->setWidget(m_transformHost);
    root->addWidget(m_scrollViewer, 0, 0);

    // Created after the scroll area, so it stacks above it among the window's children.
    m_indicator = new PopupCursorIndicator(this);
    m_behavior = new PopupWindowInteractionBehavior(this, m_scrollViewer, m_transformHost);
    m_behavior->Attach();
    m_cursorRefreshTimer.setInterval(PopupWindowInteractionBehavior::TickMilliseconds);
    connect(&m_cursorRefreshTimer, &QTimer::timeout, this, &SettingsPopupWindow::OnCursorRefreshTimerTick);
    qApp->installEventFilter(this);
}

void SettingsPopupWindow::AlignWithOwnerWindow(QWidget* owner)
{
    if (!owner)
        return;
    QWidget* window = owner->window();
    move(window->pos());
    const QSize size = window->size().isValid() && window->width() > 0 ? window->size() : window->sizeHint();
    resize(size);
    if (window->isFullScreen()) {
        // Changing a window flag hides a window that is already visible, so aligning belongs
        // before showing. The other branch clears the flag again, which lets one window be aligned
        // repeatedly.
        setWindowFlag(Qt::FramelessWindowHint, true);
        setWindowState(Qt::WindowFullScreen);
    } else {
        setWindowFlag(Qt::FramelessWindowHint, false);
        setWindowState(window->isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState);
    }
}

bool SettingsPopupWindow::ContainsWidget(const QWidget* widget) const
{
    return widget && (widget == this || isAncestorOf(widget) || m_transformHost->ContainsWidget(widget));
}

void SettingsPopupWindow::ApplySettingsAppearanceFrame()
{
    if (m_settings) {
        SettingsVisualUtilities::ApplyResources(this, *m_settings);
        SettingsVisualUtilities::ApplyTypography(this, *m_settings);
    }
    // Read after the two calls above, so what they put into the palette is kept and just the
    // Window role is replaced.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_palette.Surface.ToQColor());
    setPalette(palette);
}

void SettingsPopupWindow::ApplyContainerCursorState()
{
    for (QWidget* container : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_scrollViewer),
                               static_cast<QWidget*>(m_transformHost), m_contentRoot, static_cast<QWidget*>(m_indicator)})
        CursorStateUtilities::ApplyCursor(container, m_useApplicationCursor);
}

void SettingsPopupWindow::ConfigureCursorIndicator()
{
    m_indicator->Configure(m_cursor.Icon, m_cursor.Accent, m_cursor.Scale, m_cursor.FrameEnabled);
}

void SettingsPopupWindow::UpdateCursorIndicator(QPointF position)
{
    const QSizeF window(width() > 0 ? width() : 760, height() > 0 ? height() : 620);
    m_indicator->UpdatePosition(position, window);
}

void SettingsPopupWindow::OnCursorRefreshTimerTick()
{
    if (!m_useApplicationCursor) {
        m_indicator->hide();
        return;
    }
    // NaN marks that no pointer position is known, before the first move or after a leave, and the
    // indicator is then left as it is.
    if (!std::isnan(m_pointer.x()) && !std::isnan(m_pointer.y()))
        UpdateCursorIndicator(m_pointer);
}

void SettingsPopupWindow::StartCursorRefresh()
{
    if (m_useApplicationCursor)
        m_cursorRefreshTimer.start();
}

void SettingsPopupWindow::StopCursorRefresh()
{
    m_cursorRefreshTimer.stop();
}

bool SettingsPopupWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: the cheap test goes first.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Leave)
        return QDialog::eventFilter(watched, event);
    QWidget* widget = EventReceiver::AsWidget(watched);
    // Pointer events count where the window system delivers them; the copies that the magnifier
    // hands on to the content carry no extra information.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QDialog::eventFilter(watched, event);
    if (type == QEvent::MouseMove) {
        if (m_useApplicationCursor) {
            // The receiver may be a child with its own local coordinates, so the global position
            // is mapped: with the window's corner at (100, 50), a move at (140, 90) gives (40,
            // 40).
            m_pointer = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
            UpdateCursorIndicator(m_pointer);
        } else {
            m_indicator->hide();
        }
    } else if (widget == this) {
        m_pointer = QPointF(qQNaN(), qQNaN());
        m_indicator->hide();
    }
    return QDialog::eventFilter(watched, event);
}

bool SettingsPopupWindow::IsWindowKeyPress(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    const QWidget* widget = EventReceiver::AsWidget(watched);
    // A key press that a widget ignores travels on to its parents and passes the application
    // filter again for each. Accepting it just at the focused widget keeps one press from being
    // handled several times.
    QWidget* focused = QApplication::focusWidget();
    const bool first = focused ? widget == focused : widget == this;
    return widget && first && ContainsWidget(widget);
}

void SettingsPopupWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_transformHost->SetBaseSize(size());
}

} // namespace qzo
