#include "browser/LexoraWindow.h"

#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/WidgetEventHook.h"
#include "core/AppConfig.h"
#include "core/languages/LanguageUtilities.h"
#include "webview/WebViewFocusKeeper.h"
#include "webview/WebViewSurfaceKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// Browse mode and control mode, and the side menu that floats over the page: hidden at start
// with a thin hint line in its place, shown while the keyboard drives the window (control mode),
// when the pointer rests on the top panel, or on request.

namespace qzo {

namespace {

constexpr std::chrono::milliseconds ModeSwitchGuard{250};
constexpr std::chrono::milliseconds ControlFocusRetryDelay{120};
constexpr int ModeToastDurationMs = 1500;
// The top panel's height at scale 1, which the hint line grows with.
constexpr double TopPanelBaseHeight = 45;

} // namespace

void LexoraWindow::InitializeNavigationWindow()
{
    // The hint line lies in the dark top panel, where the pointer brings the menu up; never over
    // the page, where it would show as a stray white bar on a dark page.
    m_menuHintSeparator = new QFrame(m_topPanel);
    m_menuHintSeparator->setObjectName(QStringLiteral("MenuHintSeparator"));
    m_menuHintSeparator->setStyleSheet(QStringLiteral("#MenuHintSeparator { background: #FFFFFF; }"));
    m_menuHintSeparator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_navigationBar->hide();
    // The overlay takes the keyboard only when control mode has no button to focus; a press on
    // it leaves control mode and must not pull the focus onto it first.
    m_inputOverlay->setFocusPolicy(Qt::TabFocus);
    m_topPanel->setMouseTracking(true);

    auto* hook = new WidgetEventHook(this, [this](QObject* watched, QEvent* event) {
        if ((watched == m_contentGrid || watched == m_topPanel) && event->type() == QEvent::Resize) {
            PlaceNavigationWindow();
        } else if (watched == m_topPanel && event->type() == QEvent::MouseMove) {
            return OnTopPanelPointerMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (watched == m_navigationBar && event->type() == QEvent::Leave && m_navigationExitAttached) {
            LocalNavigationBar_PointerExited();
        }
        return false;
    });
    for (QObject* watched : {static_cast<QObject*>(m_contentGrid), static_cast<QObject*>(m_topPanel),
                             static_cast<QObject*>(m_navigationBar)})
        hook->Watch(watched);
    m_navigationEvents = hook;
    PlaceNavigationWindow();
    m_menuHintSeparator->show();
}

int LexoraWindow::SideMenuMinimumWidth() const
{
    // One column of buttons, with the menu's own side margins and room for its scroll bar.
    const double scale = std::max(1.0, m_config->AppScaleFactor);
    int widest = 0;
    for (const NavigationBarButton* button : m_navigationBar->Buttons())
        widest = std::max(widest, button->SlotSize().width());
    return widest + int(std::lround(110 * scale)) + 20;
}

void LexoraWindow::PlaceNavigationWindow()
{
    if (!m_navigationBar || !m_menuHintSeparator)
        return;
    const QSize area = m_contentGrid->size();
    m_navigationBar->setGeometry(QRect(QPoint(0, 0), m_navigationBar->FitInto(area, SideMenuMinimumWidth())));
    // Centred in the top panel, growing with it.
    const QSize top = m_topPanel->size();
    const double scale = std::max(0.5, top.height() / TopPanelBaseHeight);
    const int hintWidth = std::min(top.width(), int(std::lround(200 * scale)));
    const int hintHeight = std::max(2, int(std::lround(3 * scale)));
    m_menuHintSeparator->setGeometry((top.width() - hintWidth) / 2, (top.height() - hintHeight) / 2, hintWidth, hintHeight);
    m_navigationBar->raise();
}

bool LexoraWindow::OnTopPanelPointerMoved(QPoint position)
{
    const QWidget* root = m_appRootGrid;
    const int x = m_topPanel->mapTo(root, position).x();
    const int rootWidth = root->width();
    const int buttonWidth = m_minimizeButton->width();
    const int buttonMargins = FullscreenButtonRightMargin;
    if (!(x < rootWidth - buttonWidth - buttonMargins - 1 && x > rootWidth / 2 - m_topPanel->width() / 2))
        return false;
    if (m_navigationBar->isHidden()) {
        ShowNavigationWindow();
        m_navigationShownByPointer = true;
    }
    m_navigationExitAttached = true;
    return true;
}

void LexoraWindow::HideHoverMenuIfPointerLeft(std::optional<QPointF> globalPointer)
{
    // The menu that the pointer brought up by the top panel goes when the pointer is neither over
    // the top panel nor over the menu: out of the top panel into the page, or out of the window.
    if (!m_navigationShownByPointer || m_controlMode || !IsNavigationWindowVisible())
        return;
    if (globalPointer) {
        const QPoint global = globalPointer->toPoint();
        if (m_topPanel->rect().contains(m_topPanel->mapFromGlobal(global))
            || m_navigationBar->rect().contains(m_navigationBar->mapFromGlobal(global)))
            return;
    }
    LocalNavigationBar_PointerExited();
}

void LexoraWindow::LocalNavigationBar_PointerExited()
{
    // A menu the keyboard drives stays while the pointer wanders off; one the pointer used (a
    // button clicked included) goes with it.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == m_navigationBar || m_navigationBar->isAncestorOf(focused))
        && m_navigationBar->IsKeyboardSelectionActive())
        return;
    HideNavigationWindow(false);
}

bool LexoraWindow::IsNavigationWindowVisible() const
{
    return m_navigationBar && !m_navigationBar->isHidden();
}

void LexoraWindow::ShowNavigationWindow()
{
    const bool wasVisible = IsNavigationWindowVisible();
    m_navigationBar->IsFontButtonAvailable = true;
    m_navigationBar->ApplyNavigationModeAvailability();
    m_menuHintSeparator->hide();
    PlaceNavigationWindow();
    m_navigationBar->show();
    m_navigationBar->raise();
    if (!wasVisible)
        m_navigationBar->ResetButtonsAndZIndex();
    m_webView->ReadingSession().HideReadingModeSwitchOverlay();
    EnsureCursorStateApplied(true);
    Post([this] { PlaceNavigationWindow(); }, UiPriority::Render);
}

void LexoraWindow::HideNavigationWindow(bool keepSelection)
{
    if (m_controlMode)
        return;
    // Whether the reader was typing an address is decided before the menu goes: a focused menu
    // button hides with it, and the focus must not wander into the address bar meanwhile.
    const bool addressFocused = m_urlBox->hasFocus();
    MoveFocusOutOf(m_navigationBar);
    m_menuHintSeparator->show();
    m_navigationBar->hide();
    m_navigationShownByPointer = false;
    if (!keepSelection)
        m_navigationBar->ResetButtonsAndZIndex();
    if (addressFocused || m_settingsVisible || !m_isInteractiveStartupComplete)
        return;
    if (IsBeforeHostTransitionDeadline())
        RestoreWebViewInteractionAfterHostTransition(true);
    else
        m_webView->RestoreNativeWebViewInteraction(true);
}

void LexoraWindow::MoveFocusOutOf(QWidget* leaving)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !(focused == leaving || leaving->isAncestorOf(focused)))
        return;
    // The page when it may take the keyboard, else the window itself: never the next control of
    // the toolkit's focus chain.
    QWidget* page = m_webView->NativeWebView();
    if (page && m_webView->focusPolicy() != Qt::NoFocus && page->focusPolicy() != Qt::NoFocus)
        page->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() == focused)
        setFocus(Qt::OtherFocusReason);
}

bool LexoraWindow::IsBeforeHostTransitionDeadline() const
{
    return m_hostTransitionDeadline.isValid() && m_clock->UtcNow() < m_hostTransitionDeadline;
}

void LexoraWindow::FocusNavigationWindowForControlMode()
{
    if (!m_controlMode || m_settingsVisible)
        return;
    if (!IsNavigationWindowVisible())
        ShowNavigationWindow();
    activateWindow();
    if (!m_navigationBar->FocusSelectedOrFirstButton())
        m_inputOverlay->setFocus(Qt::OtherFocusReason);
}

void LexoraWindow::QueueNavigationWindowControlFocusRestore()
{
    Post([this] { FocusNavigationWindowForControlMode(); }, UiPriority::Input);
    Post([this] { FocusNavigationWindowForControlMode(); }, UiPriority::Render);
    Post([this] { StartDetached(FocusNavigationWindowLaterAsync(), "control-mode focus"); }, UiPriority::Background);
}

QCoro::Task<> LexoraWindow::FocusNavigationWindowLaterAsync()
{
    co_await Delay(ControlFocusRetryDelay);
    FocusNavigationWindowForControlMode();
}

void LexoraWindow::ApplyControlModeState()
{
    m_controlMode = true;
    m_webView->SurfaceKeeper().Focus().SetNativeWebViewFocusable(false);
    StartDetached(m_webView->SurfaceKeeper().Focus().BlurNativeWebDocumentAsync(), "blurring the page");
    m_inputOverlay->show();
    m_inputOverlay->raise();
    m_webView->setFocusPolicy(Qt::NoFocus);
    ShowNavigationWindow();
    activateWindow();
    FocusNavigationWindowForControlMode();
    StartDetached(m_webView->SetControlModeLockedAsync(true), "locking the page");
    QueueNavigationWindowControlFocusRestore();
    QueueCursorStateReapply();
}

void LexoraWindow::SwitchWebViewInaccessible()
{
    const QDateTime now = m_clock->UtcNow();
    if (m_controlMode && m_lastModeSwitch.isValid() && m_lastModeSwitch.msecsTo(now) < ModeSwitchGuard.count())
        return;
    m_lastModeSwitch = now;
    ApplyControlModeState();
    m_readingSettings->ShowToastMessage(LanguageUtilities::GetTranslation(QStringLiteral("ControlMode")), ModeToastDurationMs);
}

void LexoraWindow::RestoreWebViewControlInteraction()
{
    ApplyControlModeState();
}

void LexoraWindow::SwitchWebViewAccessible()
{
    const QDateTime now = m_clock->UtcNow();
    if (!m_controlMode && m_lastModeSwitch.isValid() && m_lastModeSwitch.msecsTo(now) < ModeSwitchGuard.count()) {
        QueueCursorStateReapply();
        return;
    }
    const bool wasControlMode = m_controlMode;
    m_lastModeSwitch = now;
    RestoreWebViewBrowseInteraction(true);
    HideNavigationWindow(true);
    QueueCursorStateReapply();
    // Only a real change of mode is announced; the window's own switches at start-up stay quiet.
    if (wasControlMode)
        m_readingSettings->ShowToastMessage(LanguageUtilities::GetTranslation(QStringLiteral("BrowseMode")), ModeToastDurationMs);
}

void LexoraWindow::ToggleControlModeFromShortcut()
{
    if (!TryStartShortcutAction(m_controlModeStamp))
        return;
    if (m_controlMode)
        SwitchWebViewAccessible();
    else
        SwitchWebViewInaccessible();
}

void LexoraWindow::RestoreWebViewBrowseInteraction(bool focus)
{
    m_controlMode = false;
    m_inputOverlay->hide();
    m_webView->setFocusPolicy(Qt::StrongFocus);
    m_webView->SurfaceKeeper().Focus().SetNativeWebViewFocusable(true);
    if (m_webView->IsControlModeLocked())
        StartDetached(m_webView->SetControlModeLockedAsync(false), "unlocking the page");
    if (!focus) {
        m_webView->RestoreNativeWebViewInteraction(false);
        return;
    }
    if (IsBeforeHostTransitionDeadline()) {
        m_webView->RestoreNativeWebViewInteraction(false);
        RestoreWebViewInteractionAfterHostTransition(true);
        return;
    }
    const auto step = [this] {
        if (m_controlMode || m_settingsVisible || m_urlBox->hasFocus())
            return;
        activateWindow();
        if (QWidget* native = m_webView->NativeWebView())
            native->setFocus(Qt::OtherFocusReason);
        m_webView->RestoreNativeWebViewInteraction(true);
    };
    step();
    Post(step, UiPriority::Input);
    Post(step, UiPriority::Render);
}

void LexoraWindow::RestoreWebViewInteractionAfterHostTransition(bool focus)
{
    Post([this, focus] { StartDetached(RestoreWebViewInteractionAfterHostTransitionAsync(focus), "interaction after a transition"); },
         UiPriority::Background);
}

QCoro::Task<> LexoraWindow::RestoreWebViewInteractionAfterHostTransitionAsync(bool focus)
{
    for (;;) {
        const QDateTime deadline = m_hostTransitionDeadline;
        const qint64 wait = deadline.isValid() ? std::max<qint64>(0, m_clock->UtcNow().msecsTo(deadline)) : 0;
        co_await Delay(std::chrono::milliseconds(wait));
        if (!(m_hostTransitionDeadline.isValid() && deadline.isValid() && m_hostTransitionDeadline > deadline))
            break;
    }
    if (m_isMinimized || m_settingsVisible || m_controlMode)
        co_return;
    if (focus)
        activateWindow();
    m_webView->RestoreNativeWebViewInteraction(focus);
}

} // namespace qzo
