// The browser window's side that follows the page: navigations, in-page routes, the
// window title, the last visited address and the page's messages to the window.
#include "browser/LexoraWindow.h"

#include "browser/pdf/WindowPdfWorkflow.h"

#include "browser/chrome/AddressBarAttentionFade.h"
#include "browser/chrome/ReadingSettingsApplier.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ReadingSettingsTexts.h"

#include "browser/ClientRouteCoalescer.h"
#include "browser/ClientRouteRules.h"
#include "browser/LexoraAddressUtilities.h"
#include "browser/WindowPageMessage.h"
#include "browser/WindowTitleRule.h"
#include "core/AppConfig.h"
#include "core/visuals/GlobalAccentResources.h"
#include "webview/manipulators/ScrollManipulator.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include <limits>

namespace qzo {

Q_DECLARE_LOGGING_CATEGORY(lcWindow)

namespace {

// Runs the action when the scope ends, also when an exception leaves it.
template <typename Action>
class ScopeExit
{
public:
    explicit ScopeExit(Action action)
        : m_action(std::move(action))
    {
    }
    // In a coroutine this also runs at a co_return and when a suspended frame is destroyed, so an
    // action that uses the window may first have to check that it still exists.
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

// Compares whole strings without regard to case: "/Page" and "/page" are one address here, while
// "/page" and "/page/" are two.
bool SameAddress(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Meant to run once: the connections made here are not dropped first, so a second run would
// deliver their signals twice. The coalescer is built first because page messages hand routes to
// it without checking that it exists.
void LexoraWindow::InitializeEventHandlers()
{
    m_routeCoalescer = std::make_unique<ClientRouteCoalescer>([this](WebRouteChangedPayload route) {
        StartDetached(HandleWebRouteChangedAsync(std::move(route)), "following a page route");
    });
    connect(m_webView, &WebViewControl::WebViewRecreated, this, [this] { AttachWebViewEventHandlers(); });
    connect(m_webView, &WebViewControl::JavascriptMessage, this, &LexoraWindow::OnJavascriptMessage);
    connect(m_webView, &WebViewControl::ReadingModeRestoredAfterNavigation, this,
        &LexoraWindow::OnReadingModeRestoredAfterNavigation);
    connect(m_webView, &WebViewControl::ReadingModeSpeedChanged, this, &LexoraWindow::OnReadingModeSpeedChanged);
    InitializeReadingModeHandlers();
    // The host keeps the selection for the reading modes itself; the window only listens.
    connect(m_webView, &WebViewControl::SelectionChanged, this, [](const QString&) {});
    connect(m_webView, &WebViewControl::AccessibilityPatchesApplied, this, &LexoraWindow::OnAccessibilityPatchesApplied);
    AttachWebViewEventHandlers();
}

// A disconnect with a null slot drops every connection from that signal to this window, the lambda
// included, because the window is its context object. A handler for one of these three signals
// that was connected to the window elsewhere would be dropped along with them.
void LexoraWindow::AttachWebViewEventHandlers()
{
    // Each handler is attached exactly once however often this runs.
    disconnect(m_webView, &WebViewControl::NavigationCompleted, this, nullptr);
    disconnect(m_webView, &WebViewControl::SourceChanged, this, nullptr);
    // Slots run in the order they were connected: the window's own handler, which may begin a
    // newer mask for the settled route, comes before the unmasking.
    connect(m_webView, &WebViewControl::NavigationCompleted, this, &LexoraWindow::MainWebViewControl_NavigationCompleted);
    connect(m_webView, &WebViewControl::NavigationCompleted, this,
        [this](const WebViewControlNavigationCompletedEventArgs& args) {
            StartDetached(OnMainWebViewNavigationCompletedForReadabilityLoadMask(args.IsSuccess), "unmasking the page");
        });
    connect(m_webView, &WebViewControl::SourceChanged, this, &LexoraWindow::MainWebViewControl_SourceChanged);
    disconnect(m_webView, &WebViewControl::DocumentTitleChanged, this, nullptr);
    connect(m_webView, &WebViewControl::DocumentTitleChanged, this, &LexoraWindow::OnDocumentTitleChanged);
}

// Lifts the mask that a navigation put over the page. A successful load is styled first; a failed
// one skips the styling and the mask goes as soon as the scope ends, so an error does not leave
// the view covered.
QCoro::Task<> LexoraWindow::OnMainWebViewNavigationCompletedForReadabilityLoadMask(bool success)
{
    if (!m_config->HidePageUntilReadabilityApplied)
        co_return;
    // The mask the navigation began (not merely the latest one: a restyling may have begun its own
    // meanwhile): shown until the page wears its reading settings.
    const std::optional<int> mask = m_webView->NavigationReadabilityLoadMaskKey();
    if (!mask)
        co_return;
    QPointer<LexoraWindow> guard(this);
    ScopeExit hideMask([this, guard, mask] {
        if (guard)
            HideReadabilityLoadMaskIfCurrent(mask);
    });
    if (success)
        co_await m_readingSettings->Applier().ApplyWebPageReadabilityManipulations(true);
}

void LexoraWindow::MainWebViewControl_NavigationCompleted(const WebViewControlNavigationCompletedEventArgs& args)
{
    const QString address = m_webView->CurrentAddressString();
    if (args.IsSuccess) {
        UpdateLastVisitedAddress(address);
        // The title is read for the page now shown: its address is noted first.
        if (!address.trimmed().isEmpty())
            m_currentPageAddress = address;
        // Raised before the read starts, so the answer to an earlier request sees a different
        // number and is dropped instead of overwriting the newer title.
        const int titleRequest = ++m_titleRequestId;
        StartDetached(RefreshWindowTitleFromCurrentPageAsync(titleRequest), "reading the page title");
        if (!address.trimmed().isEmpty())
            ScheduleRouteSettledVisualReapply(address);
    } else {
        ApplyConfiguredWindowTitle(QString(), address);
    }
    OnNavigationCompleted();
}

void LexoraWindow::MainWebViewControl_SourceChanged(const QString& address)
{
    // A route of the page being left never follows the new one.
    if (m_routeCoalescer)
        m_routeCoalescer->Discard();
    UpdateScriptsIndicator(AccessibilityPatchApplyResult::Empty());
    OnSourceChanged(address);
}

// Serves real source changes and in-page routes alike, so a route also resets the scroll position
// and the read mode. The pipeline runs on a later turn; the address travels with it by value,
// because the view may show another one by then.
void LexoraWindow::OnSourceChanged(const QString& address)
{
    DismissZoomStepCover();
    Post([this, address] { RunSourcePipeline(address); }, UiPriority::Default);
}

void LexoraWindow::RunSourcePipeline(const QString& address)
{
    QString shown = address;
    if (shown.trimmed().isEmpty())
        shown = m_webView->CurrentAddressString();
    if (!shown.trimmed().isEmpty() && !m_addressBarTypingSession)
        m_urlBox->setText(shown);
    // A favicon still on its way for the previous page is dropped.
    ++m_faviconRequestId;
    // The flag counts for one source: ReloadCurrentPage sets it, the next source keeps its scroll
    // position and clears it, and the one after that is reset again.
    if (m_preserveScrollOnNextSource)
        m_preserveScrollOnNextSource = false;
    else
        m_webView->ResetScrollPosition();
    // The pair is left by ShowInFreshWebViewAsync and used once, for its own address only. If it
    // holds "a.html" with mode 2, a source "b.html" gets the default mode and the pair waits on; a
    // later "A.html" takes mode 2 and clears it. The reported address is compared, not the
    // fallback in shown.
    if (m_readModeKeptForSource && m_readModeKeptForSource->first.compare(address, Qt::CaseInsensitive) == 0) {
        m_config->SelectedAccessibilityReadMode = m_readModeKeptForSource->second;
        m_readModeKeptForSource.reset();
    } else {
        m_config->SelectedAccessibilityReadMode = ReadModes::Default;
    }
    m_webView->SwitchBuffer(PageBackgroundColor());
    ColorMediaControlBar();
    SetMediaControlBarVisible(false);
    UpdatePdfViewerHotKeyStateForAddress(shown);
    Q_EMIT SourcePipelineFinished();
}

// Hands out the number of the newest pipeline; a run whose number differs from the member has been
// overtaken. After 2147483647 comes 1, since adding one would overflow the signed type.
std::int32_t LexoraWindow::BeginNavigationPipeline()
{
    m_navigationPipelineId = m_navigationPipelineId == std::numeric_limits<std::int32_t>::max() ? 1 : m_navigationPipelineId + 1;
    return m_navigationPipelineId;
}

void LexoraWindow::OnNavigationCompleted()
{
    // Taken now, not inside the posted action. With completions 7 and 8 close together both runs
    // start, but 7 finds 8 in m_navigationPipelineId after its first await and stops.
    const std::int32_t id = BeginNavigationPipeline();
    Post([this, id] { StartDetached(RunNavigationPipeline(id), "navigation pipeline"); }, UiPriority::Default);
}

// Finishes a navigation: settings first, then the listeners and bridges, then the view is shown
// and the focus given out. Each await may let a newer navigation in, so the id is compared after
// each one, and an overtaken run leaves the remaining steps to the newer run.
QCoro::Task<> LexoraWindow::RunNavigationPipeline(std::int32_t id)
{
    QString shown = m_webView->CurrentAddressString();
    if (shown.trimmed().isEmpty())
        shown = m_webView->RequestedAddress().value_or(QString());
    if (!shown.trimmed().isEmpty() && !m_addressBarTypingSession)
        m_urlBox->setText(shown);
    QueueAddressBarFaviconRefresh();
    UpdateAddressBarIconForCurrentInput();

    co_await ApplyCurrentSettingsAsync();
    if (id != m_navigationPipelineId)
        co_return;
    ColorMediaControlBar();
    SetMediaControlBarVisible(m_webView->ReadingSession().IsMediaControlActive());

    // The selection shows in the scheme's colours exchanged (white on black without a scheme).
    const std::pair<Color, Color> scheme = ReadingSettingsTexts::RetrieveColorScheme(*m_config);
    const bool customSelection = m_config->SelectedSchemeName && !m_config->SelectedSchemeName->isEmpty();
    QPointer<LexoraWindow> guard(this);
    co_await m_webView->AddTextSelectionListener(customSelection, scheme.second, scheme.first);
    if (!guard || id != m_navigationPipelineId)
        co_return;

    // The page's keyboard and pointer bridges: control-mode lock, zoom, cursor and key relay.
    m_webView->AddOperationModeIntercept();
    m_webView->AddZoomListener(m_config->ZoomFactor);
    m_webView->AddCursorListener();
    m_webView->AddGestureListener();
    if (id != m_navigationPipelineId)
        co_return;
    m_webView->SetScrollManipulator(std::make_shared<ScrollManipulator>(*m_webView));

    m_webView->ShowWebView();
    // Control mode survives a navigation, except one submitted from the address bar. With the mode
    // on and nothing submitted this is false and the focus stays put; with a submitted address it
    // is true, the mode ends and the page gets the keyboard. The flag is cleared once read, so it
    // counts for one navigation.
    const bool pageGetsKeyboard = !m_controlMode || m_addressBarSubmitted;
    m_addressBarSubmitted = false;
    if (pageGetsKeyboard) {
        m_controlMode = false;
        QueueWebViewBrowseFocusRestore();
    }
    // ReloadCurrentPage measures its debounce from this moment, so a reload asked for right after
    // the page is ready is ignored.
    m_lastReloadOrNavigationTime = m_clock->UtcNow();
    Q_EMIT NavigationPipelineFinished(id);
}

QCoro::Task<> LexoraWindow::ApplyCurrentSettingsAsync(bool alsoApplyReadMode)
{
    m_readingSettings->ClampConfiguredPageZoom();
    const std::optional<int> mask = BeginReadabilityLoadMaskIfEnabled();
    QPointer<LexoraWindow> guard(this);
    ScopeExit hideMask([this, guard, mask] {
        if (guard)
            HideReadabilityLoadMaskIfCurrent(mask);
    });
    // The read mode chosen before (the settings panel covered it, or a new document replaced the
    // page) is entered again.
    if (alsoApplyReadMode) {
        co_await ApplyReadModeAsync(m_config->SelectedAccessibilityReadMode, true, true);
        if (!guard)
            co_return;
    }
    co_await m_readingSettings->Applier().ApplyWebPageReadabilityManipulations(m_config->HidePageUntilReadabilityApplied);
    if (!guard)
        co_return;
    GlobalAccentResources::ApplyGlobalAccent(m_config->GlobalAccentColor);
    ApplyAddressBarLexoraTheme();
    m_webView->SetUseApplicationCursor(m_config->UseApplicationCursor);
    HandCursorLooksToHost();
    EnsureCursorStateApplied(false);
    m_webView->SetInspectEnabled(m_config->InspectEnabled);
    m_webView->SetVisualCrashPreventionEnabled(m_config->VisualCrashPreventionEnabled);
    m_webView->SetReadabilityLoadMaskEnabled(m_config->HidePageUntilReadabilityApplied);
    m_webView->AddZoomListener(m_config->ZoomFactor);
    UpdateDebugOverlayState();
    // Comes last, because the styling, the zoom and the read mode can change the layout that the
    // scroll position refers to.
    co_await m_webView->RestoreScrollPosition();
}

// Gives the background of the selected scheme if it is enabled and of the fixed kind. No
// selection, an unknown name, a disabled scheme or another kind all end in white. Of two schemes
// with one name, a disabled first one is passed over and the second can still match.
QColor LexoraWindow::PageBackgroundColor() const
{
    if (m_config->SelectedSchemeName && !m_config->SelectedSchemeName->isEmpty()) {
        for (const CustomColorScheme& scheme : m_config->CustomColorSchemes) {
            if (scheme.Name == m_config->SelectedSchemeName && scheme.IsEnabled
                && scheme.Kind == CustomColorSchemeKind::Fixed)
                return QColor::fromRgba(scheme.Background.ToArgb());
        }
    }
    return QColor(Qt::white);
}

// An empty result means that masking is off; callers pass it on unchanged, and
// HideReadabilityLoadMaskIfCurrent does nothing with it. A key that is returned has to reach that
// method, or the mask stays up.
std::optional<int> LexoraWindow::BeginReadabilityLoadMaskIfEnabled()
{
    if (!m_config->HidePageUntilReadabilityApplied)
        return std::nullopt;
    return m_webView->BeginReadabilityLoadMask();
}

void LexoraWindow::HideReadabilityLoadMaskIfCurrent(std::optional<int> key)
{
    if (key)
        m_webView->HideReadabilityLoadMask(*key);
}

// ---- Client routes -------------------------------------------------------------------------

QCoro::Task<> LexoraWindow::HandleWebRouteChangedAsync(WebRouteChangedPayload payload)
{
    const QString address = payload.Url.value_or(QString()).trimmed();
    if (address.isEmpty())
        co_return;
    const QString reason = payload.Reason.value_or(QString());
    // The report comes from the page: only a route within the origin of the document shown now
    // counts (the report may have waited while another page began).
    if (!ClientRouteRules::IsAcceptableRouteAddress(address, m_webView->CurrentAddressString())) {
        qCWarning(lcWindow) << "ignored a route report outside the page's origin";
        co_return;
    }
    // A new address runs the steps of a page change without a load. For an address already noted
    // only the bar text and the styling are refreshed, and the bridge's initial report for it
    // changes nothing, since whatever noted the address has already planned the restyling.
    if (!SameAddress(address, m_currentPageAddress)) {
        m_currentPageAddress = address;
        UpdateScriptsIndicator(AccessibilityPatchApplyResult::Empty());
        m_webView->RecordClientRoute(address, ClientRouteRules::ShouldReplaceClientRouteHistoryEntry(reason));
        OnSourceChanged(address);
        UpdateLastVisitedAddress(address);
        const QString title = payload.Title.value_or(QString());
        if (title.trimmed().isEmpty()) {
            const int titleRequest = ++m_titleRequestId;
            StartDetached(RefreshWindowTitleFromCurrentPageAsync(titleRequest), "reading the page title");
        } else {
            ApplyConfiguredWindowTitle(title, address);
        }
        UpdateAddressBarForClientRoute(address);
        ScheduleRouteSettledVisualReapply(address);
    } else if (!ClientRouteRules::IsInitialBridgeRouteReport(reason)) {
        UpdateAddressBarForClientRoute(address);
        ScheduleRouteSettledVisualReapply(address);
    }
    co_return;
}

void LexoraWindow::UpdateAddressBarForClientRoute(const QString& address)
{
    // Widgets may only be touched on their own thread. From another one the call posts itself and
    // returns; the typing session is then checked when the posted call runs.
    if (QThread::currentThread() != thread()) {
        Post([this, address] { UpdateAddressBarForClientRoute(address); }, UiPriority::Input);
        return;
    }
    if (!m_addressBarTypingSession)
        m_urlBox->setText(address);
}

void LexoraWindow::ScheduleRouteSettledVisualReapply(const QString& address)
{
    if (m_pdfWorkflow->IsPdfDocumentActiveForAddress(address))
        return;
    // Overtakes a call that is still waiting: if 4 sleeps and a new route makes this 5, then 4
    // wakes up, finds itself outdated and only lifts its own mask.
    const int generation = ++m_routeSettleGeneration;
    // The mask starts here, before the delay, so the page is covered while it settles as well. Its
    // key goes with the coroutine, whose scope end lifts it.
    StartDetached(ReapplyVisualSettingsAfterRouteSettledAsync(address, generation, BeginReadabilityLoadMaskIfEnabled()),
        "re-applying the reading settings");
}

QCoro::Task<> LexoraWindow::ReapplyVisualSettingsAfterRouteSettledAsync(
    QString address, int generation, std::optional<int> loadMaskKey)
{
    QPointer<LexoraWindow> guard(this);
    ScopeExit hideMask([this, guard, loadMaskKey] {
        if (guard)
            HideReadabilityLoadMaskIfCurrent(loadMaskKey);
    });
    co_await Delay(RouteSettleDelay);
    if (m_pdfWorkflow->IsPdfDocumentActiveForAddress(address))
        co_return;
    // The number alone is not enough: a route to a PDF leaves the generation as it is, and
    // NavigateToAddressAsync clears m_currentPageAddress without raising it. The address check
    // catches both.
    const auto isCurrent = [this, &address, generation] {
        return generation == m_routeSettleGeneration && SameAddress(m_currentPageAddress, address);
    };
    if (!isCurrent())
        co_return;
    co_await m_colorLock.Acquire();
    {
        // The inner block gives the lock back before the zoom and the patches, also when the
        // styling throws.
        ScopeExit release([this] { m_colorLock.Release(); });
        // Checked again, since the wait for the lock may have been long enough for another route
        // to take over. An outdated call still releases the lock, and the check after the block
        // ends it.
        if (isCurrent() && !m_pdfWorkflow->IsPdfDocumentActiveForAddress(address)) {
            m_webView->SwitchBuffer(PageBackgroundColor());
            co_await m_readingSettings->Applier().ApplyWebPageReadabilityManipulations(false);
        }
    }
    if (!isCurrent())
        co_return;
    m_webView->AddZoomListener(m_config->ZoomFactor);
    co_await m_webView->ApplyAccessibilityPatchesAsync(address);
    if (!guard)
        co_return;
    Q_EMIT RouteSettledReapplied(address);
}

// ---- Title and last visited address --------------------------------------------------------

QCoro::Task<> LexoraWindow::RefreshWindowTitleFromCurrentPageAsync(int requestId)
{
    QString address = m_currentPageAddress;
    if (address.trimmed().isEmpty())
        address = m_webView->CurrentAddressString();
    if (!m_config->UsePageTitleAsWindowTitle) {
        ApplyConfiguredWindowTitle(QString(), address);
        co_return;
    }
    QPointer<LexoraWindow> guard(this);
    QString title;
    try {
        title = co_await m_webView->EvaluateScriptAsync(QStringLiteral("document.title || ''"), TitleTimeout);
    } catch (const std::exception&) {
        title.clear();
    }
    if (!guard || requestId != m_titleRequestId)
        co_return;
    // A document the engine shows itself (a PDF) has no title a script can read: the engine's own
    // title stands in, unless it is only the address again.
    if (title.trimmed().isEmpty())
        title = EngineDocumentTitle(address);
    ApplyConfiguredWindowTitle(title, address);
}

// Returns an empty string when there is no view, no title or only the address repeated. The two
// are compared as text and then as URLs, so a title that spells the same address differently is
// caught too.
QString LexoraWindow::EngineDocumentTitle(const QString& address) const
{
    const QWebEngineView* view = m_webView->NativeWebView();
    const QString title = view ? view->title().trimmed() : QString();
    if (title.isEmpty() || title == address.trimmed() || QUrl(title) == QUrl(address.trimmed()))
        return QString();
    return title;
}

void LexoraWindow::OnDocumentTitleChanged()
{
    // The engine's PDF viewer names its document only after the load has finished.
    const QString address = m_webView->CurrentAddressString();
    // Ordinary pages get their title through the script instead. For a PDF, an empty engine title
    // leaves the window title as it stands.
    if (!m_config->UsePageTitleAsWindowTitle || !WebViewControl::IsNativePdfAddress(address))
        return;
    const QString title = EngineDocumentTitle(address);
    if (!title.isEmpty())
        ApplyConfiguredWindowTitle(title, address);
}

void LexoraWindow::ApplyConfiguredWindowTitle(const QString& pageTitle, const QString& address)
{
    if (QThread::currentThread() != thread()) {
        Post([this, pageTitle, address] { ApplyConfiguredWindowTitle(pageTitle, address); }, UiPriority::Input);
        return;
    }
    setWindowTitle(WindowTitleRule::ComposeWindowTitle(m_config->UsePageTitleAsWindowTitle, pageTitle, address, DataFolder()));
}

void LexoraWindow::UpdateLastVisitedAddress(const QString& address)
{
    if (const std::optional<QString> remembered = WindowTitleRule::LastVisitedAddressFor(address, DataFolder()))
        m_config->LastVisitedUrl = *remembered;
}

bool LexoraWindow::IsGeneratedApplicationPageAddress(const QString& address) const
{
    return LexoraAddressUtilities::IsGeneratedApplicationPageAddress(address, DataFolder());
}

// ---- Reading-mode reports ------------------------------------------------------------------

void LexoraWindow::OnReadingModeRestoredAfterNavigation(int mode)
{
    if (mode == 0 || m_pdfWorkflow->IsPdfDocumentActiveForAddress(m_webView->CurrentAddressString()))
        return;
    // Keeps the cast within 1 to 3. A report of 2 stores the mode and shows the bar, 1 stores it
    // and hides the bar, and 4 leaves the stored mode alone and hides the bar.
    if (mode >= 1 && mode <= 3)
        m_config->SelectedAccessibilityReadMode = static_cast<ReadModes>(mode);
    SetMediaControlBarVisible(mode == 2 || mode == 3);
}

void LexoraWindow::OnReadingModeSpeedChanged(int wordSpeedLevel, double lineSpeedFactor)
{
    m_config->SingleWordReadingSpeedLevel = wordSpeedLevel;
    m_config->SingleLineReadingSpeedFactor = lineSpeedFactor;
}

// ---- Back, forward, reload -----------------------------------------------------------------

QCoro::Task<> LexoraWindow::ReloadCurrentPage(bool keepScroll)
{
    const QDateTime now = m_clock->UtcNow();
    if (m_lastReloadOrNavigationTime.isValid() && m_lastReloadOrNavigationTime.msecsTo(now) < ReloadDebounce.count())
        co_return;
    QString address = m_currentPageAddress;
    if (address.trimmed().isEmpty())
        address = m_webView->CurrentAddressString();
    // A PDF on screen is reloaded from the file it was opened from.
    if (m_pdfWorkflow && !m_pdfWorkflow->LastOpenedPdfAddress().isEmpty()
        && m_pdfWorkflow->IsCurrentPdfDocumentActive())
        address = m_pdfWorkflow->LastOpenedPdfAddress();
    if (address.trimmed().isEmpty())
        co_return;
    // Both marks have to be set before the load starts: RunSourcePipeline uses up the first one
    // when the new source arrives.
    if (keepScroll) {
        m_preserveScrollOnNextSource = true;
        m_webView->SetRestoreScrollAfterNextNavigation(true);
    }
    QPointer<LexoraWindow> guard(this);
    m_webView->RevalidateNextNavigation();
    co_await m_webView->RenderHTMLWithFreshWebView(address, false, !keepScroll);
    if (guard)
        m_lastReloadOrNavigationTime = m_clock->UtcNow();
}

QCoro::Task<> LexoraWindow::PreviousUrl()
{
    if (!TryStartShortcutAction(m_backStamp))
        co_return;
    co_await m_webView->PreviousURL();
}

QCoro::Task<> LexoraWindow::NextUrl()
{
    if (!TryStartShortcutAction(m_forwardStamp))
        co_return;
    co_await m_webView->NextURL();
}

// ---- Page messages -------------------------------------------------------------------------

void LexoraWindow::OnJavascriptMessage(const QString& message, const QString& documentAddress)
{
    // The references are only sure to last as long as the signal call; the coroutine therefore
    // takes both strings by value.
    StartDetached(DispatchJavascriptMessageAsync(message, documentAddress), "page message");
}

// Turns one page message into at most one action. What the parser finds decides the branch, and a
// message that fits none of them is dropped without effect.
QCoro::Task<> LexoraWindow::DispatchJavascriptMessageAsync(QString message, QString documentAddress)
{
    const QString shown = m_webView->CurrentAddressString();
    WindowPageMessage::Context context;
    context.AddressBarCaptureOn = m_addressBarTypingSession;
    // The address has to be one of the application's own pages and its file name has to begin with
    // "start_" in either case: "Start_a.html" passes, "restart_a.html" does not. Such a file name
    // alone does not make a web page the start page.
    context.StartPageShown = IsGeneratedApplicationPageAddress(shown)
        && QFileInfo(QUrl(shown).toLocalFile()).fileName().startsWith(QLatin1String("start_"), Qt::CaseInsensitive);
    WindowPageMessage::Parsed parsed = WindowPageMessage::Parse(message, context);
    if (std::holds_alternative<WindowPageMessage::FocusAddress>(parsed)) {
        FocusAddressBarFromStartPage();
    } else if (auto* route = std::get_if<WebRouteChangedPayload>(&parsed)) {
        // Only the document that sent the route speaks for it, and only while it is the one shown.
        if (ClientRouteRules::IsAcceptableRouteFromDocument(route->Url.value_or(QString()), documentAddress, shown))
            m_routeCoalescer->Offer(std::move(*route));
        else
            qCDebug(lcWindow) << "ignored a route report outside its document's origin";
    } else if (const auto* typed = std::get_if<WebAddressBarPayload>(&parsed)) {
        QString type = typed->Type.value_or(QString());
        QString text = typed->Text.value_or(QString());
        QString command = typed->Command.value_or(QString());
        co_await HandleAddressBarPipedInputAsync(std::move(type), std::move(text), std::move(command));
    } else if (const auto* key = std::get_if<WebKeyboardShortcutPayload>(&parsed)) {
        HandleWebKeyboardShortcut(*key);
    }
}

void LexoraWindow::FocusAddressBarFromStartPage()
{
    if (!m_config->IsBrowser)
        return;
    // Posted rather than run here, so the focus moves on a turn after the page message that asked
    // for it has been handled.
    Post([this] {
        m_urlBox->setFocus(Qt::OtherFocusReason);
        m_urlBox->selectAll();
        BeginAddressBarTypingSession();
    }, UiPriority::Input);
    Post([this] {
        if (m_addressBarAttentionFade)
            m_addressBarAttentionFade->ShowAddressBarAttentionFade();
    }, UiPriority::Render);
}

} // namespace qzo
