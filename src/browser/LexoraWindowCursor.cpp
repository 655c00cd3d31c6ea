/*
 * Decides where the drawn pointer stands, which look it has and when the system pointer is hidden.
 * Mouse events seen by an application-wide hook, timer polls and reports from the page feed the
 * same last position and page flags, and UpdateAppCursorIndicator turns these into the icon. An
 * unknown position is stored as NaN, which hides the icon. While the pointer is over another
 * window of the application the drawn pointer is suspended, and polling notices when it can
 * return. InitializePointerTracking must run before polling can start, and StopPointerTracking
 * gives the system pointer back on close.
 */
#include "browser/LexoraWindow.h"

#include "browser/chrome/ApplicationCursorIndicator.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/WidgetEventHook.h"
#include "core/AppConfig.h"
#include "core/EventReceiver.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/listeners/ISettingsPanel.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

// The pointer the window draws itself while UseApplicationCursor is on: the system pointer is
// hidden, and a large icon follows the pointer in one of three kinds (standard, text, link). The
// page reports what lies under the pointer; the window follows the pointer by its events and by
// polling, because the page's view takes the pointer events inside the page. Presses on the page
// also end control mode, and keys the window gets shortly after handing the focus back to the
// page give the page the focus.

namespace qzo {

namespace {

// Polling slows down as the pointer rests: 16 ms up to 200 ms after the last activity, then 50 ms
// over the page, and 100 ms otherwise.
constexpr int FastPollingMs = 16;
constexpr int IdlePagePollingMs = 50;
constexpr int SlowPollingMs = 100;
constexpr qint64 FastPollingWindowMs = 200;
constexpr qint64 CursorStateReapplyGapMs = 250;
// A page report counts as current for this long wherever the pointer is; after that the pointer
// must be within PageReportNearPx of the reported place on both axes.
constexpr qint64 PageReportFreshMs = 250;
constexpr double PageReportNearPx = 3.0;
constexpr qint64 BrowseFocusRestoreWindowMs = 900;

// False for the NaN point that stands for an unknown position, so callers test this before
// comparing or drawing.
bool IsFinitePoint(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

QPointF NoPoint()
{
    return QPointF(qQNaN(), qQNaN());
}

} // namespace

void LexoraWindow::InitializePointerTracking()
{
    m_appCursorCanvas = new QWidget(this);
    m_appCursorCanvas->setObjectName(QStringLiteral("AppCursorOverlayCanvas"));
    // The canvas lies on top of the whole window; without this it would take the presses and moves
    // meant for the widgets below.
    m_appCursorCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_appCursorCanvas->setFocusPolicy(Qt::NoFocus);
    m_appCursorCanvas->setGeometry(rect());
    m_appCursorIndicator = new ApplicationCursorIndicator(m_appCursorCanvas);
    m_appCursorCanvas->raise();

    // Control mode covers the page with the input overlay: a press on it is a press on the page.
    m_inputOverlay->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    // The timer is only prepared here; StartAppCursorPolling starts it once the drawn pointer is
    // wanted.
    m_cursorPollingTimer = new QTimer(this);
    m_cursorPollingTimer->setTimerType(Qt::PreciseTimer);
    m_cursorPollingTimer->setInterval(FastPollingMs);
    connect(m_cursorPollingTimer, &QTimer::timeout, this, [this] { OnAppCursorPollingTick(); });
    connect(m_webView, &WebViewControl::CursorStateChanged, this,
            [this](const WebCursorStateChangedEventArgs& args) { OnWebViewCursorStateChanged(args); });

    // The pointer over any part of the window, the page's view included, before that part sees it.
    auto* hook = new WidgetEventHook(this, [this](QObject* watched, QEvent* event) {
        return OnWindowPointerEvent(watched, event);
    });
    // Watching the application delivers events of all its objects, other windows included, so
    // OnWindowPointerEvent has to sort out those that belong to this window.
    hook->Watch(qApp);
    m_pointerEvents = hook;
}

void LexoraWindow::StopPointerTracking()
{
    if (m_edgeScrollTimer)
        m_edgeScrollTimer->stop();
    if (m_cursorPollingTimer)
        m_cursorPollingTimer->stop();
    // The override cursor belongs to the whole application, so leaving it set would keep the
    // pointer blank over windows that remain open.
    SetSystemPointerHidden(false);
}

// Only observes: it returns false on every path, so the watched widgets still get their events.
bool LexoraWindow::OnWindowPointerEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this) {
        if (type == QEvent::Resize && m_appCursorCanvas) {
            m_appCursorCanvas->setGeometry(rect());
            m_appCursorCanvas->raise();
        } else if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) {
            OnWindowActivationChanged();
        } else if (type == QEvent::Leave) {
            HideHoverMenuIfPointerLeft(std::nullopt);
            // Forgetting the position comes before the icon is hidden, so a later update from the
            // stored position cannot bring the icon back at the place the pointer left.
            ForgetPointerPositions();
            UpdateCursorPollingInterval(false);
            HideAppCursorIndicator();
        } else if (type == QEvent::Close) {
            StopPointerTracking();
            return false;
        }
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    QWidget* widget = EventReceiver::AsWidget(watched);
    if (!widget || widget->window() != this)
        return false;

    auto* mouse = static_cast<QMouseEvent*>(event);
    // A press or move the first receiver leaves alone travels on to its parents: only the
    // first receiver says where the pointer is.
    const std::pair<quint64, QPointF> delivery{mouse->timestamp(), mouse->globalPosition()};
    // A repeat is recognised by the same timestamp, screen position and event type. Without this
    // check, a press passed up to a parent would run the page-press handling twice.
    if (m_lastPointerDelivery && *m_lastPointerDelivery == delivery && m_lastPointerDeliveryType == type)
        return false;
    m_lastPointerDelivery = delivery;
    m_lastPointerDeliveryType = type;
    // Widget coordinates become window coordinates, which the hit tests and the indicator use.
    const QPointF point = widget->mapTo(this, mouse->position());
    if (type == QEvent::MouseMove) {
        // Moves the toolkit makes up itself when widgets appear under a resting pointer do not count.
        if (mouse->spontaneous())
            HideHoverMenuIfPointerLeft(mouse->globalPosition());
        m_lastPointerPosition = point;
        // The sending widget is asked first and the geometry second, so a move counts as over the
        // page if either says so.
        m_pointerOverPageContent = m_webView->IsWebContentPointerSource(widget) || IsPointOverWebContent(point);
        m_lastPointerActivity = m_clock->UtcNow();
        if (m_config->UseApplicationCursor) {
            // The activity time was set just above, so in an active window this picks the fast
            // rate.
            UpdateCursorPollingInterval(true);
            UpdateAppCursorIndicator(point);
        }
        return false;
    }
    ReinforceApplicationCursorVisibility();
    // Bars and panels can lie over the page, where the geometry test alone would call a press on
    // them a press on the page; they are ruled out first.
    if (type == QEvent::MouseButtonPress && !m_settingsVisible && !IsApplicationOverlayPointerSource(widget)
        && (widget == m_inputOverlay || m_webView->IsWebContentPointerSource(widget) || IsPointOverWebContent(point)))
        OnPagePointerPressed();
    return false;
}

void LexoraWindow::OnPagePointerPressed()
{
    // In control mode the press only switches the page back to accessible; the menu and focus
    // steps below are left for a later press.
    if (m_controlMode) {
        SwitchWebViewAccessible();
        return;
    }
    // A press on the page is done with the menu, however it came up.
    if (IsNavigationWindowVisible())
        HideNavigationWindow(false);
    if (!m_isInteractiveStartupComplete)
        return;
    // Before the host-transition deadline, restoring goes through the transition's own path
    // instead of straight to the view.
    if (IsBeforeHostTransitionDeadline())
        RestoreWebViewInteractionAfterHostTransition(true);
    else
        m_webView->RestoreNativeWebViewInteraction(true);
}

void LexoraWindow::OnWindowActivationChanged()
{
    // An inactive window is polled slowly and its edge scrolling stops; the indicator is not
    // touched here.
    if (!isActiveWindow()) {
        UpdateEdgeScrollTimerState();
        UpdateCursorPollingInterval(false);
        return;
    }
    if (IsDialogFocusHandoffActive() || m_isMinimized)
        return;
    // Reading the pointer first stamps new activity and a fresh position, which the polling rate
    // and the layout refresh below then work from.
    SyncCurrentPointerPosition();
    UpdateEdgeScrollTimerState();
    UpdateCursorPollingInterval(true);
    RefreshWindowLayoutViewport();
    if (IsBeforeHostTransitionDeadline())
        RestoreWebViewInteractionAfterHostTransition(false);
    else
        EnsureCursorStateApplied(true);
}

void LexoraWindow::MarkWebViewBrowseFocusRestorePending()
{
    // Each call moves the deadline forward to 900 ms from now, which leaves room for the address
    // bar's delayed focus passes at about 90 and 310 ms.
    m_browseFocusRestoreDeadline = m_clock->UtcNow().addMSecs(BrowseFocusRestoreWindowMs);
}

// ---- Polling -------------------------------------------------------------------------------

int LexoraWindow::CursorPollingInterval() const
{
    // Zero means that polling is stopped, not that it runs without pause.
    return m_cursorPollingTimer && m_cursorPollingTimer->isActive() ? m_cursorPollingTimer->interval() : 0;
}

void LexoraWindow::UpdateCursorPollingInterval(bool active)
{
    if (!m_cursorPollingTimer)
        return;
    const bool activeWindow = active && isActiveWindow();
    int interval = SlowPollingMs;
    // In an active window, activity 150 ms ago gives 16 ms. Activity 500 ms ago gives 50 ms if the
    // drawn pointer is on and over the page, else 100 ms. An inactive window gets 100 ms whatever
    // the activity.
    if (activeWindow && m_lastPointerActivity.isValid()
        && m_lastPointerActivity.msecsTo(m_clock->UtcNow()) <= FastPollingWindowMs)
        interval = FastPollingMs;
    else if (activeWindow && m_config->UseApplicationCursor && m_pointerOverPageContent)
        interval = IdlePagePollingMs;
    // Setting the interval of a running QTimer restarts its countdown, and this method runs on
    // ticks and moves alike, so an unchanged interval is left alone.
    if (m_cursorPollingTimer->interval() != interval)
        m_cursorPollingTimer->setInterval(interval);
}

void LexoraWindow::StartAppCursorPolling()
{
    if (!m_cursorPollingTimer)
        return;
    if (!m_cursorPollingTimer->isActive())
        m_cursorPollingTimer->start();
    UpdateCursorPollingInterval(true);
}

void LexoraWindow::OnAppCursorPollingTick()
{
    if (!m_config->UseApplicationCursor) {
        HideAppCursorIndicator();
        return;
    }
    // A tick does not count as activity by itself; otherwise polling would hold itself at the fast
    // rate over a resting pointer.
    const std::optional<QPointF> pointer = TryGetCurrentPointerPosition(false);
    if (!pointer) {
        UpdateCursorPollingInterval(false);
        ForgetPointerPositions();
        HideAppCursorIndicator();
        return;
    }
    TakePolledPointerPosition(*pointer);
}

void LexoraWindow::SyncCurrentPointerPosition()
{
    const std::optional<QPointF> pointer = TryGetCurrentPointerPosition(false);
    if (!pointer)
        return;
    // Stamped before the position is taken, because TakePolledPointerPosition chooses the polling
    // rate from it.
    m_lastPointerActivity = m_clock->UtcNow();
    TakePolledPointerPosition(*pointer);
}

void LexoraWindow::TakePolledPointerPosition(QPointF pointer)
{
    m_lastPointerPosition = pointer;
    // A polled position has no sending widget, so only the geometry decides whether it is over the
    // page.
    m_pointerOverPageContent = IsPointOverWebContent(pointer);
    UpdateCursorPollingInterval(true);
    if (!m_pointerOverPageContent) {
        // The page's last report is about a place the pointer has left.
        m_pageCursorInside = false;
        m_pageCursorLink = false;
        m_pageCursorPosition = NoPoint();
    }
    UpdateAppCursorIndicator(pointer);
}

void LexoraWindow::ForgetPointerPositions()
{
    m_lastPointerPosition = NoPoint();
    m_pointerOverPageContent = false;
    m_pageCursorInside = false;
    m_pageCursorText = false;
    m_pageCursorLink = false;
    m_pageCursorPosition = NoPoint();
}

// Gives the pointer in window coordinates, or nothing when it is over a popup that suspends the
// drawn pointer. With allowOutside, as edge scrolling asks, a place beyond the window's borders is
// returned too.
std::optional<QPointF> LexoraWindow::TryGetCurrentPointerPosition(bool allowOutside)
{
    const QPoint screen = QCursor::pos();
    // Asked before allowOutside is looked at, so edge scrolling also pauses while the pointer is
    // over such a popup.
    if (UpdateApplicationCursorOwnedPopupSuspension(screen))
        return std::nullopt;
    if (!allowOutside && !QApplication::topLevelAt(screen)) {
        // Over another program, or over no window at all.
        ClearApplicationCursorOwnedPopupSuspension();
        return std::nullopt;
    }
    const QPointF point = mapFromGlobal(QPointF(screen));
    // Both far edges count as inside: in a window 800 wide, x = 800 is still accepted.
    if (!allowOutside && !(point.x() >= 0 && point.y() >= 0 && point.x() <= width() && point.y() <= height()))
        return std::nullopt;
    return point;
}

// ---- Popups --------------------------------------------------------------------------------

bool LexoraWindow::UpdateApplicationCursorOwnedPopupSuspension(QPoint screenPoint)
{
    // Over a popup or dialog of the browser the system pointer shows.
    const QWidget* top = QApplication::topLevelAt(screenPoint);
    const bool suspended = m_config->UseApplicationCursor && top && top != this;
    // Polls arrive many times a second; the cursor state is changed only when the pointer enters
    // or leaves a popup.
    if (suspended == m_cursorPopupSuspended)
        return suspended;
    m_cursorPopupSuspended = suspended;
    if (suspended) {
        ApplyWindowCursorState(false);
        HideAppCursorIndicator();
    } else if (m_config->UseApplicationCursor) {
        ApplyWindowCursorState(true);
        // Polling is started again if something stopped it during the suspension.
        StartAppCursorPolling();
    }
    return suspended;
}

void LexoraWindow::ClearApplicationCursorOwnedPopupSuspension()
{
    if (!m_cursorPopupSuspended)
        return;
    // The flag is dropped even when the drawn pointer has been turned off meanwhile; the cursor
    // state is reapplied only if it is still on.
    m_cursorPopupSuspended = false;
    if (m_config->UseApplicationCursor) {
        ApplyWindowCursorState(true);
        StartAppCursorPolling();
    }
}

// ---- Hit tests -----------------------------------------------------------------------------

bool LexoraWindow::IsPointOverControl(QPointF point, const QWidget* control) const
{
    if (!control || !control->isVisible() || !IsFinitePoint(point))
        return false;
    // The control may sit several parents deep, so its corner is mapped to the window before the
    // comparison.
    return QRectF(control->mapTo(this, QPointF(0, 0)), QSizeF(control->size())).contains(point);
}

bool LexoraWindow::IsPointOverWebContent(QPointF point) const
{
    return IsPointOverControl(point, m_webView);
}

bool LexoraWindow::IsWebCursorStateCurrent(QPointF point) const
{
    if (m_pageCursorReportTime.isValid() && m_pageCursorReportTime.msecsTo(m_clock->UtcNow()) <= PageReportFreshMs)
        return true;
    // An older report still holds for a resting pointer. With a report at (100, 50), a pointer at
    // (102, 52) is near enough, while one at (104, 50) is not.
    return m_pointerOverPageContent && m_pageCursorInside && IsFinitePoint(m_pageCursorPosition) && IsFinitePoint(point)
        && std::abs(point.x() - m_pageCursorPosition.x()) <= PageReportNearPx
        && std::abs(point.y() - m_pageCursorPosition.y()) <= PageReportNearPx;
}

bool LexoraWindow::IsApplicationOverlayPointerSource(const QObject* source) const
{
    // These must match the widgets' object names. If one is renamed, presses on that widget over
    // the page can be taken for presses on the page.
    static const QStringList overlays{QStringLiteral("LocalNavigationBar"), QStringLiteral("MainMediaControlBar"),
                                      QStringLiteral("LocalSettingsControl"), QStringLiteral("WebPanel"),
                                      QStringLiteral("MinimizeButton")};
    // The press may land on a button inside a bar, so the parents are searched up to the window
    // itself.
    for (const QObject* part = source; part && part != this; part = part->parent()) {
        if (overlays.contains(part->objectName()))
            return true;
    }
    return false;
}

// ---- The indicator -------------------------------------------------------------------------

void LexoraWindow::OnWebViewCursorStateChanged(const WebCursorStateChangedEventArgs& args)
{
    // The report is stored even while the drawn pointer is off, so the state is at hand when it is
    // turned on.
    m_pageCursorInside = args.IsInside;
    m_pageCursorText = args.IsText;
    m_pageCursorLink = args.IsLink;
    const QDateTime now = m_clock->UtcNow();
    m_pageCursorReportTime = now;
    m_lastPointerActivity = now;
    const QPointF reported(args.X, args.Y);
    // The report is in the view's coordinates; mapping it to the window makes it comparable with
    // m_lastPointerPosition.
    m_pageCursorPosition = IsFinitePoint(reported) ? m_webView->mapTo(this, reported) : NoPoint();
    if (!m_config->UseApplicationCursor)
        return;
    UpdateCursorPollingInterval(true);
    // The icon is redrawn at the last known pointer position, not at the reported one; the report
    // only changes which look applies.
    if (m_pointerOverPageContent)
        UpdateAppCursorIndicator(m_lastPointerPosition);
}

void LexoraWindow::UpdateAppCursorIndicator(QPointF point)
{
    // Each of these cases hides the icon instead of leaving it at an old place.
    if (!m_appCursorIndicator || m_cursorPopupSuspended || !m_config->UseApplicationCursor || !IsFinitePoint(point)) {
        HideAppCursorIndicator();
        return;
    }
    const bool current = IsWebCursorStateCurrent(point);
    const bool link = m_pointerOverPageContent && current && m_pageCursorInside && m_pageCursorLink;
    // A link wins over text, so linked text shows the link look. The address box counts as text by
    // its geometry alone, since the page does not report on it.
    const bool text = !link
        && (IsPointOverControl(point, m_urlBox) || (m_pointerOverPageContent && current && m_pageCursorInside && m_pageCursorText));
    // The look carries a scale and PlaceFor reads the indicator's size, so the look is applied
    // before the place is worked out.
    ApplyAppCursorAppearance(text, link);

    const QPointF place = ApplicationCursorIndicator::PlaceFor(point, QSizeF(m_appCursorIndicator->size()), text, QSizeF(size()));
    // Moves under 0.1 pixel with the same kind are skipped, which spares a move and a raise on
    // each poll of a resting pointer.
    if (!m_appCursorIndicator->isHidden() && text == m_indicatorText && link == m_indicatorLink
        && IsFinitePoint(m_indicatorPosition) && std::abs(place.x() - m_indicatorPosition.x()) < 0.1
        && std::abs(place.y() - m_indicatorPosition.y()) < 0.1)
        return;
    m_indicatorText = text;
    m_indicatorLink = link;
    // The unrounded place is kept, so the comparison above is not disturbed by the rounding in the
    // move below.
    m_indicatorPosition = place;
    m_appCursorIndicator->move(int(std::lround(place.x())), int(std::lround(place.y())));
    m_appCursorIndicator->show();
    m_appCursorCanvas->raise();
    // The system pointer goes only once the icon is shown, so the reader is not left without a
    // pointer in between.
    SetSystemPointerHidden(true);
}

// Touches only the icon, not the system pointer; callers that want that back also call
// ApplyWindowCursorState(false). Resetting the position to NaN makes the next update place the
// icon again.
void LexoraWindow::HideAppCursorIndicator()
{
    if (m_appCursorIndicator)
        m_appCursorIndicator->hide();
    m_indicatorPosition = NoPoint();
    m_indicatorText = false;
    m_indicatorLink = false;
}

void LexoraWindow::ApplyAppCursorAppearance(bool text, bool link)
{
    const AppConfig& c = *m_config;
    AppCursorKind kind = AppCursorKind::Standard;
    AppCursorLook look{c.StandardCursorIcon, c.StandardCursorAccentColor.ToQColor(), c.StandardCursorScale,
                       c.StandardCursorFrameEnabled};
    if (link) {
        kind = AppCursorKind::Link;
        look = {c.LinkCursorIcon, c.LinkCursorAccentColor.ToQColor(), c.LinkCursorScale, c.LinkCursorFrameEnabled};
    } else if (text) {
        kind = AppCursorKind::Text;
        look = {c.CursorIndicatorIcon, c.CursorIndicatorAccentColor.ToQColor(), c.CursorIndicatorScale,
                c.CursorIndicatorFrameEnabled};
    }
    // The configured icon is normalized once here, after the choice, so it applies to all three
    // kinds.
    look.Icon = CursorIconCatalog::Shared().NormalizeIcon(look.Icon);
    m_appCursorIndicator->ApplyLook(kind, look);
}

void LexoraWindow::HandCursorLooksToHost()
{
    const AppConfig& c = *m_config;
    // Four values for each look, in the order text, standard, link. The groups have the same
    // shape, so a swapped pair could pass unnoticed.
    m_webView->UpdateCursorAppearance(c.CursorIndicatorIcon, c.CursorIndicatorAccentColor.ToQColor(), c.CursorIndicatorScale,
                                      c.CursorIndicatorFrameEnabled, c.StandardCursorIcon, c.StandardCursorAccentColor.ToQColor(),
                                      c.StandardCursorScale, c.StandardCursorFrameEnabled, c.LinkCursorIcon,
                                      c.LinkCursorAccentColor.ToQColor(), c.LinkCursorScale, c.LinkCursorFrameEnabled);
}

// ---- Cursor state --------------------------------------------------------------------------

void LexoraWindow::SetSystemPointerHidden(bool hidden)
{
    // One override cursor for the whole window, pushed and taken back exactly once.
    if (hidden == m_systemPointerHidden)
        return;
    m_systemPointerHidden = hidden;
    // Qt keeps override cursors on a stack: a second push would need a second restore, and the
    // pointer would stay blank after the first one.
    if (hidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void LexoraWindow::ApplyWindowCursorState(bool on)
{
    SetSystemPointerHidden(on);
    // The view is told only of a change, while the navigation bar and the settings panel are told
    // each time.
    if (m_webView->UseApplicationCursor() != on)
        m_webView->SetUseApplicationCursor(on);
    m_navigationBar->ApplyApplicationCursor(on);
    if (m_settingsPanel)
        m_settingsPanel->ApplyApplicationCursor(on);
}

void LexoraWindow::ApplyApplicationCursorState()
{
    if (!m_config->UseApplicationCursor) {
        ApplySystemCursorState();
        return;
    }
    // Polling runs even while a popup suspends the drawn pointer, because a tick is what notices
    // the pointer leaving the popup.
    StartAppCursorPolling();
    if (m_cursorPopupSuspended) {
        ApplyWindowCursorState(false);
        HideAppCursorIndicator();
        return;
    }
    ApplyWindowCursorState(true);
}

void LexoraWindow::ApplySystemCursorState()
{
    // With the timer stopped, no tick remains to touch the indicator once the system pointer is
    // back.
    if (m_cursorPollingTimer)
        m_cursorPollingTimer->stop();
    ApplyWindowCursorState(false);
    HideAppCursorIndicator();
}

void LexoraWindow::EnsureCursorStateApplied(bool force)
{
    // Turning the drawn pointer off is not held back by the gap below; it takes effect on any
    // call.
    if (!m_config->UseApplicationCursor) {
        ApplySystemCursorState();
        return;
    }
    const QDateTime now = m_clock->UtcNow();
    // After an application at 0 ms, an unforced call at 100 ms returns here, and one at 250 ms
    // goes through. A forced call goes through at either time and restarts the gap.
    if (!force && m_cursorStateAppliedAt.isValid() && m_cursorStateAppliedAt.msecsTo(now) < CursorStateReapplyGapMs)
        return;
    m_cursorStateAppliedAt = now;
    ApplyApplicationCursorState();
}

void LexoraWindow::QueueCursorStateReapply()
{
    // The step runs at once and twice more from the queue. It has to force the state, since the
    // repeats would otherwise fall within the 250 ms gap and do nothing.
    const auto step = [this] {
        EnsureCursorStateApplied(true);
        UpdateAppCursorIndicator(m_lastPointerPosition);
    };
    step();
    Post(step, UiPriority::Input);
    Post(step, UiPriority::Render);
}

void LexoraWindow::ReinforceApplicationCursorVisibility()
{
    // Over a popup that suspends the drawn pointer the system pointer has to stay visible, so a
    // press there must not hide it.
    if (m_config->UseApplicationCursor && !m_cursorPopupSuspended)
        SetSystemPointerHidden(true);
}

} // namespace qzo
