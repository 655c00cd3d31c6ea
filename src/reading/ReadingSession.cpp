/*
 * Opens page text in one of three reading overlays, steers that view and closes it again. An
 * opening takes the selection, or else the whole page, from m_texts and ends in
 * OpenReadingTextContentAsync, which stops the old view, presents the new one and waits for its
 * driver script. m_activeMode then decides where keys, transport clicks and speed changes go. A
 * wait can outlast the session or the page, so the coroutines compare a QPointer and a generation
 * number afterwards. To carry a mode across a navigation, preserve it while it is still active and
 * restore it once the new page is loaded.
 */
#include "reading/ReadingSession.h"

#include "core/EventReceiver.h"
#include "reading/IReadingSessionHost.h"
#include "reading/LineManipulator.h"
#include "reading/LineOverlayControl.h"
#include "reading/ReadingTabOverlayWindow.h"
#include "reading/SimplifyManipulator.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordManipulator.h"
#include "reading/SingleWordOverlayControl.h"
#include "webview/HostClock.h"

#include "core/languages/LanguageUtilities.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Put into an overlay when its mode stops, so the next opening does not begin with the text of the
// last one.
const QString PlaceholderText = QStringLiteral("...");

// A missing text and one of nothing but white space count alike, so both lead to the "empty"
// message instead of a view without words.
bool IsBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

// The host, the clocks and the three overlays are held by reference and not owned here, so they
// must outlive the session.
ReadingSession::ReadingSession(IReadingSessionHost& host, IReadingTextPage& page, IHostClock& hostClock,
    IReadingClock& readingClock, SingleWordOverlayControl& word, LineOverlayControl& line,
    SimplifyOverlayControl& clean, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_hostClock(hostClock)
    , m_readingClock(readingClock)
    , m_wordOverlay(word)
    , m_lineOverlay(line)
    , m_cleanOverlay(clean)
    , m_texts(page, hostClock)
{
    // The task is dropped, not awaited. The url is copied into the coroutine's own parameter, so
    // it does not depend on the signal's argument staying alive.
    connect(&m_cleanOverlay, &SimplifyOverlayControl::LinkRequested, this,
        [this](const QString& url) { OpenSimplifiedOverlayLinkAsync(url); });
}

ReadingSession::~ReadingSession()
{
    // The session owns the tab window, unlike the overlays. The pointer may already be null, which
    // delete accepts.
    delete m_tabWindow.data();
    if (m_wordReader)
        m_wordReader->Dispose();
}

// ---- State -------------------------------------------------------------------------------------

void ReadingSession::UpdateWebViewVisibilityForReading()
{
    // The page counts as covered only when a shown overlay fills its whole parent. In a parent of
    // 800 by 600, an overlay at (0, 0, 800, 600) covers it; one that starts at y = 40 does not
    // contain the parent's rectangle, so the page stays uncovered.
    bool covered = false;
    if (m_readingViewSelected && m_activeMode != NoMode) {
        for (const QWidget* overlay : {static_cast<const QWidget*>(&m_wordOverlay),
                 static_cast<const QWidget*>(&m_lineOverlay), static_cast<const QWidget*>(&m_cleanOverlay)}) {
            const QWidget* parent = overlay->parentWidget();
            covered = covered
                || (!overlay->isHidden() && parent && overlay->geometry().contains(parent->rect()));
        }
    }
    m_host.SetWebViewCoveredByReading(covered);
}

bool ReadingSession::IsFocusOverlayVisible() const
{
    // isHidden() tells whether the overlay itself was hidden, so the answer stays true while a
    // parent window is out of sight; isVisible() would turn false then.
    return !m_wordOverlay.isHidden();
}

bool ReadingSession::IsMarqueeOverlayVisible() const
{
    return !m_lineOverlay.isHidden();
}

bool ReadingSession::IsCleanOverlayVisible() const
{
    return !m_cleanOverlay.isHidden();
}

QList<const QWidget*> ReadingSession::ReadingControls() const
{
    QList<const QWidget*> controls{&m_wordOverlay, &m_lineOverlay, &m_cleanOverlay};
    if (m_tabWindow)
        controls.append(m_tabWindow.data());
    return controls;
}

bool ReadingSession::IsReadingOverlayPointerSource(const QObject* source) const
{
    const QWidget* widget = EventReceiver::AsWidget(source);
    if (!widget)
        return false;
    for (const QWidget* overlay : ReadingControls()) {
        // isAncestorOf() is false for the widget itself, so the overlay has to be compared
        // separately from its children.
        if (widget == overlay || overlay->isAncestorOf(widget))
            return true;
    }
    return false;
}

bool ReadingSession::IsMediaControlActive() const
{
    // The simplified view has no transport, so only Focus and Marquee count.
    return m_readingViewSelected && (m_activeMode == FocusMode || m_activeMode == MarqueeMode);
}

void ReadingSession::SetActiveReadingMode(int mode)
{
    // The mode is stored first because the cover check and IsMediaControlActive() below both read
    // it. PresentText calls this before it shows the overlay, so the cover state found here can be
    // out of date until OpenReadingTextContentAsync works it out again at its end.
    m_activeMode = mode;
    UpdateWebViewVisibilityForReading();
    m_host.RefreshCursorMode();
    Q_EMIT MediaControlVisibilityChanged(IsMediaControlActive());
}

void ReadingSession::StopActiveReadingDisplays()
{
    // Each exchange empties the member before the overlay is touched, so code reached from
    // Dispose() or hide() already finds no reader. A mode without a driver is skipped, which makes
    // a second call harmless.
    if (std::shared_ptr<SingleWordManipulator> reader = std::exchange(m_wordReader, nullptr)) {
        reader->Dispose();
        m_wordOverlay.hide();
        m_wordOverlay.SetCurrentWord(PlaceholderText);
        m_wordOverlay.UpdateDisplayedWord();
    }
    if (std::exchange(m_lineReader, nullptr)) {
        m_lineOverlay.Stop();
        m_lineOverlay.hide();
        m_lineOverlay.SetText(PlaceholderText);
    }
    if (std::exchange(m_cleanDriver, nullptr)) {
        m_cleanOverlay.hide();
        m_cleanOverlay.SetText(PlaceholderText);
    }
}

void ReadingSession::LeaveReading(bool closeTabWindow)
{
    // The common way out of reading. Pending timers and the escape and indicator flags are cleared
    // with the displays, so that nothing from the old view acts on the next one.
    StopActiveReadingDisplays();
    HideTabBar();
    m_indicatorShown = false;
    m_escapeClosePending = false;
    StopIndicatorTimer();
    StopAutoHideTimer();
    // While this is false, both IsMediaControlActive() and the cover check answer false, so it is
    // set back to true for the next opening.
    m_readingViewSelected = true;
    SetActiveReadingMode(NoMode);
    if (closeTabWindow)
        CloseReadingTabOverlayWindow();
    else
        UpdateReadingTabOverlayVisibility();
}

QCoro::Task<bool> ReadingSession::StopReadingModes()
{
    // There is no wait in here and a QCoro task starts at once, so the work is done by the time
    // the call returns, even for callers that drop the task. The tab window is kept, unlike in
    // HideReadingPresentationImmediately, and the result is always true.
    LeaveReading(false);
    m_host.RestoreNativeWebViewInteraction(true);
    co_return true;
}

void ReadingSession::HideReadingPresentationImmediately()
{
    LeaveReading(true);
    m_host.RestoreNativeWebViewInteraction(true);
}

void ReadingSession::ResetForNewPage()
{
    // m_preservedMode and m_restoreGeneration are left alone, so a mode preserved beforehand can
    // still come back on the new page. Preserving after this call would find NoMode and do
    // nothing.
    LeaveReading(true);
    m_texts.ClearReadingSelection();
}

void ReadingSession::SuppressReadingModeForNativeDocument()
{
    // Raising both generations ends the work under way: an opening stops at its next
    // IsOpeningCurrent check, and a restoration at its next check of the restore generation. This
    // comes before the view is hidden, so a waiting coroutine cannot bring it back.
    ++m_openGeneration;
    m_preservedMode = NoMode;
    ++m_restoreGeneration;
    m_host.HideReadabilityLoadMask(std::nullopt);
    HideReadingPresentationImmediately();
    m_texts.ClearReadingSelection();
    StopReadingModes();
}

void ReadingSession::RestoreOriginalDocumentStructure()
{
    StopReadingModes();
}

void ReadingSession::SetUseApplicationCursor(bool use)
{
    m_cleanOverlay.ApplyApplicationCursor(use);
    if (m_tabWindow)
        m_tabWindow->ApplyApplicationCursor(use);
}

void ReadingSession::UpdateReadingModeAppearance(const QColor& foreground, const QColor& background,
    double sizeFactor, const std::optional<QString>& fontFamily, ViewerWeights weight)
{
    // All three overlays are updated, hidden ones too, so a mode opened later already has the
    // current look.
    m_wordOverlay.UpdateAppearance(foreground, background, sizeFactor, fontFamily, weight);
    m_lineOverlay.UpdateAppearance(foreground, background, sizeFactor, fontFamily, weight);
    m_cleanOverlay.UpdateAppearance(foreground, background, sizeFactor, fontFamily, weight);
}

QCoro::Task<> ReadingSession::SnapshotSelectionForReadingAsync()
{
    return m_texts.SnapshotSelectionForReadingAsync();
}

// ---- Opening -----------------------------------------------------------------------------------

QCoro::Task<> ReadingSession::Flatten()
{
    return OpenReadModeOrOverviewAsync(CleanMode);
}

QCoro::Task<> ReadingSession::DisplaySingleWordPerPageWithControls()
{
    return OpenReadModeOrOverviewAsync(FocusMode);
}

QCoro::Task<> ReadingSession::DisplayAsSingleLineWithControls()
{
    return OpenReadModeOrOverviewAsync(MarqueeMode);
}

QString ReadingSession::GetReadingModeTabTitle(int mode)
{
    switch (mode) {
    case CleanMode:
        return LanguageUtilities::GetTranslation(QStringLiteral("PropertyReadModeSimplify"));
    case FocusMode:
        return LanguageUtilities::GetTranslation(QStringLiteral("PropertyReadModeSingleWord"));
    case MarqueeMode:
        return LanguageUtilities::GetTranslation(QStringLiteral("PropertyReadModeSingleLine"));
    default:
        return LanguageUtilities::GetTranslation(QStringLiteral("ReadingTabReading"));
    }
}

bool ReadingSession::IsOpeningCurrent(const QPointer<ReadingSession>& self, int generation) const
{
    // An opening notes m_openGeneration before its first wait; a different number afterwards means
    // that reading was suppressed in between.
    return self && generation == m_openGeneration;
}

QCoro::Task<> ReadingSession::OpenReadModeOrOverviewAsync(int mode)
{
    const QPointer<ReadingSession> self(this);
    // Read once and handed to each step below, so the loading message, the text and the "empty"
    // message all belong to the same opening.
    const int generation = m_openGeneration;
    const QString selection = co_await m_texts.GetSelectionOrCachedReadingTextAsync();
    if (!IsOpeningCurrent(self, generation))
        co_return;
    // A selection wins over the page and starts at once; the page is not read at all then.
    if (!selection.trimmed().isEmpty()) {
        co_await OpenReadingTextAsync(mode, selection.trimmed(), true, generation);
        co_return;
    }
    // The loading message goes through the same path as real text, but with autoStart off so that
    // it does not run by as words or as a moving line.
    co_await OpenReadingTextAsync(
        mode, LanguageUtilities::GetTranslation(QStringLiteral("ReadingOverviewLoading")), false, generation);
    if (!IsOpeningCurrent(self, generation))
        co_return;
    const QString empty = LanguageUtilities::GetTranslation(QStringLiteral("ReadingOverviewEmpty"));
    if (mode == CleanMode) {
        // The simplified view takes the whole content, which can carry links as well as text; the
        // other two modes need only the plain text.
        ReadingTextContent content = co_await m_texts.GetFullPageReadingTextContentAsync();
        if (!IsOpeningCurrent(self, generation))
            co_return;
        if (IsBlank(content.Text))
            co_await OpenReadingTextAsync(mode, empty, false, generation);
        else
            co_await OpenReadingTextContentAsync(CleanMode, std::move(content), true, generation);
        co_return;
    }
    const QString text = co_await m_texts.GetFullPageReadingTextAsync();
    if (!IsOpeningCurrent(self, generation))
        co_return;
    if (text.trimmed().isEmpty())
        co_await OpenReadingTextAsync(mode, empty, false, generation);
    else
        co_await OpenReadingTextAsync(mode, text.trimmed(), true, generation);
}

QCoro::Task<> ReadingSession::OpenFullPageReadingModeAsync(
    int mode, bool useRetries, QString expectedAddress, RestoreCheck check)
{
    // A plain opening passes a check that is not On and always holds. A restoration is checked
    // before the start, after the loading message and after the text has arrived, because the user
    // may have moved on to another page during each wait.
    const QPointer<ReadingSession> self(this);
    if (!IsReadingModeNavigationRestoreStillCurrent(expectedAddress, check))
        co_return;
    m_texts.ClearReadingSelection();
    const int generation = m_openGeneration;
    co_await OpenReadingTextAsync(
        mode, LanguageUtilities::GetTranslation(QStringLiteral("ReadingOverviewLoading")), false, generation);
    if (!self || !IsReadingModeNavigationRestoreStillCurrent(expectedAddress, check))
        co_return;

    // Holds a QPointer and copies instead of references, so it can still be asked during the
    // retries when the session is gone; it then answers false.
    const ReadingTextSources::RestoreCheck stillCurrent = [self, expectedAddress, check] {
        return self && self->IsReadingModeNavigationRestoreStillCurrent(expectedAddress, check);
    };
    ReadingTextContent content;
    if (mode == CleanMode && useRetries)
        content = co_await m_texts.GetFullPageReadingTextContentWithRetryAsync(stillCurrent);
    else if (mode == CleanMode)
        content = co_await m_texts.GetFullPageReadingTextContentAsync();
    else if (useRetries)
        content.Text = co_await m_texts.GetFullPageReadingTextWithRetryAsync(stillCurrent);
    else
        content.Text = co_await m_texts.GetFullPageReadingTextAsync();
    if (!IsOpeningCurrent(self, generation) || !IsReadingModeNavigationRestoreStillCurrent(expectedAddress, check))
        co_return;

    if (IsBlank(content.Text)) {
        co_await OpenReadingTextAsync(
            mode, LanguageUtilities::GetTranslation(QStringLiteral("ReadingOverviewEmpty")), false, generation);
    } else if (mode == CleanMode) {
        co_await OpenReadingTextContentAsync(mode, std::move(content), true, generation);
    } else {
        co_await OpenReadingTextAsync(mode, content.Text->trimmed(), true, generation);
    }
}

QCoro::Task<> ReadingSession::OpenReadingTextAsync(int mode, QString text, bool autoStart, int generation)
{
    // Wraps plain text as content with an empty link list. This is no coroutine itself: the
    // content is moved into the task it returns.
    ReadingTextContent content;
    content.Text = text;
    content.Links = QList<ReadingTextLink>();
    return OpenReadingTextContentAsync(mode, std::move(content), autoStart, generation);
}

QCoro::Task<> ReadingSession::OpenReadingTextContentAsync(
    int mode, ReadingTextContent content, bool autoStart, int generation)
{
    const QPointer<ReadingSession> self(this);
    if (generation != m_openGeneration)
        co_return;
    // The old display must stop before PresentText creates a new driver, since the stop clears
    // whatever driver the members hold.
    StopActiveReadingDisplays();
    ShowReadingSessionTabs(GetReadingModeTabTitle(mode));
    PresentText(mode, content, autoStart);

    // The drivers' scripts are empty: waiting for them only makes sure the page engine is in the page.
    std::shared_ptr<ScriptManipulator> driver;
    // The local copy keeps the manipulator alive through the wait, even if another stop drops the
    // member meanwhile. An unknown mode leaves it null and nothing is awaited.
    if (mode == CleanMode)
        driver = m_cleanDriver;
    else if (mode == FocusMode)
        driver = m_wordReader;
    else if (mode == MarqueeMode)
        driver = m_lineReader;
    const std::shared_ptr<LineManipulator> lineReader = m_lineReader;
    bool failed = false;
    if (driver) {
        try {
            co_await driver->ApplyScriptAsync();
        } catch (...) {
            // Only noted here, because the session may be gone by now; its members are used after
            // the self check.
            failed = true;
        }
    }
    if (!self)
        co_return;
    if (failed || generation != m_openGeneration) {
        // A step that failed once the view was shown must not leave a half-open view over the page.
        HideReadingPresentationImmediately();
        co_return;
    }
    // Marquee starts here and not in PresentText, once the script wait is over. If the reader was
    // replaced during the wait, the pointers differ and the newer opening decides about its own
    // start.
    if (mode == MarqueeMode && autoStart && lineReader && lineReader == m_lineReader)
        m_lineOverlay.Start();
    ShowReadingTab();
    UpdateWebViewVisibilityForReading();
}

void ReadingSession::PresentText(int mode, const ReadingTextContent& content, bool autoStart)
{
    const QString text = content.Text.value_or(QString());
    switch (mode) {
    case CleanMode:
        SetActiveReadingMode(CleanMode);
        m_cleanOverlay.show();
        UpdateSimplifyOverlayTopInset();
        m_cleanDriver = std::make_shared<SimplifyManipulator>(m_host.ScriptHandler(), m_cleanOverlay);
        m_cleanOverlay.SetTextContent(content);
        break;
    case FocusMode:
        SetActiveReadingMode(FocusMode);
        m_wordOverlay.show();
        // The order matters: speed and text are set before WordStart(), so that the first word
        // already runs at the remembered level.
        m_wordReader = std::make_shared<SingleWordManipulator>(m_host.ScriptHandler(), m_wordOverlay, m_readingClock);
        m_wordReader->SetSpeedLevel(std::clamp(m_wordSpeedLevel, MinimumWordSpeedLevel, MaximumWordSpeedLevel));
        m_wordReader->SetText(text);
        if (autoStart)
            m_wordReader->WordStart();
        break;
    case MarqueeMode:
        SetActiveReadingMode(MarqueeMode);
        m_lineOverlay.show();
        m_lineReader = std::make_shared<LineManipulator>(m_host.ScriptHandler(), m_lineOverlay, m_readingClock);
        // The speed of the line lives in the overlay, not in the reader, so it is handed over
        // afresh at each opening. Starting is left to OpenReadingTextContentAsync.
        m_lineOverlay.SetBaseSpeedFactor(m_lineSpeedFactor);
        m_lineReader->SetText(text);
        break;
    default:
        break;
    }
}

QCoro::Task<> ReadingSession::OpenSimplifiedOverlayLinkAsync(QString address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        co_return;
    // Text lifted from a page may carry any scheme; only web addresses are followed.
    const QUrl url(trimmed);
    // A relative link has an empty scheme and is dropped here, as are schemes such as "file" or
    // "mailto".
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        co_return;
    m_host.OpenAddress(url.toString());
}

// ---- Restoration after navigation --------------------------------------------------------------

void ReadingSession::PreserveActiveReadingModeForNavigation()
{
    // With no mode active the earlier value stays, so a second navigation that begins before
    // reading has come back does not lose the preserved mode.
    if (m_activeMode == NoMode)
        return;
    m_preservedMode = m_activeMode;
    // Makes older restorations stale. If this goes from 4 to 5, a restoration still waiting with 4
    // fails its next check, and the one started afterwards carries 5.
    ++m_restoreGeneration;
}

void ReadingSession::RestoreReadingModeAfterNavigation(const QString& address)
{
    RestoreReadingModeAfterNavigationAsync(address, m_preservedMode, m_restoreGeneration);
}

bool ReadingSession::IsReadingModeNavigationRestoreStillCurrent(
    const QString& expectedAddress, RestoreCheck check) const
{
    if (!check.On)
        return true;
    // The page must be loaded and still be at the expected address, compared without regard to
    // case. A blank expected address never matches.
    return check.Generation == m_restoreGeneration && m_host.IsPageLoaded() && !expectedAddress.trimmed().isEmpty()
        && m_host.CurrentAddressString().compare(expectedAddress, Qt::CaseInsensitive) == 0;
}

QCoro::Task<> ReadingSession::RestoreReadingModeAfterNavigationAsync(QString address, int mode, int generation)
{
    if (mode == NoMode)
        co_return;
    const QPointer<ReadingSession> self(this);
    IReadingSessionHost& host = m_host;
    // Stays empty when the load mask is off; otherwise it keeps the key that closes the mask begun
    // here.
    std::optional<int> maskKey;
    if (host.IsReadabilityLoadMaskEnabled())
        maskKey = host.BeginReadabilityLoadMask();
    const RestoreCheck check{true, generation};
    try {
        co_await HostDelay{m_hostClock, RestoreDelay};
        if (self && IsReadingModeNavigationRestoreStillCurrent(address, check)) {
            co_await OpenFullPageReadingModeAsync(mode, true, address, check);
            if (self && IsReadingModeNavigationRestoreStillCurrent(address, check)) {
                // Cleared only after a restoration that is still current. One overtaken by another
                // navigation leaves the mode in place for the next attempt.
                m_preservedMode = NoMode;
                Q_EMIT ReadingModeRestoredAfterNavigation(mode);
            }
        }
    } catch (...) {
        // The mask key below is handed back all the same.
    }
    if (maskKey && self)
        host.HideReadabilityLoadMask(maskKey);
}

// ---- Keys, transport and speeds ----------------------------------------------------------------

bool ReadingSession::HandleMediaKey(int key)
{
    // The result tells whether the key was used. The mode handlers below also return true for
    // their keys when no reader exists, so such a key does not pass on to the page.
    if (!m_readingViewSelected)
        return false;
    switch (m_activeMode) {
    case FocusMode:
        return HandleFocusKey(key);
    case MarqueeMode:
        return HandleMarqueeKey(key);
    case CleanMode:
        return HandleCleanKey(key);
    default:
        return false;
    }
}

bool ReadingSession::HandleFocusKey(int key)
{
    SingleWordManipulator* reader = m_wordReader.get();
    switch (key) {
    case Qt::Key_Space:
        if (reader)
            reader->WordStartStop();
        return true;
    case Qt::Key_PageUp:
        if (reader)
            reader->WordPageBack();
        return true;
    case Qt::Key_PageDown:
        if (reader)
            reader->WordPageForward();
        return true;
    case Qt::Key_Left:
        if (reader)
            reader->WordBack();
        return true;
    case Qt::Key_Right:
        if (reader) {
            // Stepping by hand also pauses the reader, so the word reached stays on show.
            // OnForwardClick does the same.
            reader->AdvanceToNextWord(true);
            reader->PauseForManualNavigation();
        }
        return true;
    case Qt::Key_Up:
        IncreaseSingleWordSpeed();
        return true;
    case Qt::Key_Down:
        DecreaseSingleWordSpeed();
        return true;
    default:
        return false;
    }
}

bool ReadingSession::HandleMarqueeKey(int key)
{
    const bool hasReader = m_lineReader != nullptr;
    switch (key) {
    case Qt::Key_Space:
        if (hasReader)
            m_lineReader->LineStartStop();
        return true;
    case Qt::Key_PageUp:
        if (hasReader)
            m_lineOverlay.PageBack();
        return true;
    case Qt::Key_PageDown:
        if (hasReader)
            m_lineOverlay.PageForward();
        return true;
    case Qt::Key_Left:
        // Motion lasts as long as the key is held: -1 moves back, 1 forward, and HandleMediaKeyUp
        // ends it.
        if (hasReader)
            m_lineOverlay.BeginDirectionalMotion(-1);
        return true;
    case Qt::Key_Right:
        if (hasReader)
            m_lineOverlay.BeginDirectionalMotion(1);
        return true;
    case Qt::Key_Up:
        ChangeLineSpeed(1);
        return true;
    case Qt::Key_Down:
        ChangeLineSpeed(-1);
        return true;
    default:
        return false;
    }
}

bool ReadingSession::HandleCleanKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        // The first argument is the direction, true for down; the second is true for the page keys
        // and false for the arrows.
        m_cleanOverlay.Scroll(false, true);
        return true;
    case Qt::Key_PageDown:
        m_cleanOverlay.Scroll(true, true);
        return true;
    case Qt::Key_Up:
        m_cleanOverlay.Scroll(false, false);
        return true;
    case Qt::Key_Down:
        m_cleanOverlay.Scroll(true, false);
        return true;
    case Qt::Key_Home:
        m_cleanOverlay.ScrollToEdge(false);
        return true;
    case Qt::Key_End:
        m_cleanOverlay.ScrollToEdge(true);
        return true;
    default:
        return false;
    }
}

bool ReadingSession::HandleMediaKeyUp(int key)
{
    // m_readingViewSelected is not asked here, so an arrow released after the view was switched
    // still ends its motion.
    if (m_activeMode != MarqueeMode)
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_lineReader) {
            m_lineOverlay.EndDirectionalMotion();
            // A line that was paused before the key was held stays paused; otherwise the frame
            // loop goes on.
            if (!m_lineOverlay.IsPaused())
                m_lineOverlay.StartAnimationFrameLoop();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down acted on the press; their release is taken too, so that it does not go
        // elsewhere on its own.
        return true;
    default:
        return false;
    }
}

void ReadingSession::OnBackClick()
{
    if (m_activeMode == FocusMode && m_wordReader)
        m_wordReader->WordBack();
    else if (m_activeMode == MarqueeMode && m_lineReader)
        m_lineOverlay.ApplyTapBoost(-1);
}

void ReadingSession::OnForwardClick()
{
    if (m_activeMode == FocusMode && m_wordReader) {
        m_wordReader->AdvanceToNextWord(true);
        m_wordReader->PauseForManualNavigation();
    } else if (m_activeMode == MarqueeMode && m_lineReader) {
        m_lineOverlay.ApplyTapBoost(1);
    }
}

void ReadingSession::OnPlayPauseClick()
{
    if (m_activeMode == FocusMode && m_wordReader)
        m_wordReader->WordStartStop();
    else if (m_activeMode == MarqueeMode && m_lineReader)
        m_lineReader->LineStartStop();
}

void ReadingSession::OnUpClick()
{
    if (m_activeMode == FocusMode)
        IncreaseSingleWordSpeed();
    else if (m_activeMode == MarqueeMode)
        ChangeLineSpeed(1);
}

void ReadingSession::OnDownClick()
{
    if (m_activeMode == FocusMode)
        DecreaseSingleWordSpeed();
    else if (m_activeMode == MarqueeMode)
        ChangeLineSpeed(-1);
}

void ReadingSession::IncreaseSingleWordSpeed()
{
    if (!m_wordReader)
        return;
    m_wordReader->WordSpeechIncrease();
    // The level is read back from the reader, which decides the result of the step, and kept so
    // that the next opening starts with it.
    m_wordSpeedLevel = m_wordReader->SpeedLevel();
    ReportSpeeds();
}

void ReadingSession::DecreaseSingleWordSpeed()
{
    if (!m_wordReader)
        return;
    m_wordReader->WordSpeechDecrease();
    m_wordSpeedLevel = m_wordReader->SpeedLevel();
    ReportSpeeds();
}

void ReadingSession::ChangeLineSpeed(double delta)
{
    if (!m_lineReader)
        return;
    m_lineOverlay.UpdateBaseSpeed(delta);
    // Read back in the same way, so the stored and reported factor is the one the overlay really
    // uses.
    m_lineSpeedFactor = m_lineOverlay.BaseSpeedFactor();
    ReportSpeeds();
}

void ReadingSession::ReportSpeeds()
{
    Q_EMIT ReadingModeSpeedChanged(m_wordSpeedLevel, m_lineSpeedFactor);
}

void ReadingSession::SetReadingModeSpeeds(int wordSpeedLevel, double lineSpeedFactor)
{
    m_wordSpeedLevel = std::clamp(wordSpeedLevel, MinimumWordSpeedLevel, MaximumWordSpeedLevel);
    // std::clamp would pass a NaN through, because each comparison with it is false, so it becomes
    // 0 first. A factor of -2 also gives 0, and infinity gives the maximum.
    m_lineSpeedFactor = std::isnan(lineSpeedFactor) ? 0.0 : std::clamp(lineSpeedFactor, 0.0, MaximumLineSpeedFactor);
    // A running reader takes the new speed at once; without one, the stored values wait for
    // PresentText. ReadingModeSpeedChanged is not emitted, so a listener that stores speeds is not
    // called for values it has just supplied.
    if (m_wordReader)
        m_wordReader->SetSpeedLevel(m_wordSpeedLevel);
    if (m_lineReader)
        m_lineOverlay.SetBaseSpeedFactor(m_lineSpeedFactor);
}

void ReadingSession::CancelSpeechAction()
{
    // Blanks the word on show and has the simplified text refreshed. The readers and the active
    // mode are left as they are.
    m_wordOverlay.SetCurrentWord(QString());
    m_wordOverlay.UpdateDisplayedWord();
    m_cleanOverlay.UpdateDisplayedText();
}

} // namespace qzo
