#pragma once

#include "browser/IWindowPdfWorkflow.h"
#include "browser/pdf/PdfDownloader.h"
#include "pdf/convert/PdfLexoraConversionErrorClassifier.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

namespace qzo {

class IMakeLexoraConfirmation;
class IPdfLexoraConversionService;
class IPdfWorkflowWindow;

// The window's PDF workflow: opening PDF and HTML files, finding the PDF on screen (downloading a
// web PDF), offering its conversion (on request, in place of reading actions, and once by itself
// for each PDF that becomes current), and running the conversion with its toasts. At most one
// confirmation, one download and one conversion at a time. UI thread; the conversion runs on a
// worker.
class WindowPdfWorkflow final : public IWindowPdfWorkflow
{
public:
    static constexpr std::chrono::milliseconds AutomaticPromptDelay{250};
    // Addresses whose offer was shown, each not offered again by itself.
    static constexpr qsizetype MaximumRememberedOffers = 1000;

    // The UI text key of the failure toast that says what went wrong; "MakeLexoraFailed" when
    // nothing more can be said.
    static QString ConversionFailureTextKey(PdfLexoraConversionErrorKind kind);
    // The UI text key of the toast that says why the PDF on screen was not found: the download's
    // failure, or "MakeLexoraNoPdf" when there was none to download.
    static QString MissingPdfTextKey(PdfDownloadFailure failure);

    WindowPdfWorkflow(IPdfWorkflowWindow& window, std::shared_ptr<IPdfLexoraConversionService> conversionService,
                      std::shared_ptr<IMakeLexoraConfirmation> confirmation, std::shared_ptr<PdfDownloader> downloader,
                      QString localDirectory);
    // Cancels a running conversion, so that its worker ends at the next page.
    ~WindowPdfWorkflow() override;

    // IWindowPdfWorkflow.
    std::optional<QString> TryResolveLocalPdfPath(const QString& address) override;
    QCoro::Task<> OpenPdfThroughAddressBarNavigationAsync(QString path) override;
    void ForgetRememberedPdf() override;
    bool IsDialogFocusHandoffActive() const override;
    bool IsPdfDocumentActiveForAddress(const QString& address) const override;
    void ScheduleHeldBackOffer() override;

    QCoro::Task<> OpenPdfDocumentAsync();
    // True when the confirmation was shown, whatever the user chose.
    QCoro::Task<bool> PromptMakeCurrentPdfLexoraAsync(std::optional<QString> address);
    // True when it took the reading action over and started the prompt.
    bool TryPromptMakeLexoraForPdfOnlyAction();
    void ScheduleAutomaticMakeLexoraPromptForPdf(const QString& address);
    // `documentName`: the name a downloaded PDF goes by (its file's name is the download's), which
    // titles and names the converted document where the file's name would; empty for a PDF whose
    // file name is its own.
    QCoro::Task<> ConvertPdfToLexoraHtmlAsync(QString pdfPath, QString documentName = {});
    // The window closes: a running conversion stops at its next page and leaves no files; it ends
    // without a failure toast or record.
    void CancelConversion();
    // The window closes: a running download ends, leaving no file, without a toast or record.
    void CancelDownloads();

    bool IsCurrentPdfDocumentActive() const;
    QString ResolvePdfPromptAddress(const std::optional<QString>& address) const;
    QCoro::Task<std::optional<QString>> TryResolveCurrentPdfPathAsync(std::optional<QString> address);
    QCoro::Task<std::optional<QString>> TryResolvePdfAddressAsync(QString address);
    std::optional<QString> TryResolveLastOpenedPdfPath(const QString& address) const;
    void WritePdfWorkflowFailure(const QString& stage, const QString& source, const QString& errorText) const;

    bool IsConversionRunning() const { return m_conversionRunning; }
    // The PDF on screen is being looked for (a web PDF downloaded).
    bool IsPdfLookupRunning() const { return m_pdfLookupRunning; }
    bool IsConversionDialogOpen() const { return m_conversionDialogOpen; }
    bool IsAutomaticPromptScheduled() const { return m_automaticPromptScheduled; }
    QString LastPromptedPdfAddress() const { return m_lastPromptedPdfAddress; }
    QString LastOpenedPdfPath() const { return m_lastOpenedPdfPath; }
    QString LastOpenedPdfAddress() const { return m_lastOpenedPdfAddress; }

private:
    QCoro::Task<> RunDelayedAutomaticPromptAsync(QString address);
    // The workflow's toast, in the UI language; completes when it ends or gives way.
    QCoro::Task<> ShowPdfWorkflowToastAsync(QString key, int durationMs, bool progress = false);
    // The same toast, left to run on while the workflow goes on.
    void StartPdfWorkflowToast(const QString& key, int durationMs, bool progress = false);
    void RememberOpenedPdf(const QString& path);
    // The offer was shown for the address: it is not offered by itself again.
    void RememberOfferedPdfAddress(const QString& address);
    bool WasOffered(const QString& address) const;
    void DiscardDownloadedPdf(const std::optional<QString>& path);
    // Says that the PDF is still downloading, with the bytes received so far.
    void StartDownloadRunningToast();

    IPdfWorkflowWindow& m_window;
    std::shared_ptr<IPdfLexoraConversionService> m_conversionService;
    std::shared_ptr<IMakeLexoraConfirmation> m_confirmation;
    std::shared_ptr<PdfDownloader> m_downloader;
    QString m_localDirectory;
    std::shared_ptr<bool> m_alive;

    bool m_conversionRunning = false;
    bool m_pdfLookupRunning = false;
    // Why the last download of a lookup gave no file.
    PdfDownloadFailure m_lastDownloadFailure = PdfDownloadFailure::None;
    // The download that gave the running lookup its PDF.
    std::optional<PdfDownloadResult> m_lookupDownload;
    std::stop_source m_conversionStop;
    bool m_conversionDialogOpen = false;
    bool m_automaticPromptScheduled = false;
    QString m_lastPromptedPdfAddress;
    QSet<QString> m_offeredPdfAddresses;  // case-folded
    QStringList m_offeredPdfAddressOrder;
    QString m_lastOpenedPdfPath;
    QString m_lastOpenedPdfAddress;
    QString m_heldBackOfferAddress;
};

} // namespace qzo
