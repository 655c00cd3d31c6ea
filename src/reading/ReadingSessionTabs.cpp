// The reading tabs of the session: Original, the reading tab and Close over an open mode, the
// original-view indicator after reading was switched off, their timers, the Escape close, and the
// placement of the tab window over the host.
#include "reading/ReadingSession.h"

#include "reading/IReadingSessionHost.h"
#include "reading/LineOverlayControl.h"
#include "reading/ReadingTabGeometry.h"
#include "reading/ReadingTabOverlayWindow.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordOverlayControl.h"
#include "webview/HostAwaiters.h"
#include "webview/HostClock.h"
#include "core/UiDispatcher.h"

#include "core/languages/LanguageUtilities.h"
#include "core/visuals/ResourceDictionary.h"

#include <QCoreApplication>
#include <QBrush>
#include <QWidget>

#include <cmath>

namespace qzo {

namespace {

QString Translation(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

// The application's accent, white until one is applied.
QBrush AccentBrush()
{
    // The resources are read on every call, so a changed accent reaches the tabs at the next
    // UpdateReadingTabOverlayVisibility and not before.
    const ResourceDictionary* resources = ResourceDictionary::Of(QCoreApplication::instance());
    const BrushResource* accent = resources ? resources->Brush(QStringLiteral("ApplicationAccentBrush")) : nullptr;
    return accent ? QBrush(accent->Color()) : QBrush(Qt::white);
}

} // namespace

// ---- The bar -----------------------------------------------------------------------------------

void ReadingSession::SetTabBarShown(const QString& title)
{
    // Only texts and the flag are recorded here; no window is made or changed until
    // UpdateReadingTabOverlayVisibility runs.
    m_tabTexts[OriginalTab] = Translation("ReadingTabOriginal");
    m_tabTexts[ReadingTab] = title;
    m_tabTexts[CloseTab] = Translation("ReadingTabClose");
    m_tabBarVisible = true;
}

// Lowers the flag only. The window stays on screen until UpdateReadingTabOverlayVisibility finds
// the flag down and closes it, so callers run that afterwards.
void ReadingSession::HideTabBar()
{
    m_tabBarVisible = false;
}

// Hides the views without touching m_activeMode, which is how ShowActiveOverlayOnly can later
// bring the same one back.
void ReadingSession::HideReadingOverlays()
{
    m_wordOverlay.hide();
    m_lineOverlay.hide();
    m_cleanOverlay.hide();
}

// Shows one overlay at most; with NoMode all three comparisons fail and everything is hidden.
void ReadingSession::ShowActiveOverlayOnly()
{
    m_cleanOverlay.setVisible(m_activeMode == CleanMode);
    m_wordOverlay.setVisible(m_activeMode == FocusMode);
    m_lineOverlay.setVisible(m_activeMode == MarqueeMode);
}

void ReadingSession::ShowReadingSessionTabs(const QString& title)
{
    // A session takes over from an indicator still on show: from here a click on the reading tab
    // selects the view instead of asking for the next mode. Lowering the pending flag also cancels
    // an Escape close that is still waiting.
    m_indicatorShown = false;
    m_escapeClosePending = false;
    StopIndicatorTimer();
    if (m_switchOverlaySuppressed) {
        StopAutoHideTimer();
        HideTabBar();
        UpdateSimplifyOverlayTopInset();
        UpdateReadingTabOverlayVisibility();
        return;
    }
    // The flag must be up before the inset is worked out, since UpdateSimplifyOverlayTopInset
    // gives 0 while the bar counts as hidden.
    SetTabBarShown(title);
    UpdateSimplifyOverlayTopInset();
    RestartAutoHideTimer();
    // The tab window follows at the next visual update, when the opening selects the reading tab.
}

// Switches the view, not the mode: m_activeMode keeps its value, so ShowReadingTab can return to
// the same overlay. The selection flag changes first because the tab window is marked from it.
void ReadingSession::ShowOriginalTab()
{
    m_readingViewSelected = false;
    HideReadingOverlays();
    SetSimplifyTopInset(0);
    UpdateReadingTabOverlayVisibility();
    UpdateWebViewVisibilityForReading();
    m_host.RestoreNativeWebViewInteraction(true);
    // The page under the reading views was never changed, so it is not reloaded: a reload would
    // also bring the still active mode straight back over it.
    Q_EMIT MediaControlVisibilityChanged(false);
    // A click on a tab gives the bar its full three seconds again.
    RestartAutoHideTimer();
    m_host.RestoreKeyboardFocusAfterReadingTabOverlayAction(true);
}

void ReadingSession::ShowReadingTab()
{
    if (!m_tabBarVisible)
        return;
    // Under the indicator there is no view to return to, so the reading tab asks for the next mode
    // instead.
    if (m_indicatorShown) {
        Q_EMIT NextReadingModeRequested();
        return;
    }
    m_readingViewSelected = true;
    ShowActiveOverlayOnly();
    UpdateSimplifyOverlayTopInset();
    UpdateReadingTabOverlayVisibility();
    UpdateWebViewVisibilityForReading();
    // Unlike ShowOriginalTab, which sends a plain false, the way back asks whether the active mode
    // has use for the media bar.
    Q_EMIT MediaControlVisibilityChanged(IsMediaControlActive());
    RestartAutoHideTimer();
    m_host.RestoreKeyboardFocusAfterReadingTabOverlayAction(false);
}

void ReadingSession::OnReadingTabClicked()
{
    // The indicator case is handled here although ShowReadingTab has it too, because that branch
    // sends the signal without giving the keyboard focus back.
    if (m_indicatorShown) {
        m_host.RestoreKeyboardFocusAfterReadingTabOverlayAction(false);
        Q_EMIT NextReadingModeRequested();
        return;
    }
    ShowReadingTab();
}

void ReadingSession::OnCloseTabClicked()
{
    // The task is not awaited and need not be: QCoro tasks start at once and this one never
    // suspends, so the close is done when the call returns.
    m_host.RestoreKeyboardFocusAfterReadingTabOverlayAction(false);
    CloseReadingTabAsync();
}

QCoro::Task<> ReadingSession::CloseReadingTabAsync()
{
    // Read before the mode is reset below, as it decides whether the page is refreshed at the end.
    const bool wasActive = m_activeMode != NoMode;
    // With the indicator up, closing means hiding it; that call does its own clean-up, and the
    // page is not refreshed.
    if (m_indicatorShown) {
        HideOriginalReadingModeIndicator(true);
        co_return;
    }
    StopActiveReadingDisplays();
    SetActiveReadingMode(NoMode);
    // The bar flag goes down before the visibility update further on, which closes the tab window
    // because of it.
    HideTabBar();
    m_escapeClosePending = false;
    StopIndicatorTimer();
    StopAutoHideTimer();
    // Back to the initial value, so that having chosen Original does not carry over to the next
    // session.
    m_readingViewSelected = true;
    SetSimplifyTopInset(0);
    UpdateWebViewVisibilityForReading();
    UpdateReadingTabOverlayVisibility();
    m_host.RestoreNativeWebViewInteraction(true);
    // The window's read mode stays as it was; only this page leaves reading.
    if (wasActive)
        m_host.RefreshCurrentPagePreservingScroll();
    m_host.RestoreKeyboardFocusAfterReadingTabOverlayAction(true);
}

// ---- The original-view indicator ---------------------------------------------------------------

void ReadingSession::ShowOriginalReadingModeIndicator(const QString& title)
{
    // The indicator runs on a timer of its own, so an auto-hide left over from the session must
    // not end it early.
    StopAutoHideTimer();
    HideReadingOverlays();
    // Suppressed, the switch to the original view still happens in full, only without tabs and
    // therefore without a timer.
    if (m_switchOverlaySuppressed) {
        m_indicatorShown = false;
        m_escapeClosePending = false;
        m_readingViewSelected = true;
        HideTabBar();
        SetSimplifyTopInset(0);
        UpdateReadingTabOverlayVisibility();
        UpdateWebViewVisibilityForReading();
        m_host.RestoreNativeWebViewInteraction(true);
        Q_EMIT MediaControlVisibilityChanged(false);
        return;
    }
    // The bar now marks Original, while the reading tab carries the given title and works as a
    // request for the next mode.
    m_indicatorShown = true;
    m_escapeClosePending = false;
    m_readingViewSelected = false;
    SetTabBarShown(title);
    UpdateReadingTabOverlayVisibility();
    UpdateWebViewVisibilityForReading();
    m_host.RestoreNativeWebViewInteraction(true);
    StartIndicatorTimer();
    Q_EMIT MediaControlVisibilityChanged(false);
}

void ReadingSession::HideOriginalReadingModeIndicator(bool restoreNativeInteraction)
{
    // The timer, the close tab, Escape and HideReadingModeSwitchOverlay all end up here; whichever
    // comes second finds the flag down and changes nothing.
    if (!m_indicatorShown)
        return;
    StopIndicatorTimer();
    StopAutoHideTimer();
    m_indicatorShown = false;
    m_escapeClosePending = false;
    HideTabBar();
    m_readingViewSelected = true;
    SetSimplifyTopInset(0);
    UpdateWebViewVisibilityForReading();
    UpdateReadingTabOverlayVisibility();
    m_host.RestoreNativeWebViewInteraction(restoreNativeInteraction);
    m_host.RestoreKeyboardFocusAfterReadingTabOverlayAction(restoreNativeInteraction);
}

// ---- Auto-hide, suppression and Escape ---------------------------------------------------------

void ReadingSession::RestartAutoHideTimer()
{
    // Raises the generation before it is copied. Starting from 4, a first call schedules a tick
    // for 5 and a second call one for 6; the tick for 5 then does nothing, so the bar hides three
    // seconds after the last restart.
    StopAutoHideTimer();
    if (m_switchOverlaySuppressed)
        return;
    const int generation = m_autoHideGeneration;
    // The clock may run the callback after the session is gone, so it holds a QPointer and tests
    // it before reading the generation.
    const QPointer<ReadingSession> self(this);
    m_hostClock.Schedule(TabAutoHideDelay, [self, generation] {
        if (self && generation == self->m_autoHideGeneration)
            self->HideReadingModeSwitchOverlay();
    });
}

void ReadingSession::StopAutoHideTimer()
{
    ++m_autoHideGeneration;
}

void ReadingSession::StartIndicatorTimer()
{
    // Counted apart from the auto-hide, so restarting or stopping one timer leaves the other
    // alone.
    StopIndicatorTimer();
    const int generation = m_indicatorGeneration;
    const QPointer<ReadingSession> self(this);
    m_hostClock.Schedule(OriginalViewIndicatorDuration, [self, generation] {
        if (self && generation == self->m_indicatorGeneration)
            self->HideOriginalReadingModeIndicator(true);
    });
}

void ReadingSession::StopIndicatorTimer()
{
    ++m_indicatorGeneration;
}

// Takes away the tabs only: an open mode stays active and the chosen view stays chosen, while the
// Clean text gets the room above it back.
void ReadingSession::HideReadingModeSwitchOverlay()
{
    StopAutoHideTimer();
    if (m_indicatorShown) {
        HideOriginalReadingModeIndicator(true);
        return;
    }
    if (!m_tabBarVisible)
        return;
    m_escapeClosePending = false;
    HideTabBar();
    SetSimplifyTopInset(0);
    UpdateReadingTabOverlayVisibility();
}

void ReadingSession::SetReadingModeSwitchOverlaySuppressed(bool suppressed)
{
    // The flag is set even when no bar is up, so that later openings and indicators take their
    // branch without tabs. Lifting it does not bring tabs back; it just returns their offset to 0
    // for the next time they are shown.
    m_switchOverlaySuppressed = suppressed;
    if (suppressed)
        HideReadingModeSwitchOverlay();
    else
        SetReadingTabExternalTopOffset(0, 0);
}

bool ReadingSession::RequestCloseReadingTabFromEscape()
{
    // False leaves the key to the caller: either no tabs are up, or there is neither an indicator
    // nor a mode to close.
    if (!m_tabBarVisible || (!m_indicatorShown && m_activeMode == NoMode))
        return false;
    // A second Escape during the wait still counts as handled but starts no second close.
    if (!m_escapeClosePending)
        CloseReadingTabFromEscapeAsync();
    return true;
}

QCoro::Task<> ReadingSession::CloseReadingTabFromEscapeAsync()
{
    // Taken before the wait, because the session can be destroyed meanwhile; it has to be tested
    // before any member is read again.
    const QPointer<ReadingSession> self(this);
    // Otherwise the indicator could run out during the half second. With the flag up, the update
    // then marks the close tab alone for as long as the wait lasts.
    StopIndicatorTimer();
    m_escapeClosePending = true;
    UpdateReadingTabOverlayVisibility();
    co_await GuardedHostDelay{m_hostClock, EscapeCloseDelay, this};
    // Everything that hides the bar meanwhile clears the flag and so cancels this close.
    if (!self || !m_escapeClosePending)
        co_return;
    if (m_indicatorShown) {
        HideOriginalReadingModeIndicator(true);
    } else if (m_host.HasReadingModeEscapeCloseListener()) {
        // Lowered before the signal, so a slot that runs at once finds no close pending and a new
        // Escape can start another. The mode itself stays open here; closing it is left to the
        // listener.
        m_escapeClosePending = false;
        Q_EMIT ReadingModeEscapeCloseRequested();
    } else {
        co_await CloseReadingTabAsync();
    }
}

// ---- The tab window and the placement ----------------------------------------------------------

ReadingTabOverlayWindow* ReadingSession::TabOverlayWindow() const
{
    return m_tabWindow.data();
}

void ReadingSession::UpdateReadingTabOverlayVisibility()
{
    // The one place where the flags become a window: callers set visibility, selection and pending
    // close first and then call this. A hidden bar has its window closed, and the next showing
    // builds a new one.
    if (m_switchOverlaySuppressed || !m_tabBarVisible) {
        CloseReadingTabOverlayWindow();
    } else {
        EnsureReadingTabOverlayWindow();
        // The bar always shows all three tabs.
        m_tabWindow->UpdateState(m_tabTexts[OriginalTab], m_tabTexts[ReadingTab], m_tabTexts[CloseTab], true, true,
            m_readingViewSelected, m_escapeClosePending,
            AccentBrush(), m_host.UseApplicationCursor());
        // After UpdateState, since the texts decide how wide the strip is and so where its centre
        // lies.
        UpdateReadingTabOverlayBounds();
        // Once more when the layout has settled.
        UiDispatcher::Post(this, [this] { UpdateReadingTabOverlayBounds(); }, UiPriority::Default);
    }
    m_host.RefreshCursorMode();
}

void ReadingSession::EnsureReadingTabOverlayWindow()
{
    if (m_tabWindow)
        return;
    // The parent is the top-level window rather than the host, so the tabs are not clipped to the
    // host's area. They are destroyed with that window, which turns m_tabWindow null.
    QWidget* host = m_host.HostWidget();
    QWidget* owner = host ? host->window() : nullptr;
    auto* window = new ReadingTabOverlayWindow(owner);
    connect(window, &ReadingTabOverlayWindow::OriginalClicked, this, &ReadingSession::ShowOriginalTab);
    connect(window, &ReadingTabOverlayWindow::ReadingClicked, this, &ReadingSession::OnReadingTabClicked);
    connect(window, &ReadingTabOverlayWindow::CloseClicked, this, &ReadingSession::OnCloseTabClicked);
    // UpdateReadingTabOverlayScale reaches only a window that exists, so a new one takes over the
    // scale kept since.
    window->UpdateScale(ReadingTabGeometry::EffectiveScale(m_tabScale));
    m_tabWindow = window;
    window->show();
    window->raise();
    m_host.RefreshCursorMode();
}

void ReadingSession::CloseReadingTabOverlayWindow()
{
    // The pointer is cleared first so that a new window can be made while the old one awaits
    // deletion. Deletion is deferred because this can run inside the window's own CloseClicked
    // signal, with the clicked button still on the call stack.
    if (ReadingTabOverlayWindow* window = m_tabWindow.data()) {
        m_tabWindow.clear();
        window->hide();
        window->deleteLater();
    }
}

QSizeF ReadingSession::ReadingTabBarSize() const
{
    // The strip as the tab window lays it out, taken back to the unscaled size.
    QSizeF measured;
    // OverlayWindowSize and CleanTopInset multiply by the scale again, so it is divided out here:
    // a hint 600 wide at scale 1.5 counts as 400.
    if (m_tabWindow) {
        const QSize hint = m_tabWindow->TabPanel()->sizeHint();
        const double s = ReadingTabGeometry::EffectiveScale(m_tabScale);
        if (hint.isValid())
            measured = QSizeF(hint.width() / s, hint.height() / s);
    }
    return ReadingTabGeometry::BarSizeOrDefault(measured);
}

void ReadingSession::UpdateReadingTabOverlayBounds()
{
    QWidget* host = m_host.HostWidget();
    // The update posted by UpdateReadingTabOverlayVisibility can arrive after the tabs have gone.
    if (!m_tabWindow || !m_tabBarVisible || !host)
        return;
    const QPoint topLeft = host->mapToGlobal(QPoint(0, 0));
    const QPoint topRight = host->mapToGlobal(QPoint(host->width(), 0));
    const double available = std::max(1, topRight.x() - topLeft.x());
    const QSizeF size = ReadingTabGeometry::OverlayWindowSize(ReadingTabBarSize(), m_tabScale);
    const QPointF position =
        ReadingTabGeometry::OverlayWindowPosition(topLeft, available, size.width(), m_externalTopOffset);
    m_tabWindow->UpdateBounds(position, size.width(), size.height());
}

void ReadingSession::SetReadingTabExternalTopOffset(double externalTopOffset, double tabBarTopMargin)
{
    const double offset = std::max(0.0, externalTopOffset);
    const double margin = std::max(0.0, tabBarTopMargin);
    // Compared with the values last applied, so small steps add up: from 40, a call with 40.4 is
    // dropped and 40 stays stored, while 40.5 is applied.
    if (std::abs(offset - m_externalTopOffset) < OffsetChangeThreshold
        && std::abs(margin - m_tabBarTopMargin) < OffsetChangeThreshold)
        return;
    m_externalTopOffset = offset;
    m_tabBarTopMargin = margin;
    UpdateSimplifyOverlayTopInset();
    UpdateReadingTabOverlayBounds();
}

void ReadingSession::UpdateReadingTabOverlayScale(double scale)
{
    m_tabScale = ReadingTabGeometry::EffectiveScale(scale);
    // The window is scaled before the two updates below, because both measure the bar from its
    // size hint.
    if (m_tabWindow)
        m_tabWindow->UpdateScale(m_tabScale);
    UpdateReadingTabOverlayBounds();
    UpdateSimplifyOverlayTopInset();
}

void ReadingSession::UpdateSimplifyOverlayTopInset()
{
    if (!m_tabBarVisible) {
        SetSimplifyTopInset(0);
        return;
    }
    // While no window exists the default height of 62 is used, which gives an inset of 86 at scale
    // 1.
    SetSimplifyTopInset(ReadingTabGeometry::CleanTopInset(ReadingTabBarSize().height(), m_tabScale));
}

void ReadingSession::SetSimplifyTopInset(double inset)
{
    m_cleanTopInset = inset;
    m_cleanOverlay.SetTopInset(inset);
}

} // namespace qzo
