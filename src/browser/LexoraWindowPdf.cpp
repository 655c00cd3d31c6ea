/*
 * Sets up the window's PDF side and forwards its PDF requests. The window builds a host that gives
 * the workflow access to it, then the workflow itself with a conversion service, a confirmation
 * and a downloader. Opening and prompting go straight to that workflow, so the setup has to come
 * first. Separately, the address on screen decides whether the window and its navigation bar are
 * in PDF mode.
 */
#include "browser/LexoraWindow.h"

#include "browser/LexoraWindowPdfHost.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/pdf/LexoraWindowPdfConversionDebugSink.h"
#include "browser/pdf/MakeLexoraDialogConfirmation.h"
#include "browser/pdf/PdfAddressResolver.h"
#include "browser/pdf/PdfDownloader.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "core/SharedDataPaths.h"
#include "core/languages/LanguageUtilities.h"
#include "pdf/convert/PdfLexoraConversionService.h"
#include "pdf/convert/PdfLexoraConverter.h"

#include <QThread>

namespace qzo {

void LexoraWindow::InitializePdfWorkflow()
{
    const QString localFolder = SharedDataPaths::LocalDataDirectory();
    m_pdfHost = std::make_unique<LexoraWindowPdfHost>(*this);
    // A confirmation supplied from outside is kept; the dialog one only fills the gap.
    if (!m_services.PdfConfirmation)
        m_services.PdfConfirmation = std::make_shared<MakeLexoraDialogConfirmation>();
    m_pdfWorkflow = std::make_unique<WindowPdfWorkflow>(*m_pdfHost, CreatePdfLexoraConversionService(),
        m_services.PdfConfirmation, std::make_shared<PdfDownloader>(localFolder, PdfDownloadLimits{}, m_clock), localFolder);
}

std::shared_ptr<IPdfLexoraConversionService> LexoraWindow::CreatePdfLexoraConversionService()
{
    auto sink = std::make_shared<LexoraWindowPdfConversionDebugSink>(this);
    auto converter = std::make_shared<PdfLexoraConverter>(DataFolder(), SharedDataPaths::LocalDataDirectory(),
        [](const QString& language) { return LanguageUtilities::GetTranslationsForLanguage(language); }, sink);
    return std::make_shared<PdfLexoraConversionService>(std::move(converter));
}

QCoro::Task<> LexoraWindow::OpenPdfDocumentAsync()
{
    co_await m_pdfWorkflow->OpenPdfDocumentAsync();
}

QCoro::Task<bool> LexoraWindow::PromptMakeCurrentPdfLexoraAsync(std::optional<QString> address)
{
    co_return co_await m_pdfWorkflow->PromptMakeCurrentPdfLexoraAsync(std::move(address));
}

bool LexoraWindow::TryPromptMakeLexoraForPdfOnlyAction()
{
    return m_pdfWorkflow->TryPromptMakeLexoraForPdfOnlyAction();
}

void LexoraWindow::UpdatePdfViewerHotKeyStateForAddress(const QString& address)
{
    const bool pdf = PdfAddressResolver::IsPdfAddressLike(address);
    // Set before the prompt is scheduled, because the host reports this flag to the workflow
    // through IsPdfDocumentMode.
    m_pdfDocumentMode = pdf;
    // Each PDF address is offered by itself once in the window's life, also when the reader comes
    // back to it from another page.
    if (pdf)
        m_pdfWorkflow->ScheduleAutomaticMakeLexoraPromptForPdf(address);
    SetPdfDocumentMode(pdf);
}

void LexoraWindow::SetPdfDocumentMode(bool mode)
{
    // On another thread the call posts itself and returns, so the bar changes later than
    // m_pdfDocumentMode, which the caller above has set already.
    if (QThread::currentThread() != thread()) {
        Post([this, mode] { SetPdfDocumentMode(mode); }, UiPriority::Default);
        return;
    }
    m_navigationBar->IsPdfDocumentMode = mode;
    m_navigationBar->ApplyNavigationModeAvailability();
}

} // namespace qzo
