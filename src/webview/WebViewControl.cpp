/*
 * Hosts a Qt WebEngine view in a stack of layers and runs its navigation, history, scripts and
 * cursor state. A request enters through RenderHTMLCore, which resolves the address, resets the
 * per-page state and starts the load; the page's signals then return through
 * OnNativeNavigationStarted and OnNativeNavigationCompleted. Those handlers compare the sending
 * page with m_page, so reports from a replaced view are dropped. The loaded flag, the skip flag
 * and the coalescing deadline tie request and reports together, and the order in which they are
 * set decides what reaches the history.
 */
#include "webview/WebViewControl.h"

#include "core/EventReceiver.h"
#include "core/SharedDataPaths.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/HostWebPage.h"
#include "webview/NullReadingSession.h"
#include "webview/PageReadingDrivers.h"
#include "webview/PageMessageChannel.h"
#include "webview/CompletionSource.h"
#include <QTimer>
#include "webview/WebMessageChannelScript.h"
#include "webview/ReadabilityLoadMask.h"
#include "core/UiDispatcher.h"
#include "webview/WebView2DevToolsUtilities.h"
#include "webview/WebViewScriptResources.h"
#include "webview/WebViewSurfaceKeeper.h"
#include "webview/WebViewProfile.h"
#include "webview/patches/AccessibilityPatchCatalog.h"
#include "webview/patches/AccessibilityPatchManager.h"
#include "webview/manipulators/AdvancedColorManipulator.h"
#include "webview/manipulators/BionicWeightManipulator.h"
#include "webview/manipulators/BoldWeightManipulator.h"
#include "webview/manipulators/ColorManipulator.h"
#include "webview/manipulators/CursorManipulator.h"
#include "webview/manipulators/FontFamilyManipulator.h"
#include "webview/manipulators/ItalicWeightManipulator.h"
#include "webview/manipulators/NormalWeightManipulator.h"
#include "webview/manipulators/OperationModeManipulator.h"
#include "webview/manipulators/ScrollManipulator.h"
#include "webview/manipulators/ZoomManipulator.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/json/AotJsonUtilities.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QThread>
#include <QUrl>
#include <QWebEngineHttpRequest>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qzo {

WebViewControl::WebViewControl(QWidget* parent)
    : WebViewControl(WebViewHostServices{}, parent)
{
}

// A clock, profile or reading session passed in directly is borrowed and must outlive the control,
// since the destructor still calls the session. Whatever is not supplied is created here, the
// profile as a child of the control.
WebViewControl::WebViewControl(WebViewHostServices services, QWidget* parent)
    : QWidget(parent)
{
    if (services.Clock) {
        m_clock = services.Clock;
    } else {
        m_ownedClock = std::make_unique<QtHostClock>();
        m_clock = m_ownedClock.get();
    }
    if (services.ReadingSession) {
        m_readingSession = services.ReadingSession;
    } else if (services.ReadingSessionFactory) {
        m_ownedReadingSession = services.ReadingSessionFactory(*this);
        m_readingSession = m_ownedReadingSession.get();
    } else {
        m_ownedReadingSession = std::make_unique<NullReadingSession>();
        m_readingSession = m_ownedReadingSession.get();
    }
    m_profile = services.Profile;
    if (!m_profile) {
        m_profile = WebViewProfile::CreatePersistent(
            QDir(SharedDataPaths::LocalDataDirectory()).filePath(QString::fromLatin1(WebViewProfile::FolderName)), this);
    }
    // The epoch lies before any current time, so the first navigation finds no open window and
    // adds a history entry instead of replacing one.
    m_coalescingDeadline = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    m_patchManager = std::make_unique<AccessibilityPatchManager>(AccessibilityPatchCatalog::LoadBuiltIn());

    // Must run before the load mask and the web view are created: the mask is handed
    // m_loadMaskLayer and the view takes m_screenBuffer as its parent, and both pointers are set
    // in here.
    InitializeComponent();

    // The lambdas read m_page and m_isPageLoaded at the moment of each call, so the runner keeps
    // working after the view is recreated. A call made while there is no page throws.
    m_scriptRunner = new ScriptRunner(
        *m_clock,
        [this](const QString& script, std::function<void(QString)> done) {
            if (!m_page)
                throw std::runtime_error("no web view");
            m_page->runJavaScript(script, [done = std::move(done)](const QVariant& value) {
                done(ScriptRunner::EncodeNativeResult(value));
            });
        },
        [this] { return m_isPageLoaded; },
        services.EvaluationWrapper ? services.EvaluationWrapper : ScriptRunner::EvaluationWrapper(&RuntimeWebViewScripts::Evaluate),
        this);
    m_loadMask = new ReadabilityLoadMask(*m_clock, m_loadMaskLayer, this);
    m_engineInstaller = std::make_unique<QzoEngineInstaller>(
        [this](QString script) { return InvokeScriptOnUiThreadAsync(std::move(script)); },
        [this] { return m_isPageLoaded; }, [this] { return m_pageGeneration; });
    m_surfaceKeeper = new WebViewSurfaceKeeper(*this, *m_clock, *m_readingSession, services.Screen);
    m_readingDrivers = std::make_unique<PageReadingDrivers>(
        *this, *m_clock, m_pageMessages, [this](const QString& text) { OnSelectionManipulatorChanged(text); });

    // Created last because the handlers connected to its page use the load mask, the engine
    // installer and the surface keeper built above.
    m_webView = CreateNativeWebView();
    AddLayer(m_webView, WebViewZ);
    m_readingSession->InitializeReadingSessionControls();
}

WebViewControl::~WebViewControl()
{
    AbandonPendingWork();
    // Pages must go before the profile they use; the profile may be one of our children.
    if (m_webView)
        delete m_webView;
    m_readingSession->CloseReadingTabOverlayWindow();
}

void WebViewControl::InitializeComponent()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_screenBuffer = new QWidget(this);
    m_screenBuffer->setObjectName(QStringLiteral("ScreenBuffer"));
    // The layers are placed by hand and not by a layout, so the filter watches the buffer's resize
    // events to fit them again.
    m_screenBuffer->installEventFilter(this);
    layout->addWidget(m_screenBuffer);

    m_loadMaskLayer = new QFrame(m_screenBuffer);
    m_loadMaskLayer->setObjectName(QStringLiteral("ReadabilityLoadMask"));
    m_loadMaskLayer->setAutoFillBackground(true);
    QPalette maskPalette = m_loadMaskLayer->palette();
    maskPalette.setColor(QPalette::Window, Qt::black);
    m_loadMaskLayer->setPalette(maskPalette);
    // Mouse events pass through the mask, and through the cursor canvas below, to the web view
    // lying under them.
    m_loadMaskLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loadMaskLayer->hide();
    AddLayer(m_loadMaskLayer, LoadMaskZ);

    m_cursorOverlayCanvas = new QWidget(m_screenBuffer);
    m_cursorOverlayCanvas->setObjectName(QStringLiteral("WebCursorOverlayCanvas"));
    m_cursorOverlayCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cursorOverlayCanvas->setAttribute(Qt::WA_NoSystemBackground);
    AddLayer(m_cursorOverlayCanvas, CursorOverlayZ);

    m_cursorIndicator = new QWidget(m_cursorOverlayCanvas);
    m_cursorIndicator->setObjectName(QStringLiteral("WebCursorIndicator"));
    m_cursorIndicator->setFixedSize(28, 28);
    m_cursorIndicator->hide();
}

// Sets m_page but leaves m_webView and the layer entry to the caller. The signals are connected
// before m_page is assigned, so anything the new page reports during its setup fails IsCurrentPage
// and is ignored.
QWebEngineView* WebViewControl::CreateNativeWebView()
{
    auto* view = new QWebEngineView(m_screenBuffer);
    auto* page = new HostWebPage(m_profile, view);
    view->setPage(page);
    view->show();
    ConfigureNativeWebView(view, page);
    m_page = page;
    return view;
}

void WebViewControl::ConfigureNativeWebView(QWebEngineView* view, HostWebPage* page)
{
    view->setFocusPolicy(Qt::StrongFocus);
    view->unsetCursor();

    auto* channel = new PageMessageChannel(page);
    channel->AttachTo(page);
    // The lambdas capture the page they were connected for, which lets a late signal be matched
    // against the current page after a recreation.
    connect(channel, &PageMessageChannel::MessageReceived, this,
        [this, page](const QString& message, const QString& documentAddress) {
            if (IsCurrentPage(page))
                OnJavascriptMessage(message, documentAddress);
        });
    connect(page, &HostWebPage::NavigationStarting, this,
            [this, page](const QUrl& url) { OnNativeNavigationStarted(page, url); });
    connect(page, &QWebEnginePage::loadingChanged, this, [this, page](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            OnNativeNavigationCompleted(page, WebViewControlNavigationCompletedEventArgs{true, info.url().toString()});
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus: {
            // A stopped load is reported as unsuccessful too, but only a failed one can set this
            // flag. A refused connection gives true; a failure in another domain, such as an HTTP
            // status, gives false.
            const bool noAnswer = info.status() == QWebEngineLoadingInfo::LoadFailedStatus
                && (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain
                    || info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain);
            OnNativeNavigationCompleted(page, WebViewControlNavigationCompletedEventArgs{false, info.url().toString(), noAnswer});
            break;
        }
        // Nothing to do here, because the start is handled through NavigationStarting, which also
        // brings the address.
        case QWebEngineLoadingInfo::LoadStartedStatus:
            break;
        }
    });
    connect(page, &HostWebPage::NewWindowRequested, this,
            [this, page](const QUrl& url) { OnNativeNewWindowRequested(page, url); });
    connect(page, &QWebEnginePage::titleChanged, this, [this, page] {
        if (IsCurrentPage(page))
            Q_EMIT DocumentTitleChanged();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, page](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (IsCurrentPage(page))
                    m_surfaceKeeper->OnRenderProcessTerminated(status);
            });
}

// False for null on either side, so no report gets through while RecreateWebView has m_page
// cleared.
bool WebViewControl::IsCurrentPage(const HostWebPage* page) const
{
    return page && page == m_page.data();
}

// ---- Layers --------------------------------------------------------------------------------

void WebViewControl::AddLayer(QWidget* layer, int z)
{
    if (!layer)
        return;
    // A layer that already has this parent keeps its visibility. One that comes from another
    // parent is hidden by Qt and must be shown again by its owner.
    layer->setParent(m_screenBuffer);
    // Keeps m_layers sorted by Z, with a new layer placed after those of equal Z and therefore
    // above them. With Z values 0, 10, 20, another 10 goes in at index 2.
    auto position = std::upper_bound(m_layers.begin(), m_layers.end(), z,
                                     [](int value, const Layer& entry) { return value < entry.Z; });
    m_layers.insert(position, Layer{layer, z});
    LayOutLayers();
    RestackLayers();
}

void WebViewControl::RestackLayers()
{
    // Entries of deleted widgets, such as a replaced web view, are dropped here. Raising the rest
    // from lowest to highest Z leaves the highest on top.
    std::erase_if(m_layers, [](const Layer& entry) { return entry.Widget.isNull(); });
    for (const Layer& entry : m_layers)
        entry.Widget->raise();
}

void WebViewControl::LayOutLayers()
{
    const QRect bounds = m_screenBuffer->rect();
    for (const Layer& entry : m_layers) {
        // A deleted widget's entry stays in the list until the next restack, so it can still be
        // met here as null.
        if (entry.Widget)
            entry.Widget->setGeometry(bounds);
    }
}

bool WebViewControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screenBuffer && event->type() == QEvent::Resize)
        LayOutLayers();
    return QWidget::eventFilter(watched, event);
}

void WebViewControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_readingSession->UpdateReadingTabWindowBounds();
}

void WebViewControl::ShowWebView()
{
    // Lifts any size limits on the buffer so that the layout can stretch it over the whole control
    // again.
    m_screenBuffer->setMinimumSize(0, 0);
    m_screenBuffer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Without a color the buffer stops filling its background and the palette entry turns transparent.
// The choice is remembered, and RenderHTMLCore applies it again for each request.
void WebViewControl::SwitchBuffer(std::optional<QColor> color)
{
    m_bufferColor = color;
    m_screenBuffer->setAutoFillBackground(color.has_value());
    QPalette palette = m_screenBuffer->palette();
    palette.setColor(QPalette::Window, color.value_or(QColor(Qt::transparent)));
    m_screenBuffer->setPalette(palette);
}

void WebViewControl::SetApplicationZoomFactor(double factor)
{
    // Out-of-range values go to the nearest limit, so 7 becomes 5.0. Infinity and NaN become 1.0;
    // the finite check is needed because a NaN would pass through std::clamp unchanged.
    m_applicationZoomFactor = std::isfinite(factor) ? std::clamp(factor, 0.1, 5.0) : 1.0;
}

QString WebViewControl::CurrentAddressString() const
{
    // No view gives an empty string, while a view that has loaded nothing gives about:blank, so
    // callers can tell the two apart.
    if (!m_webView)
        return QString();
    const QUrl url = m_webView->url();
    return url.isEmpty() ? QStringLiteral("about:blank") : url.toString();
}

// ---- Recreation ----------------------------------------------------------------------------

QCoro::Task<> WebViewControl::RecreateWebView()
{
    const double zoom = m_pageZoomFactor;
    m_readingSession->HideReadingPresentationImmediately();
    m_readingSession->CloseReadingTabOverlayWindow();

    if (m_webView) {
        QWebEngineView* old = m_webView;
        // Both pointers are cleared before the new view exists, so signals still arriving from the
        // old page no longer count as current. deleteLater lets a handler of the old view that is
        // still on the stack finish first.
        m_page = nullptr;
        m_webView = nullptr;
        old->hide();
        old->deleteLater();
    }
    // Receivers and manipulators were bound to the old page. They are dropped before the new one
    // can send messages.
    m_pageMessages.DropReceivers();
    DropPageManipulators();
    m_pointer.ClearFlags();

    m_webView = CreateNativeWebView();
    StartNewPageGeneration();
    m_surfaceKeeper->OnWebViewRecreated();
    AddLayer(m_webView, WebViewZ);
    ShowWebView();

    // The stored factor keeps its full value; only the value passed to the view is clamped to the
    // native range.
    m_pageZoomFactor = zoom;
    TryApplyNativeWebViewZoom(std::clamp(zoom, MinimumNativeZoom, MaximumNativeZoom));
    WebView2DevToolsUtilities::ApplyInspectMode(m_webView, m_inspectEnabled);
    RefreshCursorMode();
    Q_EMIT WebViewRecreated();
    co_return;
}

void WebViewControl::StartNewPageGeneration()
{
    // Closes the script gate until the next completion. The engine installer reads the raised
    // number through its callback, which lets it tell work begun for an earlier page from work for
    // this one.
    m_isPageLoaded = false;
    ++m_pageGeneration;
    m_engineInstaller->StartNewGeneration();
}

// ---- Navigation ----------------------------------------------------------------------------

bool WebViewControl::IsNativePdfAddress(const QString& address)
{
    // The path is tested first because it is decoded: report%2Epdf ends in .pdf there, though the
    // raw text does not contain it. The last test looks at the whole address, so view?file=a.pdf
    // counts as well, although its path ends in view.
    if (address.trimmed().isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.isRelative()) {
        const QString path = url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0
                                 ? url.toLocalFile()
                                 : url.path();
        if (path.size() >= 4 && path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            return true;
    }
    return address.contains(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

QString WebViewControl::ResolveTargetAddress(const QString& address)
{
    // An existing file becomes a file URL with an absolute path; folders, missing files and web
    // addresses come back as they are. A file URL also passes unchanged, so resolving a second
    // time in RenderHTMLCore gives the same result.
    const QFileInfo file(address);
    if (!address.isEmpty() && file.exists() && file.isFile())
        return QUrl::fromLocalFile(file.absoluteFilePath()).toString();
    return address;
}

// The page state is reset and SourceChanged is sent before the load begins. For a load started
// through NavigateNativeWebView, the later start report finds the skip flag set and neither
// records nor announces the address again.
QCoro::Task<> WebViewControl::RenderHTMLCore(QString address, bool addToHistory, bool resetScroll)
{
    try {
        const QString target = ResolveTargetAddress(address);
        if (IsNativePdfAddress(target))
            m_readingSession->SuppressReadingModeForNativeDocument();
        else
            m_readingSession->PreserveActiveReadingModeForNavigation();
        PrepareExistingWebViewForNavigation();
        SwitchBuffer(m_bufferColor);
        m_surfaceKeeper->OnNavigationRequested(target, resetScroll);
        m_requestedAddress = target;
        Q_EMIT SourceChanged(target);
        // An address the view already shows is reloaded instead of being set again.
        if (CurrentAddressString().compare(target, Qt::CaseInsensitive) == 0)
            RefreshNativeWebView(target);
        else
            NavigateNativeWebView(target);
        if (addToHistory) {
            m_history.NavigateTo(target);
            // A reload sets no skip flag. The open window makes its start report replace the entry
            // just added, where it would otherwise add a second one.
            BeginCoalescing();
        }
    } catch (...) {
        // The window learns of a failed request only through the missing completion.
    }
    co_return;
}

// The address is taken by value because the coroutine can wait for the scroll capture after the
// caller's string is gone.
QCoro::Task<> WebViewControl::RenderHTMLWithFreshWebView(QString address, bool addToHistory, bool resetScroll)
{
    const QString target = ResolveTargetAddress(address);
    if (IsNativePdfAddress(target))
        m_readingSession->SuppressReadingModeForNativeDocument();
    if (RestoreScrollAfterNextNavigation()) {
        // The page about to be replaced is the last place its scroll position can be read.
        QPointer<WebViewControl> guard(this);
        co_await m_surfaceKeeper->Scroll().CaptureScrollPositionAsync();
        // The event loop runs during the wait and the control may be deleted in that time. The
        // guard lives in the coroutine frame, so it can be checked without touching the control.
        if (!guard)
            co_return;
    }
    co_await RecreateWebView();
    co_await RenderHTMLCore(target, addToHistory, resetScroll);
}

QCoro::Task<> WebViewControl::PreviousURL()
{
    return ShowHistoryEntryAsync(m_history.Previous());
}

QCoro::Task<> WebViewControl::NextURL()
{
    return ShowHistoryEntryAsync(m_history.Next());
}

QCoro::Task<> WebViewControl::ShowHistoryEntryAsync(std::optional<QString> entry)
{
    // At either end of the history there is no entry, and the current page stays untouched.
    if (!entry)
        co_return;
    BeginCoalescing();
    // Used up by the next completion report, which passes it to the surface keeper. The entry is
    // then shown without being recorded, because it is already part of the history.
    m_refreshAfterNavigation = true;
    co_await RenderHTMLWithFreshWebView(*entry, false, true);
}

// Changes the history alone: nothing is loaded and no signal is sent. An empty address is ignored.
void WebViewControl::RecordClientRoute(const QString& address, bool replace)
{
    if (address.isEmpty())
        return;
    if (replace)
        m_history.ReplaceCurrent(address);
    else
        m_history.NavigateTo(address);
}

void WebViewControl::NavigateNativeWebView(const QString& address)
{
    // The load is posted, so it begins after the calling code has moved on. The view is checked
    // inside the posted function because it may have been replaced or removed by then.
    UiDispatcher::Post(
        this,
        [this, address] {
            if (IsNativePdfAddress(address))
                m_readingSession->SuppressReadingModeForNativeDocument();
            m_skipHistoryOnce = true;
            // Cleared already at the request, so that no script is aimed at the outgoing page
            // while the new load is on its way.
            m_isPageLoaded = false;
            const QUrl url(address, QUrl::StrictMode);
            if (!m_webView || !url.isValid() || url.isRelative()) {
                // No start report will follow, so the skip flag must be taken back; left set, it
                // would keep the user's next navigation out of the history. A plain word such as
                // notes ends here, because it parses as a relative URL.
                m_skipHistoryOnce = false;
                m_surfaceKeeper->OnNavigationCouldNotStart();
                return;
            }
            // The request to revalidate is used up by the first load that gets this far, even if
            // its scheme is not HTTP and no header is sent.
            const bool revalidate = std::exchange(m_revalidateNextNavigation, false);
            const QString scheme = url.scheme().toLower();
            if (revalidate && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
                // A reload asks the server again: a cached copy is used only when the server says
                // it is still current.
                QWebEngineHttpRequest request(url);
                request.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("max-age=0"));
                m_webView->load(request);
            } else {
                m_webView->setUrl(url);
            }
        },
        UiPriority::Loaded);
}

void WebViewControl::RefreshNativeWebView(const QString& address)
{
    // A view with an empty address has nothing to reload, so it takes the normal load path.
    if (m_webView && !m_webView->url().isEmpty())
        m_webView->reload();
    else
        NavigateNativeWebView(address);
}

// Runs once for the request and again when the page reports its start, so every step here must
// tolerate being repeated. Navigations the page begins by itself reach it only through the start
// report.
void WebViewControl::PrepareExistingWebViewForNavigation()
{
    m_readingSession->RaiseReadingDisplayGeneration();
    m_pageMessages.DropReceivers();
    DropPageManipulators();
    m_pointer.ClearFlags();
    m_readingSession->ResetForNewPage();
    m_readingSession->UpdateWebViewVisibilityForReading();
}

void WebViewControl::BeginCoalescing()
{
    m_coalescingDeadline = m_clock->UtcNow().addMSecs(CoalescingWindow.count());
}

void WebViewControl::EndCoalescing()
{
    // A deadline at the epoch has passed by any current clock, so the next start report gets a
    // history entry of its own.
    m_coalescingDeadline = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

void WebViewControl::OnNativeNavigationStarted(HostWebPage* sender, const QUrl& url)
{
    if (!IsCurrentPage(sender))
        return;
    // The key is kept so that a failed completion can remove this navigation's mask.
    m_navigationLoadMaskKey = m_loadMask->BeginReadabilityLoadMask();
    StartNewPageGeneration();

    const QString address = url.toString();
    m_surfaceKeeper->OnNavigationStarted(address);
    // With a blank address the mask and the new generation stand, but the reading session, the
    // history and the source stay as they were.
    if (address.trimmed().isEmpty())
        return;
    if (IsNativePdfAddress(address))
        m_readingSession->SuppressReadingModeForNativeDocument();
    else
        m_readingSession->PreserveActiveReadingModeForNavigation();
    PrepareExistingWebViewForNavigation();

    // The request was made by the control itself, which has already handled its history and
    // announced the source. The flag covers one start report only.
    if (m_skipHistoryOnce) {
        m_skipHistoryOnce = false;
        return;
    }
    // Starts that follow each other closely share one entry, as in a chain of redirects. If a
    // window of 500 ms opened at time 0, a start at 300 ms replaces the current entry, while one
    // at 600 ms adds an entry and opens a new window.
    if (m_coalescingDeadline < m_clock->UtcNow()) {
        m_history.NavigateTo(address);
        BeginCoalescing();
    } else {
        m_history.ReplaceCurrent(address);
    }
    Q_EMIT SourceChanged(address);
}

void WebViewControl::OnNativeNavigationCompleted(HostWebPage* sender, const WebViewControlNavigationCompletedEventArgs& args)
{
    const bool success = args.IsSuccess;
    if (!IsCurrentPage(sender))
        return;
    // A failed navigation shows its error page at once: its own mask goes (other masks stay).
    if (!success && m_navigationLoadMaskKey)
        m_loadMask->HideReadabilityLoadMask(m_navigationLoadMaskKey);
    // Set before the script calls below, because UpdateNativeCursorSuppressionAsync returns at
    // once while it is false and the script runner consults it too. A failed load sets it as well,
    // since its error page is also a document.
    m_isPageLoaded = true;
    EndCoalescing();
    m_surfaceKeeper->OnNavigationCompleted(success, std::exchange(m_refreshAfterNavigation, false));
    // The tasks started from here on are not awaited. They begin at once and finish in their own
    // time, so none of them may rely on an earlier one being done.
    InstallBridgeAsync();
    UpdateControlModeScriptAsync();
    UpdateNativeCursorSuppressionAsync();
    InvokeScriptOnUiThreadAsync(RuntimeWebViewScripts::ContextMenuSuppression(!m_inspectEnabled));
    WebView2DevToolsUtilities::ApplyInspectMode(m_webView, m_inspectEnabled);
    ApplyNativeZoomAsync(m_pageZoomFactor);
    RestoreNativeWebViewInteraction(!m_controlModeLocked);

    // Read from the view and not from the report, so the PDF check and the patches go by the
    // address the view holds now.
    const QString address = CurrentAddressString();
    if (!success)
        m_readingSession->ForgetPreservedReadingMode();
    else if (IsNativePdfAddress(address))
        m_readingSession->SuppressReadingModeForNativeDocument();
    else {
        ApplyAccessibilityPatchesAsync(address);
        m_readingSession->RestoreReadingModeAfterNavigation(address);
    }

    PreloadQzoEngineAsync();
    Q_EMIT NavigationCompleted(args);
}

// A request for a new window is shown in this same view, as a normal navigation with a history
// entry and a scroll reset. Blank addresses are ignored.
void WebViewControl::OnNativeNewWindowRequested(HostWebPage* sender, const QUrl& url)
{
    if (!IsCurrentPage(sender))
        return;
    const QString address = url.toString();
    if (address.trimmed().isEmpty())
        return;
    RenderHTMLCore(address, true, true);
}

// ---- Scripts -------------------------------------------------------------------------------

QCoro::Task<QString> WebViewControl::InvokeScriptOnUiThreadAsync(QString script)
{
    return m_scriptRunner->InvokeScriptOnUiThreadAsync(std::move(script));
}

// Lets the caller set the time limit; the overload above leaves it to the runner.
QCoro::Task<QString> WebViewControl::InvokeScriptOnUiThreadAsync(QString script, std::chrono::milliseconds timeout)
{
    return m_scriptRunner->InvokeScriptOnUiThreadAsync(std::move(script), timeout);
}

QCoro::Task<> WebViewControl::ExecuteScriptAsync(QString script)
{
    return m_scriptRunner->ExecuteScriptAsync(std::move(script));
}

QCoro::Task<QString> WebViewControl::EvaluateScriptAsync(QString expression,
                                                         std::optional<std::chrono::milliseconds> timeout)
{
    return m_scriptRunner->EvaluateScriptAsync(std::move(expression), timeout);
}

QCoro::Task<QString> WebViewControl::EvaluateStringAsync(QString expression,
                                                         std::optional<std::chrono::milliseconds> timeout)
{
    return m_scriptRunner->EvaluateStringAsync(std::move(expression), timeout);
}

QCoro::Task<QString> WebViewControl::RunDebugJavaScriptAsync(std::optional<QString> code)
{
    return m_scriptRunner->RunDebugJavaScriptAsync(std::move(code));
}

QString WebViewControl::NormalizeScriptResult(const std::optional<QString>& raw)
{
    return ScriptRunner::NormalizeScriptResult(raw);
}

// Bypasses the script runner, so it does not wait for m_isPageLoaded and can be used while a page
// is still loading.
QCoro::Task<QVariant> WebViewControl::RunInRelayWorldAsync(QString script)
{
    if (!m_page)
        co_return QVariant();
    CompletionSource<QVariant> result;
    m_page->runJavaScript(script, WebMessageChannelScript::RelayWorld,
                          [result](const QVariant& value) { result.TrySetResult(value); });
    // The script's callback may never come, for example when the page goes away, so the wait ends
    // after two seconds. The caller cannot tell this from a missing page: both give an invalid
    // QVariant.
    QTimer::singleShot(2000, this, [result] { result.TrySetResult(QVariant()); });
    co_return co_await result;
}

QCoro::Task<> WebViewControl::SetAddressBarCaptureAsync(bool capture)
{
    co_await RunInRelayWorldAsync(RuntimeWebViewScripts::AddressBarCaptureState(capture));
}

// ---- Page messages -------------------------------------------------------------------------

void WebViewControl::OnJavascriptMessage(const QString& message, const QString& documentAddress)
{
    // Receivers inside the control handle the message before outside listeners hear of it.
    m_pageMessages.Dispatch(message);
    Q_EMIT JavascriptMessage(message, documentAddress);
}

void WebViewControl::OnSelectionManipulatorChanged(const QString& text)
{
    // The cache is updated first, so a slot that turns to the reading session already finds the
    // new text there.
    m_readingSession->UpdateReadingSelectionCache(text);
    Q_EMIT SelectionChanged(text);
}

// ---- Load mask -----------------------------------------------------------------------------

void WebViewControl::SetReadabilityLoadMaskEnabled(bool enabled)
{
    m_loadMask->SetReadabilityLoadMaskEnabled(enabled);
}

// The keys come from the same mask object that navigations use, so a caller should keep its key
// and hide with it.
int WebViewControl::BeginReadabilityLoadMask()
{
    return m_loadMask->BeginReadabilityLoadMask();
}

void WebViewControl::HideReadabilityLoadMask(std::optional<int> key)
{
    m_loadMask->HideReadabilityLoadMask(key);
}

bool WebViewControl::IsReadabilityLoadMaskEnabled() const
{
    return m_loadMask->IsEnabled();
}

int WebViewControl::ReadabilityLoadMaskKeyCounter() const
{
    return m_loadMask->KeyCounter();
}

bool WebViewControl::IsReadabilityLoadMaskShown() const
{
    return m_loadMask->IsShown();
}

// ---- Cursor mode ---------------------------------------------------------------------------

void WebViewControl::OnCursorModeChanged(CursorManipulator* /*sender*/, const CursorHoverChangedEventArgs& report)
{
    // A report can still arrive after the application cursor was switched off; it must not set the
    // cleared flags again.
    if (!m_useApplicationCursor)
        return;
    // Update has to come first, because the position and the viewport size used for the mapping
    // are taken from this report. The signal goes out even when no flag changed, since the pointer
    // may have moved; only a changed flag makes the cursor be applied again.
    const bool changed = m_pointer.Update(report);
    const QPointF local = GetLocalCursorPoint(m_pointer.PagePosition());
    Q_EMIT CursorStateChanged(
        WebCursorStateChangedEventArgs{m_pointer.IsInside(), m_pointer.IsOverText(), m_pointer.IsOverLink(), local.x(), local.y()});
    if (changed)
        RefreshCursorMode();
}

// Before the first layout the buffer may have no size, and the control's own size stands in for
// it. With a viewport of 800 by 600 and a buffer of 1600 by 900, the page point (400, 300) maps to
// (800, 450).
QPointF WebViewControl::GetLocalCursorPoint(QPointF pagePosition) const
{
    const double width = m_screenBuffer->width() > 0 ? m_screenBuffer->width() : this->width();
    const double height = m_screenBuffer->height() > 0 ? m_screenBuffer->height() : this->height();
    return m_pointer.MapToTarget(pagePosition, QSizeF(width, height));
}

bool WebViewControl::IsWebContentPointerSource(const QObject* source) const
{
    const QWidget* widget = EventReceiver::AsWidget(source);
    if (!widget || !m_webView)
        return false;
    // The page is drawn by a widget inside the view, so an event's source is often a descendant
    // and the parents have to be searched up to the view.
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        if (current == m_webView.data())
            return true;
    }
    return false;
}

void WebViewControl::RefreshCursorMode()
{
    // Widgets may be touched only on their own thread, so a call from another thread is posted to
    // it.
    if (QThread::currentThread() == thread())
        RefreshCursorModeCore();
    else
        UiDispatcher::Post(this, [this] { RefreshCursorModeCore(); }, UiPriority::Default);
}

void WebViewControl::RefreshCursorModeCore()
{
    for (QWidget* target : {static_cast<QWidget*>(this), m_screenBuffer, static_cast<QWidget*>(m_webView.data())}) {
        // There is no web view for a moment during recreation, so that target can be null.
        if (!target)
            continue;
        CursorStateUtilities::ApplyCursor(target, m_useApplicationCursor);
        // The page is drawn by the view's render widget, which keeps a pointer of its own.
        if (target == m_webView.data() && m_webView->focusProxy())
            CursorStateUtilities::ApplyCursor(m_webView->focusProxy(), m_useApplicationCursor);
    }
    m_cursorIndicator->hide();
}

// Stores the three looks and hides the indicator. Scales are limited to 0.5 to 3.0, so 4 becomes
// 3.0 and 0.2 becomes 0.5, while a value that is not finite becomes 1.0.
void WebViewControl::UpdateCursorAppearance(QString indicatorIcon, QColor indicatorAccent, double indicatorScale,
                                            bool indicatorFrame, QString standardIcon, QColor standardAccent,
                                            double standardScale, bool standardFrame, QString linkIcon,
                                            QColor linkAccent, double linkScale, bool linkFrame)
{
    const auto look = [](QString icon, QColor accent, double scale, bool frame) {
        return WebCursorLook{CursorIconCatalog::Shared().NormalizeIcon(icon), accent,
                             std::isfinite(scale) ? std::clamp(scale, 0.5, 3.0) : 1.0, frame};
    };
    m_indicatorLook = look(indicatorIcon, indicatorAccent, indicatorScale, indicatorFrame);
    m_standardLook = look(standardIcon, standardAccent, standardScale, standardFrame);
    m_linkLook = look(linkIcon, linkAccent, linkScale, linkFrame);
    m_cursorIndicator->hide();
}

void WebViewControl::SetUseApplicationCursor(bool use)
{
    // Set before anything else, because the suppression script and the cursor refresh at the end
    // both choose by this flag.
    m_useApplicationCursor = use;
    m_readingSession->SetUseApplicationCursor(use);
    if (!use) {
        DetachCursorManipulator();
        m_pointer.ClearFlags();
        // Tells listeners that the pointer is no longer inside, over text or over a link, since no
        // further reports will be passed on to them.
        Q_EMIT CursorStateChanged(WebCursorStateChangedEventArgs{false, false, false, 0.0, 0.0});
        if (m_isPageLoaded)
            InvokeScriptOnUiThreadAsync(WebViewScriptResources::Load(QStringLiteral("CursorDisable.js")));
    } else if (m_isPageLoaded && !m_cursorManipulator) {
        // Reached only when no listener is attached yet, so switching on twice does not add a
        // second one.
        AddCursorListener();
    }
    UpdateNativeCursorSuppressionAsync();
    RefreshCursorMode();
}

// Does nothing before the page has loaded; OnNativeNavigationCompleted calls it again then. Both
// scripts get the same style id, which is how the restoring script can find what the suppressing
// one added.
QCoro::Task<> WebViewControl::UpdateNativeCursorSuppressionAsync()
{
    if (!m_isPageLoaded)
        co_return;
    const QString styleId = QString::fromLatin1(NativeCursorStyleId);
    // Chosen before the await: a conditional inside a co_await expression is miscompiled by GCC.
    QString script = m_useApplicationCursor ? RuntimeWebViewScripts::NativeCursorSuppression(styleId)
                                            : RuntimeWebViewScripts::NativeCursorRestore(styleId);
    co_await InvokeScriptOnUiThreadAsync(std::move(script));
}

} // namespace qzo
