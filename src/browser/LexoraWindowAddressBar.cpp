/*
 * Turns what the reader types into a navigation and keeps the icon in front of the text in step
 * with the page or the search engine. A typing session starts when the box takes the focus and
 * ends when the focus goes back to the page; while it lasts the page relays keys, the search
 * symbol may show and favicon lookups are skipped. Submitting and cancelling therefore both hand
 * the focus back first. Favicon lookups run detached, and each carries a request number so that
 * only the newest one may change the icon.
 */
#include "browser/LexoraWindow.h"

#include "browser/LexoraAddressUtilities.h"
#include "browser/SecureConnectionFallback.h"
#include "browser/chrome/AddressBarAttentionFade.h"
#include "browser/chrome/AddressBarIcons.h"
#include "browser/chrome/FaviconDownloader.h"
#include "browser/chrome/WidgetEventHook.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "core/AppConfig.h"
#include "core/icons/FontAwesomeIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoro/QCoroNetworkReply>

// The address bar: Enter opens the typed address, file or search; Escape gives up the edit and
// gives the keyboard back to the page; the icon in front of the text is the page's favicon, the
// globe when it has none, or the search engine's symbol while the text will become a search.

namespace qzo {

namespace {

// The second delay is counted from the end of the first, so the passes come about 90 ms and 310 ms
// after the focus was handed back.
constexpr std::chrono::milliseconds FirstChromeFocusPass{90};
constexpr std::chrono::milliseconds SecondChromeFocusPass{220};
constexpr std::chrono::milliseconds FaviconLookupTimeout{800};
constexpr int FaviconDownloadTimeoutMs = 2000;
constexpr int FaviconSide = 24;

// The page's icon link made absolute, "/favicon.ico" when it has none, "" when the page fails.
const QString FaviconAddressScript = QStringLiteral(
    "(function () { try { var l = document.querySelector(\"link[rel~='icon'][href]\") "
    "|| document.querySelector(\"link[rel='shortcut icon'][href]\"); "
    "var h = l ? l.getAttribute('href') : '/favicon.ico'; return new URL(h, document.baseURI).href; } "
    "catch (e) { return ''; } })()");

// Only these two schemes get a favicon lookup; any other page is given no favicon at all.
bool IsWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

// Needs m_webPanel, m_urlBox, m_webFaviconImage and m_clock to exist already, because the helpers
// built here keep working on them.
void LexoraWindow::InitializeAddressBar()
{
    m_addressBarFallbackIcon = new FontAwesomeIcon(m_webPanel);
    m_addressBarFallbackIcon->setObjectName(QStringLiteral("WebFaviconFallbackIcon"));
    m_addressBarFallbackIcon->setFixedSize(30, 30);
    m_addressBarFallbackIcon->SetFontSize(FaviconSide);
    m_addressBarFallbackIcon->SetForeground(QBrush(Qt::white));
    m_webFaviconImage->setText(QString());
    m_webFaviconImage->hide();
    auto* engineFavicon = new QLabel(m_webPanel);
    engineFavicon->setObjectName(QStringLiteral("WebEngineFaviconImage"));
    engineFavicon->setFixedSize(30, 30);
    engineFavicon->setAlignment(Qt::AlignCenter);
    // Each insert looks up the favicon label's index afresh, so the row ends up as globe, engine
    // symbol, page favicon. If the panel had another kind of layout, the two new widgets would
    // stay children of the panel without a place in its row.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_webPanel->layout())) {
        row->insertWidget(row->indexOf(m_webFaviconImage), m_addressBarFallbackIcon);
        row->insertWidget(row->indexOf(m_webFaviconImage), engineFavicon);
    }
    AddressBarIcons::FaviconLoader loader = m_services.SearchEngineFavicons;
    if (!loader)
        loader = AddressBarIcons::SharedFaviconCacheLoader();
    // The callback lets the icons ask again whether the text is still a search with a given
    // engine, instead of relying on the answer from when a symbol was requested.
    m_addressBarIcons = new AddressBarIcons(m_webFaviconImage, engineFavicon, m_addressBarFallbackIcon, FaviconSide,
        std::move(loader), [this](SearchEngines engine) { return IsAddressBarTextSearchedWith(engine); }, this);
    m_addressBarAttentionFade = new AddressBarAttentionFade(m_urlBox, *m_clock, [this] { return m_config->GlobalAccentColor; }, this);

    m_faviconNetwork = new QNetworkAccessManager(this);
    m_faviconNetwork->setTransferTimeout(FaviconDownloadTimeoutMs);
    // Redirects are followed from http to https, but not from https down to http.
    m_faviconNetwork->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    // textChanged also fires for setText, so text mirrored from the page or put back by a cancel
    // updates the icon as typing does.
    connect(m_urlBox, &QLineEdit::textChanged, this, [this] { UpdateAddressBarIconForCurrentInput(); });
    auto* hook = new WidgetEventHook(this, [this](QObject*, QEvent* event) {
        // The focus event itself is not consumed, so the box still handles it. The session check
        // keeps a repeated FocusIn from restarting the session and resetting the relayed text.
        if (event->type() == QEvent::FocusIn && !m_addressBarTypingSession)
            BeginAddressBarTypingSession();
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        StartDetached(CancelAddressBarAndRestoreWebViewFocusAsync(), "cancelling the address bar");
        return true;
    });
    hook->Watch(m_urlBox);
    UpdateAddressBarIconForCurrentInput();
    // The parts added here take the chrome's scale too.
    ApplyChromePanelScale();
}

// Resolves the text, gives the focus back, closes the settings if they are open, then loads the
// target. Text that resolves to nothing loads nothing, but the page still gets its interaction
// back at the end.
QCoro::Task<> LexoraWindow::SubmitAddressBarTextAsync(QString text, bool freshWebView)
{
    const std::optional<AddressBarNavigationTarget> target =
        LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(text, m_config->SearchEngine, m_schemelessAddresses);
    RestoreWebViewFocusFromBrowserChrome();
    // Closing the settings and loading both suspend this coroutine, and the window may be
    // destroyed meanwhile; the guard is checked after them before a member is touched again.
    QPointer<LexoraWindow> guard(this);
    if (m_settingsVisible) {
        co_await CloseSettings();
        if (!guard)
            co_return;
    }
    if (target && !target->Address.isEmpty()) {
        // The fallback address is registered before either route below starts loading.
        m_secureFallback->Expect(target->Address, target->InsecureFallbackAddress);
        // A local PDF opens through the PDF workflow, as from the command line.
        if (const std::optional<QString> pdf = m_pdfWorkflow->TryResolveLocalPdfPath(target->Address)) {
            co_await m_pdfWorkflow->OpenPdfThroughAddressBarNavigationAsync(*pdf);
        } else {
            m_addressBarSubmitted = true;
            // Text submitted through the page's relayed keys asks for a fresh view; see
            // HandleAddressBarPipedInputAsync.
            if (freshWebView)
                co_await m_webView->RenderHTMLWithFreshWebView(target->Address, true, true);
            else
                co_await m_webView->RenderHTMLCore(target->Address, true, true);
        }
        if (!guard)
            co_return;
    }
    RestoreWebViewBrowseInteraction(true);
}

QCoro::Task<> LexoraWindow::CancelAddressBarAndRestoreWebViewFocusAsync()
{
    // This comes first because it ends the typing session. With the session still on, the favicon
    // refresh below would return at once and the restored address could still be judged as a
    // search.
    RestoreWebViewFocusFromBrowserChrome();
    m_urlBox->setText(m_webView->CurrentAddressString());
    QueueAddressBarFaviconRefresh();
    UpdateAddressBarIconForCurrentInput();
    co_return;
}

// Acts at once and then leaves two delayed passes to repeat the attempt. Does nothing while the
// settings are visible or the window is minimized.
void LexoraWindow::RestoreWebViewFocusFromBrowserChrome()
{
    if (m_settingsVisible || m_isMinimized)
        return;
    MarkWebViewBrowseFocusRestorePending();
    EndAddressBarTypingSession();
    if (m_urlBox->hasFocus())
        m_urlBox->clearFocus();
    RestoreWebViewBrowseInteraction(true);
    QueueWebViewBrowseFocusRestore();
    StartDetached(RestoreWebViewFocusFromBrowserChromeDelayedAsync(), "focus back to the page");
}

QCoro::Task<> LexoraWindow::RestoreWebViewFocusFromBrowserChromeDelayedAsync()
{
    co_await Delay(FirstChromeFocusPass);
    Post([this] { RestoreWebViewFocusFromBrowserChromePass(); }, UiPriority::Input);
    co_await Delay(SecondChromeFocusPass);
    Post([this] { RestoreWebViewFocusFromBrowserChromePass(); }, UiPriority::Input);
}

void LexoraWindow::RestoreWebViewFocusFromBrowserChromePass()
{
    // The reader may have clicked back into the box since the pass was scheduled; the focus must
    // not be pulled away from them.
    if (m_settingsVisible || m_isMinimized || m_urlBox->hasFocus())
        return;
    RestoreWebViewBrowseInteraction(true);
    QueueWebViewBrowseFocusRestore();
}

// ---- Typing relayed by the page -------------------------------------------------------------

void LexoraWindow::BeginAddressBarTypingSession()
{
    // Set before the capture request goes out, because relayed input is judged against this flag.
    // The relayed text starts from what the box holds now.
    m_addressBarTypingSession = true;
    m_pipedAddress.BeginSession(m_urlBox->text());
    StartDetached(SetWebViewAddressBarCaptureAsync(true), "address-bar capture on");
}

void LexoraWindow::EndAddressBarTypingSession()
{
    // Without a running session the page is not asked to drop a capture it was never given.
    if (!m_addressBarTypingSession)
        return;
    m_addressBarTypingSession = false;
    StartDetached(SetWebViewAddressBarCaptureAsync(false), "address-bar capture off");
}

QCoro::Task<> LexoraWindow::SetWebViewAddressBarCaptureAsync(bool capture)
{
    try {
        co_await m_webView->SetAddressBarCaptureAsync(capture);
    } catch (...) {
        // A page that cannot take the flag just keeps its keys.
    }
}

QCoro::Task<> LexoraWindow::HandleAddressBarPipedInputAsync(QString type, QString text, QString command)
{
    // Apply edits its own copy of the text, caret and selection; the outcome says whether to
    // mirror that copy, submit it or give up.
    const AddressBarPipedText::Outcome outcome = m_pipedAddress.Apply(type, text, command, m_addressBarTypingSession);
    if (outcome == AddressBarPipedText::Outcome::Edited) {
        MirrorPipedAddressText();
        UpdateAddressBarIconForCurrentInput();
    } else if (outcome == AddressBarPipedText::Outcome::Submit) {
        const QString typed = m_pipedAddress.Text();
        co_await SubmitAddressBarTextAsync(typed, true);
    } else if (outcome == AddressBarPipedText::Outcome::Cancel) {
        // The shared flag outlives the window, so it can still be read after the await when this
        // object may be gone.
        const std::shared_ptr<bool> alive = m_alive;
        co_await CancelAddressBarAndRestoreWebViewFocusAsync();
        if (*alive)
            m_pipedAddress.ResetTo(m_urlBox->text());
    }
}

void LexoraWindow::MirrorPipedAddressText()
{
    // setText clears the selection and moves the cursor to the end, so both are put back
    // afterwards. A selection from 3 to 7 becomes setSelection(3, 4), since the box wants a
    // length.
    m_urlBox->setText(m_pipedAddress.Text());
    const int start = m_pipedAddress.SelectionStart();
    const int end = m_pipedAddress.SelectionEnd();
    if (end > start)
        m_urlBox->setSelection(start, end - start);
    else
        m_urlBox->setCursorPosition(m_pipedAddress.Caret());
}

// ---- Icons ---------------------------------------------------------------------------------

void LexoraWindow::UpdateAddressBarIconForCurrentInput()
{
    if (!m_addressBarIcons || !m_config->IsBrowser)
        return;
    if (IsAddressBarTextSearchedWith(m_config->SearchEngine))
        m_addressBarIcons->ShowAddressBarSearchEngineIcon(m_config->SearchEngine);
    else
        m_addressBarIcons->ShowAddressBarFaviconOrFallback();
}

bool LexoraWindow::IsAddressBarTextSearchedWith(SearchEngines engine) const
{
    // Outside a typing session the box shows the page's address, which must not be judged as a
    // search. An engine other than the configured one is refused too.
    if (!m_addressBarTypingSession || m_config->SearchEngine != engine)
        return false;
    const std::optional<AddressBarNavigationTarget> target =
        LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(m_urlBox->text(), engine);
    return target && target->IsSearch;
}

QString LexoraWindow::AddressBarIconValue() const
{
    return m_addressBarIcons ? m_addressBarIcons->ShownIconValue() : QString();
}

void LexoraWindow::QueueAddressBarFaviconRefresh()
{
    // Raising the number makes earlier lookups stale: if lookup 4 is still waiting when 5 is
    // queued, the result of 4 is dropped in ApplyFaviconBitmap.
    const int requestId = ++m_faviconRequestId;
    StartDetached(UpdateAddressBarFaviconForCurrentPageAsync(requestId), "the page's favicon");
}

QCoro::Task<> LexoraWindow::UpdateAddressBarFaviconForCurrentPageAsync(int requestId)
{
    if (!m_config->IsBrowser || m_addressBarTypingSession)
        co_return;
    const QUrl page(m_webView->CurrentAddressString());
    if (!page.isValid() || page.isRelative() || !IsWebScheme(page)) {
        ApplyFaviconBitmap(std::nullopt, QString(), requestId);
        co_return;
    }
    const QString origin = page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                               .toString(QUrl::FullyEncoded);
    if (origin == m_shownFaviconKey && m_shownFavicon) {
        ApplyFaviconBitmap(m_shownFavicon, origin, requestId);
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<QString> declared = co_await TryGetFaviconUrlFromDocumentAsync(page);
    if (!*alive)
        co_return;
    QString address = declared.value_or(QString());
    // No usable answer from the page, whether from an error, a timeout or an empty string, falls
    // back to the conventional path on the origin.
    if (address.isEmpty()) {
        QString base = origin;
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        address = base + QStringLiteral("/favicon.ico");
    }
    // An icon embedded in the page is not decoded here; the page is treated as having none.
    if (address.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        ApplyFaviconBitmap(std::nullopt, QString(), requestId);
        co_return;
    }
    const std::optional<QImage> image = co_await TryDownloadBitmapAsync(address);
    if (!*alive)
        co_return;
    // Chosen before the call: the origin belongs to the page only when its favicon arrived.
    const QString shownOrigin = image ? origin : QString();
    ApplyFaviconBitmap(image, shownOrigin, requestId);
}

QCoro::Task<std::optional<QString>> LexoraWindow::TryGetFaviconUrlFromDocumentAsync(QUrl page)
{
    try {
        // The runner has already decoded the script's string.
        const QString answer = co_await m_webView->EvaluateStringAsync(FaviconAddressScript, FaviconLookupTimeout);
        if (answer.trimmed().isEmpty())
            co_return std::nullopt;
        QUrl url(answer.trimmed());
        if (url.isRelative())
            url = page.resolved(url);
        if (!url.isValid())
            co_return std::nullopt;
        co_return url.toString(QUrl::FullyEncoded);
    } catch (...) {
        // A failing script counts as no declared icon, so the caller goes on to /favicon.ico.
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QImage>> LexoraWindow::TryDownloadBitmapAsync(QString address)
{
    if (!m_faviconNetwork)
        co_return std::nullopt;
    // A page may declare an icon of any size, or one that never ends: the download is bounded.
    FaviconDownloader downloader(*m_faviconNetwork);
    co_return co_await downloader.DownloadAsync(QUrl(address));
}

void LexoraWindow::AbandonFaviconDownloads()
{
    if (!m_faviconNetwork)
        return;
    // Aborting a reply finishes it at once: its download sees the window going and returns.
    const QList<QNetworkReply*> replies = m_faviconNetwork->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

void LexoraWindow::ApplyFaviconBitmap(std::optional<QImage> image, QString origin, int requestId)
{
    if (requestId != m_faviconRequestId)
        return; // the reader navigated on: a late favicon is dropped
    // Key and image change together. Without an image the key is emptied, so the next refresh on
    // that origin looks the icon up again.
    m_shownFaviconKey = image ? origin : QString();
    m_shownFavicon = image;
    m_addressBarIcons->SetPageFavicon(image);
    UpdateAddressBarIconForCurrentInput();
}

} // namespace qzo
