/*
 * Takes a PDF from the web view, the file picker or a download through the offer to convert it,
 * the conversion and the showing of the HTML page. An offer first finds a local file, downloading
 * a remote one, then asks the user, then converts; a downloaded file is discarded afterwards.
 * Flags for a running lookup, an open dialog, a scheduled prompt and a running conversion keep
 * these steps from overlapping. Coroutines that use members after a wait first check a weak share
 * of m_alive, since the workflow can be destroyed while they are suspended.
 */
#include "browser/pdf/WindowPdfWorkflow.h"

#include "core/WindowWaits.h"

#include "browser/pdf/IMakeLexoraConfirmation.h"
#include "browser/pdf/IPdfWorkflowWindow.h"
#include "browser/pdf/PdfAddressResolver.h"
#include "browser/pdf/PdfDownloader.h"
#include "core/AppConfig.h"
#include "core/languages/LanguageUtilities.h"
#include "pdf/convert/IPdfLexoraConversionService.h"
#include "pdf/convert/PdfLexoraConversionLog.h"
#include "pdf/extraction/PdfLexoraConversionCancelledError.h"

#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QUrl>

#include <exception>
#include <typeinfo>

namespace qzo {

Q_LOGGING_CATEGORY(lcPdfWorkflow, "qzo.browser.pdf")

namespace {

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString ErrorText(const std::exception& error)
{
    // typeid gives the dynamic type, so the text names the class that was thrown and not just
    // std::exception; the name may be in the compiler's mangled form.
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(error).name()), QString::fromUtf8(error.what()));
}

QString LanguageCode(const AppConfig& settings)
{
    // No chosen language and English both end at "en". The code goes into the conversion request
    // and sets the number format of the download toast.
    if (!settings.SelectedLanguage)
        return QStringLiteral("en");
    switch (*settings.SelectedLanguage) {
    case SupportedLanguages::Nl:
        return QStringLiteral("nl");
    case SupportedLanguages::De:
        return QStringLiteral("de");
    case SupportedLanguages::En:
        break;
    }
    return QStringLiteral("en");
}

// Runs a task that nobody waits for; its failure is logged.
template <typename T>
QCoro::Task<> RunDetached(QCoro::Task<T> task, const char* what)
{
    // Nobody awaits the result, so no exception may leave this block unseen. The task is a
    // by-value parameter and lives in this frame, but what is a bare pointer read after the wait,
    // so callers pass string literals.
    try {
        co_await std::move(task);
    } catch (const WindowClosedError&) {
        // The window went while the work waited: nothing is left to do.
    } catch (const std::exception& error) {
        qCWarning(lcPdfWorkflow) << what << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcPdfWorkflow) << what << "failed";
    }
}

} // namespace

WindowPdfWorkflow::WindowPdfWorkflow(IPdfWorkflowWindow& window,
                                     std::shared_ptr<IPdfLexoraConversionService> conversionService,
                                     std::shared_ptr<IMakeLexoraConfirmation> confirmation,
                                     std::shared_ptr<PdfDownloader> downloader, QString localDirectory)
    : m_window(window)
    , m_conversionService(std::move(conversionService))
    , m_confirmation(std::move(confirmation))
    , m_downloader(std::move(downloader))
    , m_localDirectory(std::move(localDirectory))
    , m_alive(std::make_shared<bool>(true))
{
}

WindowPdfWorkflow::~WindowPdfWorkflow()
{
    // Work that resumes from here on finds the workflow gone and ends without touching it.
    m_alive.reset();
    // The stop request comes after m_alive is reset, so a conversion that answers it by resuming
    // at once finds its share expired and uses no member.
    CancelConversion();
    // A download still running ends now, its partial file and any downloaded PDF removed.
    m_downloader.reset();
}

void WindowPdfWorkflow::CancelConversion()
{
    // This only asks; the conversion ends when the service acts on its token. With nothing
    // running, the request falls on an old source, which the next conversion replaces.
    m_conversionStop.request_stop();
}

void WindowPdfWorkflow::CancelDownloads()
{
    if (m_downloader)
        m_downloader->CancelDownloads();
}

// ---- Window hand-offs ------------------------------------------------------------------------

std::optional<QString> WindowPdfWorkflow::TryResolveLocalPdfPath(const QString& address)
{
    return PdfAddressResolver::TryResolveLocalPdfPath(address);
}

void WindowPdfWorkflow::RememberOpenedPdf(const QString& path)
{
    m_lastOpenedPdfPath = QFileInfo(path).absoluteFilePath();
    m_lastOpenedPdfAddress = QUrl::fromLocalFile(m_lastOpenedPdfPath).toString();
}

QCoro::Task<> WindowPdfWorkflow::OpenPdfThroughAddressBarNavigationAsync(QString path)
{
    // The argument may be a file URL or a plain path; whatever is not a file URL is taken as a
    // path unchanged.
    const QUrl url(path);
    RememberOpenedPdf(url.isLocalFile() ? url.toLocalFile() : path);
    const QString address = m_lastOpenedPdfAddress;
    // Text the user is typing in the address bar is not overwritten; the navigation goes ahead
    // either way.
    if (!m_window.IsAddressBarTyping())
        m_window.ShowAddressInAddressBar(address);
    co_await m_window.NavigateToAddressAsync(address);
}

void WindowPdfWorkflow::ForgetRememberedPdf()
{
    m_lastOpenedPdfPath.clear();
    m_lastOpenedPdfAddress.clear();
}

bool WindowPdfWorkflow::IsDialogFocusHandoffActive() const
{
    // This is true already while an automatic prompt waits out its delay, before a dialog is up.
    return m_conversionDialogOpen || m_automaticPromptScheduled;
}

bool WindowPdfWorkflow::IsPdfDocumentActiveForAddress(const QString& address) const
{
    // A blank address asks about the page now shown. The remembered PDF's address counts even
    // outside PDF mode, while another PDF-like address counts only within it.
    if (address.trimmed().isEmpty())
        return IsCurrentPdfDocumentActive();
    if (!m_lastOpenedPdfAddress.isEmpty() && SameText(address, m_lastOpenedPdfAddress))
        return true;
    return m_window.IsPdfDocumentMode() && PdfAddressResolver::IsPdfAddressLike(address);
}

bool WindowPdfWorkflow::IsCurrentPdfDocumentActive() const
{
    if (m_window.IsPdfDocumentMode())
        return true;
    QString address = m_window.WebViewAddress();
    // The remembered PDF stands in only when the view has no address, so an ordinary page in the
    // view is judged by its own.
    if (address.trimmed().isEmpty())
        address = m_lastOpenedPdfAddress;
    return PdfAddressResolver::IsPdfAddressLike(address);
}

void WindowPdfWorkflow::ScheduleHeldBackOffer()
{
    const QString address = m_heldBackOfferAddress;
    // Cleared before scheduling, because the call below stores the address here again if start-up
    // is still not complete; clearing afterwards would lose the offer.
    m_heldBackOfferAddress.clear();
    if (!address.isEmpty())
        ScheduleAutomaticMakeLexoraPromptForPdf(address);
}

// ---- Opening files ---------------------------------------------------------------------------

QCoro::Task<> WindowPdfWorkflow::OpenPdfDocumentAsync()
{
    // The destructor resets m_alive, so an expired share after a wait means this object is gone
    // and no member may be read.
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<QString> chosen;
    bool pickerFailed = false;
    try {
        chosen = co_await m_window.PickDocumentFileAsync();
    } catch (const std::exception& error) {
        qCWarning(lcPdfWorkflow) << "the file picker failed:" << error.what();
        // The handler only notes the failure: the toast uses members and has to come after the
        // alive check.
        pickerFailed = true;
    }
    if (alive.expired())
        co_return;
    if (pickerFailed) {
        StartPdfWorkflowToast(QStringLiteral("OpenPdfFailed"), 2500);
        co_return;
    }
    if (!chosen)
        co_return;
    const QFileInfo file(*chosen);
    // A folder, or a file that no longer exists, also fails isFile and is reported like a failed
    // opening.
    if (chosen->trimmed().isEmpty() || !file.isFile()) {
        StartPdfWorkflowToast(QStringLiteral("OpenPdfFailed"), 2500);
        co_return;
    }
    // The suffix is the part after the last dot, in lower case, so Report.v2.PDF counts as "pdf".
    const QString suffix = file.suffix().toLower();
    QString address;
    if (suffix == QStringLiteral("pdf")) {
        RememberOpenedPdf(file.absoluteFilePath());
        address = m_lastOpenedPdfAddress;
    } else if (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm")) {
        // With an HTML file opened, a later lookup must not fall back to the PDF that was open
        // before.
        ForgetRememberedPdf();
        address = QUrl::fromLocalFile(file.absoluteFilePath()).toString();
    } else {
        StartPdfWorkflowToast(QStringLiteral("OpenPdfFailed"), 2500);
        co_return;
    }
    co_await m_window.ShowInFreshWebViewAsync(address, false);
    if (!alive.expired())
        m_window.UpdatePdfViewerHotKeyStateForAddress(address);
}

// ---- Finding the PDF -------------------------------------------------------------------------

QString WindowPdfWorkflow::ResolvePdfPromptAddress(const std::optional<QString>& address) const
{
    // The first source that is not blank wins: the given address, the view's, the last known
    // page's, then the remembered PDF's. If all are blank so is the result, and callers have to
    // allow for that.
    QString result = address.value_or(QString()).trimmed();
    if (result.isEmpty())
        result = m_window.WebViewAddress();
    if (result.trimmed().isEmpty())
        result = m_window.LastKnownPageAddress();
    if (result.trimmed().isEmpty())
        result = m_lastOpenedPdfAddress;
    return result;
}

std::optional<QString> WindowPdfWorkflow::TryResolveLastOpenedPdfPath(const QString& address) const
{
    const std::optional<QString> path = PdfAddressResolver::TryResolveLocalPdfPath(m_lastOpenedPdfPath);
    if (!path)
        return std::nullopt;
    // The remembered PDF answers only for an address it may belong to: a blank one, its own, one
    // that looks like a PDF, or whatever is shown in PDF mode. An ordinary web page is thus not
    // answered with an earlier PDF.
    if (address.trimmed().isEmpty() || SameText(address, m_lastOpenedPdfAddress) || m_window.IsPdfDocumentMode()
        || PdfAddressResolver::IsPdfAddressLike(address))
        return path;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> WindowPdfWorkflow::TryResolvePdfAddressAsync(QString address)
{
    // A local file is used in place and starts no download. For a remote one, the members set
    // below tell the caller what the returned path cannot: that the file was downloaded, or why
    // there is none.
    if (std::optional<QString> local = PdfAddressResolver::TryResolveLocalPdfPath(address))
        co_return local;
    const std::optional<QString> remote = PdfAddressResolver::TryResolveRemotePdfAddress(address);
    if (!remote || !m_downloader)
        co_return std::nullopt;
    const std::weak_ptr<bool> alive = m_alive;
    const PdfDownloadResult result = co_await m_downloader->DownloadAsync(*remote);
    if (alive.expired())
        co_return std::nullopt;
    if (result.Path)
        m_lookupDownload = result;
    else
        m_lastDownloadFailure = result.Failure;
    co_return result.Path;
}

QCoro::Task<std::optional<QString>> WindowPdfWorkflow::TryResolveCurrentPdfPathAsync(std::optional<QString> address)
{
    const std::weak_ptr<bool> alive = m_alive;
    // Up to three sources are tried in order: the given address, the address of the page, and the
    // remembered PDF.
    const QString given = address.value_or(QString()).trimmed();
    if (!given.isEmpty()) {
        std::optional<QString> path = co_await TryResolvePdfAddressAsync(given);
        // When the workflow has gone, the empty path is returned without trying further sources,
        // as those would read members.
        if (path || alive.expired())
            co_return path;
    }
    QString current = m_window.WebViewAddress();
    if (!PdfAddressResolver::IsPdfAddressLike(current) && !m_window.LastKnownPageAddress().trimmed().isEmpty())
        current = m_window.LastKnownPageAddress();
    // An address equal to the one just tried is skipped, which spares a second download after a
    // failed one.
    if (!current.trimmed().isEmpty() && current != given) {
        std::optional<QString> path = co_await TryResolvePdfAddressAsync(current);
        if (path || alive.expired())
            co_return path;
    }
    co_return TryResolveLastOpenedPdfPath(current);
}

void WindowPdfWorkflow::WritePdfWorkflowFailure(const QString& stage, const QString& source, const QString& errorText) const
{
    PdfLexoraConversionLog(m_localDirectory).AppendFailure(stage, source, errorText);
}

// ---- The offer -------------------------------------------------------------------------------

QCoro::Task<bool> WindowPdfWorkflow::PromptMakeCurrentPdfLexoraAsync(std::optional<QString> address)
{
    if (m_pdfLookupRunning) {
        // A second request while the PDF is still being downloaded starts no second download; it
        // is told how far the download has come.
        if (m_downloader && m_downloader->IsDownloading())
            StartDownloadRunningToast();
        co_return false;
    }
    if (m_conversionRunning || m_conversionDialogOpen)
        co_return false;
    const std::weak_ptr<bool> alive = m_alive;
    // Settled before the lookup, since the view may move to another page during a download and the
    // offer is to be remembered under the address it began with.
    const QString promptAddress = ResolvePdfPromptAddress(address);
    m_pdfLookupRunning = true;
    // The lookup reports through these two members, so what an earlier offer left in them is
    // cleared first.
    m_lastDownloadFailure = PdfDownloadFailure::None;
    m_lookupDownload.reset();
    std::optional<QString> path;
    std::exception_ptr lookupFailure;
    try {
        path = co_await TryResolveCurrentPdfPathAsync(address);
    } catch (...) {
        // The exception is held until m_pdfLookupRunning is cleared; left set, that flag would
        // turn away every later offer.
        lookupFailure = std::current_exception();
    }
    if (alive.expired())
        co_return false;
    m_pdfLookupRunning = false;
    // A PDF downloaded for this offer is gone once the offer is declined or its conversion ended.
    std::optional<QString> downloaded;
    QString documentName = path ? QFileInfo(*path).fileName() : QString();
    // For a local file downloaded stays empty, so the discards further down leave the user's own
    // file alone.
    if (m_lookupDownload && path && *m_lookupDownload->Path == *path) {
        downloaded = path;
        documentName = m_lookupDownload->DocumentName;
    }
    m_lookupDownload.reset();
    if (lookupFailure)
        std::rethrow_exception(lookupFailure);
    m_automaticPromptScheduled = false;
    if (!path) {
        if (m_lastDownloadFailure == PdfDownloadFailure::Cancelled) {
            // Called off as the window closes: nothing to tell.
            m_window.SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
            co_return false;
        }
        // A failed download says why, with time to read it.
        const bool downloadFailed = m_lastDownloadFailure != PdfDownloadFailure::None;
        co_await ShowPdfWorkflowToastAsync(MissingPdfTextKey(m_lastDownloadFailure), downloadFailed ? 4000 : 2500);
        if (alive.expired())
            co_return false;
        m_window.SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
        co_return false;
    }
    m_window.SetModalDialogCursor(true);
    m_conversionDialogOpen = true;
    bool confirmed = false;
    std::exception_ptr failure;
    try {
        QWidget* owner = m_window.DialogOwner();
        confirmed = co_await m_confirmation->ConfirmAsync(owner, m_window.Settings(), *path, documentName);
    } catch (...) {
        // Held back in the same way, so that the flags and the cursor are restored first. Until
        // the rethrow, a failed dialog is treated like a declined one.
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return false;
    m_conversionDialogOpen = false;
    m_automaticPromptScheduled = false;
    // Remembered whatever the answer, so the automatic prompt does not come back for this address
    // while it stays in the list.
    RememberOfferedPdfAddress(promptAddress);
    m_window.SetModalDialogCursor(false);
    m_window.SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
    if (failure || !confirmed) {
        DiscardDownloadedPdf(downloaded);
        if (failure)
            std::rethrow_exception(failure);
        co_return true;
    }
    try {
        co_await ConvertPdfToLexoraHtmlAsync(*path, downloaded ? documentName : QString());
    } catch (...) {
        // The conversion needs the downloaded file until it ends, so the discard stands on both
        // ways out: here and after the block.
        if (!alive.expired())
            DiscardDownloadedPdf(downloaded);
        throw;
    }
    if (!alive.expired())
        DiscardDownloadedPdf(downloaded);
    co_return true;
}

void WindowPdfWorkflow::DiscardDownloadedPdf(const std::optional<QString>& path)
{
    if (path && m_downloader)
        m_downloader->Discard(*path);
}

void WindowPdfWorkflow::RememberOfferedPdfAddress(const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    m_lastPromptedPdfAddress = address;
    // The set answers lookups and the list keeps the order of arrival, so both must change
    // together. Folding the case gives addresses that differ only in case one entry.
    const QString key = address.toCaseFolded();
    // A repeated address keeps its old place. If the limit were 3 and A, B and C were stored,
    // offering A again and then D would still drop A.
    if (m_offeredPdfAddresses.contains(key))
        return;
    // The oldest address is forgotten when the list is full; it may be offered once more.
    if (m_offeredPdfAddressOrder.size() >= MaximumRememberedOffers)
        m_offeredPdfAddresses.remove(m_offeredPdfAddressOrder.takeFirst());
    m_offeredPdfAddresses.insert(key);
    m_offeredPdfAddressOrder.append(key);
}

bool WindowPdfWorkflow::WasOffered(const QString& address) const
{
    return m_offeredPdfAddresses.contains(address.toCaseFolded());
}

void WindowPdfWorkflow::StartDownloadRunningToast()
{
    // The SI format counts in thousands: 2,500,000 bytes show as 2.5 MB in English and 2,5 MB in
    // German. The caller has already checked that there is a downloader.
    const QString size = QLocale(LanguageCode(m_window.Settings()))
                             .formattedDataSize(m_downloader->ReceivedBytes(), 1, QLocale::DataSizeSIFormat);
    QString text = LanguageUtilities::GetTranslation(QStringLiteral("PdfDownloadRunning"));
    text.replace(QStringLiteral("{0}"), size);
    RunDetached(m_window.ShowToastAsync(text, 2500, false), "the PDF toast");
}

bool WindowPdfWorkflow::TryPromptMakeLexoraForPdfOnlyAction()
{
    // A true result means that an offer was started, not that it was shown or accepted, because it
    // runs detached.
    if (m_window.IsSettingsPanelOpen() || !m_window.IsPdfDocumentMode())
        return false;
    m_window.CancelAndHideToast();
    RunDetached(PromptMakeCurrentPdfLexoraAsync(std::nullopt), "the conversion offer");
    return true;
}

void WindowPdfWorkflow::ScheduleAutomaticMakeLexoraPromptForPdf(const QString& address)
{
    // Paths that neither schedule nor hold back an offer fall through to the recovery call at the
    // end, as no dialog will follow to make it.
    if (!m_conversionRunning && !m_conversionDialogOpen && !m_automaticPromptScheduled && !m_window.IsSettingsPanelOpen()) {
        const QString prompt = ResolvePdfPromptAddress(address);
        if (!prompt.trimmed().isEmpty() && PdfAddressResolver::IsPdfAddressLike(prompt) && !WasOffered(prompt)) {
            if (!m_window.IsInteractiveStartupComplete()) {
                // Offered once start-up has handed the window to the user.
                m_heldBackOfferAddress = prompt;
                return;
            }
            // Set before posting, so that further calls in the meantime schedule no second prompt.
            m_automaticPromptScheduled = true;
            const std::weak_ptr<bool> alive = m_alive;
            m_window.PostAtBackgroundPriority([this, alive, prompt] {
                if (!alive.expired())
                    RunDetached(RunDelayedAutomaticPromptAsync(prompt), "the automatic conversion offer");
            });
            return;
        }
    }
    m_window.SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
}

QCoro::Task<> WindowPdfWorkflow::RunDelayedAutomaticPromptAsync(QString address)
{
    const std::weak_ptr<bool> alive = m_alive;
    co_await m_window.DelayAsync(AutomaticPromptDelay);
    if (alive.expired())
        co_return;
    // The conditions are tested again, because during the delay the user may have opened the
    // settings, started a conversion, left the PDF or been offered the same address by hand.
    if (m_conversionRunning || m_conversionDialogOpen || m_window.IsSettingsPanelOpen() || !IsCurrentPdfDocumentActive()
        || WasOffered(address)) {
        m_automaticPromptScheduled = false;
        m_window.SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
        co_return;
    }
    std::exception_ptr failure;
    try {
        // A shown offer remembers its address itself.
        co_await PromptMakeCurrentPdfLexoraAsync(address);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    // Cleared before a held exception goes on, as a flag left set would block later automatic
    // prompts.
    m_automaticPromptScheduled = false;
    if (failure)
        std::rethrow_exception(failure);
}

// ---- The conversion --------------------------------------------------------------------------

QCoro::Task<> WindowPdfWorkflow::ConvertPdfToLexoraHtmlAsync(QString pdfPath, QString documentName)
{
    const std::weak_ptr<bool> alive = m_alive;
    m_conversionRunning = true;
    // A stop source cannot be taken back once stopped, so each conversion gets a new one;
    // otherwise one that follows a cancelled conversion would start out cancelled.
    m_conversionStop = std::stop_source();
    const std::stop_token cancellation = m_conversionStop.get_token();
    const std::optional<int> mask = m_window.BeginReadabilityLoadMaskIfEnabled();
    // Started without being awaited, so the conversion does not wait for the toast.
    StartPdfWorkflowToast(QStringLiteral("MakeLexoraConverting"), 60000, true);
    // This stays empty on success and on cancellation, and both then skip the log and the failure
    // toast.
    QString failure;
    PdfLexoraConversionErrorKind failureKind = PdfLexoraConversionErrorKind::Unknown;
    // Only a failure of the conversion itself says what is wrong with the file.
    bool converted = false;
    try {
        const PdfLexoraConversionRequest request{pdfPath, LanguageCode(m_window.Settings()), documentName};
        const PdfLexoraConversionResult result = co_await m_conversionService->ConvertAsync(request, cancellation);
        // An error after this point comes from showing the page, so the kind stays Unknown and the
        // user gets the general text.
        converted = true;
        if (alive.expired())
            co_return;
        const QString address = QUrl::fromLocalFile(result.HtmlFilePath).toString();
        co_await m_window.ShowInFreshWebViewAsync(address, true);
        if (alive.expired())
            co_return;
        m_window.UpdatePdfViewerHotKeyStateForAddress(result.HtmlFilePath);
        co_await m_window.ApplyCurrentSettingsAsync();
        if (alive.expired())
            co_return;
        co_await ShowPdfWorkflowToastAsync(QStringLiteral("MakeLexoraDone"), 1800);
    } catch (const WindowClosedError&) {
        throw;  // nothing is left to show or to record
    } catch (const PdfLexoraConversionCancelledError&) {
        // The window closed: nothing went wrong with the file.
    } catch (const std::exception& error) {
        failure = ErrorText(error);
        if (!converted)
            failureKind = PdfLexoraConversionErrorClassifier::Classify(error);
    } catch (...) {
        failure = QStringLiteral("Unknown error.");
    }
    if (alive.expired())
        co_return;
    // The failure is handled down here because C++ allows no co_await inside a catch block.
    if (!failure.isEmpty()) {
        // The technical text goes to the log; the user is told what is wrong with the file.
        qCWarning(lcPdfWorkflow) << "the conversion failed:" << failure;
        WritePdfWorkflowFailure(QStringLiteral("conversion"), pdfPath, failure);
        co_await ShowPdfWorkflowToastAsync(ConversionFailureTextKey(failureKind), 3000);
        if (alive.expired())
            co_return;
    }
    // Success, reported failure and cancellation all meet here. The flag stays set while a closing
    // toast is awaited, so no new offer starts before then.
    m_conversionRunning = false;
    m_window.HideReadabilityLoadMaskIfCurrent(mask);
}

QString WindowPdfWorkflow::MissingPdfTextKey(PdfDownloadFailure failure)
{
    // None gives the plain text that no PDF was found. Cancelled shares it, though the offer
    // returns before asking for a text in that case.
    switch (failure) {
    case PdfDownloadFailure::TooLarge:
        return QStringLiteral("PdfDownloadTooLarge");
    case PdfDownloadFailure::NotPdf:
        return QStringLiteral("PdfDownloadNotPdf");
    case PdfDownloadFailure::Refused:
        return QStringLiteral("PdfDownloadRefused");
    case PdfDownloadFailure::Failed:
        return QStringLiteral("PdfDownloadFailed");
    case PdfDownloadFailure::TooSlow:
        return QStringLiteral("PdfDownloadTooSlow");
    case PdfDownloadFailure::Cancelled:
    case PdfDownloadFailure::None:
        break;
    }
    return QStringLiteral("MakeLexoraNoPdf");
}

QString WindowPdfWorkflow::ConversionFailureTextKey(PdfLexoraConversionErrorKind kind)
{
    // Unknown is also the kind of an error that came after the conversion had succeeded, so its
    // text makes no claim about the file.
    switch (kind) {
    case PdfLexoraConversionErrorKind::Unreadable:
        return QStringLiteral("MakeLexoraFailedUnreadable");
    case PdfLexoraConversionErrorKind::Damaged:
        return QStringLiteral("MakeLexoraFailedDamaged");
    case PdfLexoraConversionErrorKind::Protected:
        return QStringLiteral("MakeLexoraFailedProtected");
    case PdfLexoraConversionErrorKind::TooLarge:
        return QStringLiteral("MakeLexoraFailedTooLarge");
    case PdfLexoraConversionErrorKind::Unknown:
        break;
    }
    return QStringLiteral("MakeLexoraFailed");
}

// The key is taken by value: a detached toast outlives the call that started it, and a reference
// to the caller's temporary would dangle.
QCoro::Task<> WindowPdfWorkflow::ShowPdfWorkflowToastAsync(QString key, int durationMs, bool progress)
{
    co_await m_window.ShowToastAsync(LanguageUtilities::GetTranslation(key), durationMs, progress);
}

void WindowPdfWorkflow::StartPdfWorkflowToast(const QString& key, int durationMs, bool progress)
{
    // A toast that fails is only logged, so it cannot stop the work that asked for it.
    RunDetached(ShowPdfWorkflowToastAsync(key, durationMs, progress), "the PDF toast");
}

} // namespace qzo
