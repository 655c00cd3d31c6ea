/*
 * Follows the window's PDF workflow from an address through the offer and the conversion to the
 * page that is shown. Fakes stand in for the window, the confirmation and the conversion service;
 * they record what they are asked, and their coroutines end without suspending, so most tests run
 * straight through. Where downloads or cancelling matter, the tests build a second workflow with a
 * real downloader or conversion service. Toasts, the log and the files left in the download folder
 * are the usual evidence of how a run ended.
 */
#include "browser/pdf/WindowPdfWorkflow.h"

#include "browser/pdf/IMakeLexoraConfirmation.h"
#include "browser/pdf/IPdfWorkflowWindow.h"
#include "browser/pdf/PdfDownloader.h"
#include "core/AppConfig.h"
#include "core/languages/LanguageUtilities.h"
#include "pdf/convert/IPdfLexoraConversionService.h"
#include "pdf/convert/IPdfLexoraConverter.h"
#include "pdf/convert/PdfLexoraConversionLog.h"
#include "pdf/convert/PdfLexoraConversionService.h"
#include "pdf/convert/PdfLexoraConverter.h"
#include "pdf/extraction/PdfLexoraConversionCancelledError.h"
#include "pdf/parser/PdfParserError.h"
#include "pdf/support/TestPdfWriter.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace qzo {
namespace {

// Expected toasts go through the translations as well, so the tests hold whatever the wording is.
QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

// Answers the workflow's questions from plain fields that a test sets, and keeps its calls in
// lists and counters that a test reads.
class FakeWindow final : public IPdfWorkflowWindow
{
public:
    const AppConfig& Settings() const override { return Config; }
    QWidget* DialogOwner() override { return nullptr; }
    bool IsSettingsPanelOpen() const override { return SettingsOpen; }
    bool IsPdfDocumentMode() const override { return PdfMode; }
    bool IsInteractiveStartupComplete() const override { return StartupComplete; }
    QString WebViewAddress() const override { return Address; }
    QString LastKnownPageAddress() const override { return Address; }
    bool IsAddressBarTyping() const override { return false; }
    void ShowAddressInAddressBar(const QString& address) override { AddressBar = address; }
    QCoro::Task<> NavigateToAddressAsync(QString address) override
    {
        Navigated.append(address);
        co_return;
    }
    QCoro::Task<> ShowInFreshWebViewAsync(QString path, bool) override
    {
        // Thrown inside the coroutine, so the workflow meets the exception where it awaits the
        // view, after the conversion has succeeded.
        if (FailShowing)
            throw std::runtime_error("the view is gone");
        Shown.append(path);
        co_return;
    }
    void UpdatePdfViewerHotKeyStateForAddress(const QString& address) override { HotKeyUpdates.append(address); }
    QCoro::Task<> ApplyCurrentSettingsAsync() override
    {
        ++SettingsApplied;
        co_return;
    }
    // The number has no meaning of its own. The workflow has to hand the same token back, which
    // then appears in HiddenMask.
    std::optional<int> BeginReadabilityLoadMaskIfEnabled() override { return 7; }
    void HideReadabilityLoadMaskIfCurrent(std::optional<int> token) override { HiddenMask = token; }
    QCoro::Task<> ShowToastAsync(QString text, int durationMs, bool progress) override
    {
        // Toasts and ToastProgress grow together: the same index in both belongs to one toast.
        Toasts.append({text, durationMs});
        ToastProgress.append(progress);
        co_return;
    }
    void CancelAndHideToast() override { ++ToastsCancelled; }
    void SetModalDialogCursor(bool modal) override { ModalCursor = modal; }
    void SchedulePendingStartupSurfaceRecoveryAfterModalDialogs() override { ++Recoveries; }
    // Kept instead of run, so that a test can look at the state between scheduling an offer and
    // making it.
    void PostAtBackgroundPriority(std::function<void()> action) override { Posted.append(std::move(action)); }
    // Returns at once, so pauses in the workflow cost the tests no time.
    QCoro::Task<> DelayAsync(std::chrono::milliseconds) override { co_return; }
    QCoro::Task<std::optional<QString>> PickDocumentFileAsync() override { co_return Picked; }

    void RunPosted()
    {
        // The list is taken out before it is walked. An action that posts another one then adds to
        // the new list, which waits for the next RunPosted, and does not change the list under the
        // loop.
        const QList<std::function<void()>> actions = std::exchange(Posted, {});
        for (const auto& action : actions)
            action();
    }

    AppConfig Config;
    bool SettingsOpen = false;
    bool PdfMode = false;
    bool StartupComplete = true;
    bool FailShowing = false;
    QString Address;
    QString AddressBar;
    // Empty stands for a file dialog that was closed without a choice.
    std::optional<QString> Picked;
    QStringList Navigated;
    QStringList Shown;
    QStringList HotKeyUpdates;
    int SettingsApplied = 0;
    // Stays empty until the workflow hides the mask for the first time.
    std::optional<int> HiddenMask;
    QList<QPair<QString, int>> Toasts;
    QList<bool> ToastProgress;
    int ToastsCancelled = 0;
    bool ModalCursor = false;
    int Recoveries = 0;
    QList<std::function<void()>> Posted;
};

// Gives the answer the test has set and records each question in three lists that share their
// index.
class FakeConfirmation final : public IMakeLexoraConfirmation
{
public:
    QCoro::Task<bool> ConfirmAsync(QWidget*, const AppConfig&, QString pdfPath, QString documentName) override
    {
        Asked.append(pdfPath);
        Names.append(documentName);
        // Looked up at the moment of asking, because a downloaded file is removed again before the
        // test gets to check it.
        FileThereWhenAsked.append(QFileInfo::exists(pdfPath));
        co_return Answer;
    }
    bool Answer = true;
    QStringList Asked;
    QStringList Names;
    QList<bool> FileThereWhenAsked;
};

// Takes the place of a conversion: it returns a fixed path, or throws as a broken document would.
class FakeService final : public IPdfLexoraConversionService
{
public:
    QCoro::Task<PdfLexoraConversionResult> ConvertAsync(PdfLexoraConversionRequest request, std::stop_token) override
    {
        // The request is recorded before a failure is thrown, so a failed conversion still shows
        // up here. The path and the language are joined into one text that a test can compare in
        // one go.
        Requests.append(request.PdfFilePath + QLatin1Char('|') + request.LanguageCode);
        DocumentNames.append(request.DocumentName);
        if (Fail)
            throw std::runtime_error("broken page tree");
        if (Error)
            std::rethrow_exception(Error);
        co_return PdfLexoraConversionResult{HtmlPath};
    }
    bool Fail = false;
    // Lets a test choose the exact exception type, which decides the text the user sees. Fail is
    // looked at first and throws a plain runtime_error.
    std::exception_ptr Error;
    // No such file is made; the tests only compare where this path turns up.
    QString HtmlPath = QStringLiteral("/tmp/out/Report.html");
    QStringList Requests;
    QStringList DocumentNames;
};

// A conversion of a long document: it runs (for a minute at most) until its stop is requested,
// and then ends as the real one does at its next page.
class LongConverter final : public IPdfLexoraConverter
{
public:
    QString ConvertToLexoraFile(const PdfLexoraConversionRequest&, std::stop_token cancellation) const override
    {
        // Tells the test that the worker is really inside the conversion. The flag is atomic
        // because another thread reads it, and mutable because this method is const.
        Started = true;
        std::mutex lock;
        // The "_any" kind is needed, as only that one can wait on a stop token.
        std::condition_variable_any stopped;
        std::unique_lock guard(lock);
        // The predicate is never true and nobody notifies, so only a stop request or the end of
        // the minute wakes this wait.
        stopped.wait_for(guard, cancellation, std::chrono::minutes(1), [] { return false; });
        // After a stop request this throws, and the return below is reached only when the minute
        // ran out.
        PdfLexoraConversionCancelledError::ThrowIfRequested(cancellation);
        return QStringLiteral("/tmp/out/Long.html");
    }
    mutable std::atomic<bool> Started{false};
};

// The workflow made here has no downloader, so it can work with local PDFs only. Tests about web
// PDFs make their own workflow on the same fake window.
class WindowPdfWorkflowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pdf = QDir(m_dir.path()).filePath(QStringLiteral("Report.pdf"));
        QFile file(m_pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        // The form in which the window shows a local file; m_pdf is the same file as a plain path,
        // and the tests check which of the two arrives where.
        m_pdfAddress = QUrl::fromLocalFile(m_pdf).toString();
    }

    bool Prompt(std::optional<QString> address = std::nullopt)
    {
        // Without an address the workflow goes by the one the window shows.
        return QCoro::waitFor(m_workflow.PromptMakeCurrentPdfLexoraAsync(std::move(address)));
    }

    QString Log() const
    {
        // The same folder is handed to the workflow as its last argument, so its failure records
        // end up here.
        QFile file(PdfLexoraConversionLog(m_dir.path()).FilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QString m_pdf;
    QString m_pdfAddress;
    FakeWindow m_window;
    std::shared_ptr<FakeConfirmation> m_confirmation = std::make_shared<FakeConfirmation>();
    std::shared_ptr<FakeService> m_service = std::make_shared<FakeService>();
    // Declared last, because it is built from the members above and has to be destroyed before
    // them.
    WindowPdfWorkflow m_workflow{m_window, m_service, m_confirmation, nullptr, m_dir.path()};
};

TEST_F(WindowPdfWorkflowTest, ConfirmedConversionShowsTheResultAndLeavesPdfMode)
{
    m_window.Address = m_pdfAddress;
    m_window.Config.SelectedLanguage = SupportedLanguages::Nl;
    EXPECT_TRUE(Prompt());
    EXPECT_EQ(m_confirmation->Asked, QStringList{m_pdf});
    // The selected language travels with the request as its short code.
    EXPECT_EQ(m_service->Requests, QStringList{m_pdf + QStringLiteral("|nl")});
    EXPECT_EQ(m_service->DocumentNames, QStringList{QString()}) << "a local PDF goes by its file's own name";
    // The view is given a file address, while the hot key update gets the plain path.
    EXPECT_EQ(m_window.Shown, QStringList{QUrl::fromLocalFile(m_service->HtmlPath).toString()});
    EXPECT_EQ(m_window.HotKeyUpdates, QStringList{m_service->HtmlPath});
    EXPECT_EQ(m_window.SettingsApplied, 1);
    ASSERT_EQ(m_window.Toasts.size(), 2);
    // The first toast is given a whole minute because the conversion's length is not known; the
    // second one follows when the page is there.
    EXPECT_EQ(m_window.Toasts[0], qMakePair(Text("MakeLexoraConverting"), 60000));
    EXPECT_EQ(m_window.Toasts[1], qMakePair(Text("MakeLexoraDone"), 1800));
    EXPECT_EQ(m_window.ToastProgress, QList<bool>({true, false})) << "the bar runs while converting";
    // The token from the begin call has come back, so the mask does not stay over the page.
    EXPECT_EQ(m_window.HiddenMask, std::optional<int>(7));
    EXPECT_FALSE(m_workflow.IsConversionRunning());
    EXPECT_FALSE(m_workflow.IsConversionDialogOpen());
    EXPECT_FALSE(m_window.ModalCursor);
}

TEST_F(WindowPdfWorkflowTest, DecliningConvertsNothingButCountsAsShown)
{
    m_confirmation->Answer = false;
    // True means that the offer was made, not that something was converted. The window's address
    // is empty here, so the PDF comes from the argument alone.
    EXPECT_TRUE(Prompt(m_pdf));
    EXPECT_TRUE(m_service->Requests.isEmpty());
    EXPECT_TRUE(m_window.Toasts.isEmpty());
}

TEST_F(WindowPdfWorkflowTest, WithoutAPdfOnlyTheNoPdfToastShows)
{
    m_window.Address = QStringLiteral("https://example.com/page.html");
    // False tells the caller that there was no PDF to make an offer for.
    EXPECT_FALSE(Prompt());
    EXPECT_TRUE(m_confirmation->Asked.isEmpty());
    ASSERT_EQ(m_window.Toasts.size(), 1);
    EXPECT_EQ(m_window.Toasts[0], qMakePair(Text("MakeLexoraNoPdf"), 2500));
}

TEST_F(WindowPdfWorkflowTest, FailuresBeforeOrAfterShowingAreLoggedAndToasted)
{
    // The first round fails in the conversion service, the second in the view after a conversion
    // that went well. Both must end alike: one failure toast, the mask hidden and no conversion
    // left marked as running.
    for (const bool failShowing : {false, true}) {
        m_service->Fail = !failShowing;
        m_window.FailShowing = failShowing;
        m_window.Toasts.clear();
        EXPECT_TRUE(Prompt(m_pdf));
        ASSERT_FALSE(m_window.Toasts.isEmpty());
        EXPECT_EQ(m_window.Toasts.back(), qMakePair(Text("MakeLexoraFailed"), 3000));
        EXPECT_FALSE(m_workflow.IsConversionRunning());
        EXPECT_EQ(m_window.HiddenMask, std::optional<int>(7));
    }
    const QString log = Log();
    // The log is kept across both rounds, so two records mean one for each failure.
    EXPECT_EQ(log.count(QStringLiteral(" Stage=conversion\r\nSource=") + m_pdf + QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("broken page tree")));
    EXPECT_TRUE(log.contains(QStringLiteral("the view is gone")));
}

TEST_F(WindowPdfWorkflowTest, AFailureThatSaysWhatIsWrongWithTheFileShowsItsOwnText)
{
    // The error's kind picks the translated toast. Its message goes to the log only.
    m_service->Error = std::make_exception_ptr(
        PdfParserError(QStringLiteral("The PDF file x.pdf is protected by a password."), PdfParserErrorKind::Protected));
    EXPECT_TRUE(Prompt(m_pdf));
    ASSERT_FALSE(m_window.Toasts.isEmpty());
    EXPECT_EQ(m_window.Toasts.back(), qMakePair(Text("MakeLexoraFailedProtected"), 3000));
    EXPECT_TRUE(Log().contains(QStringLiteral("is protected by a password.")));
}

// A web PDF without end: pressing "make readable" again while it downloads starts no second
// download, and the one download ends at the size limit with a toast that says so.
TEST_F(WindowPdfWorkflowTest, OneDownloadAtATimeAndAFailedOneSaysWhy)
{
    test::LocalHttpServer server;
    server.AddEndlessStream(QStringLiteral("/endless.pdf"), "%PDF-1.4\n", "application/pdf");
    PdfDownloadLimits limits;
    // Long enough that silence does not end this download before the size limit does.
    limits.Silence = std::chrono::milliseconds(5000);
    limits.MaxBytes = 1000 * 1000;
    auto downloader = std::make_shared<PdfDownloader>(m_dir.path(), limits);
    WindowPdfWorkflow workflow{m_window, m_service, m_confirmation, downloader, m_dir.path()};
    m_window.Address = server.BaseUrl() + QStringLiteral("/endless.pdf");

    // The coroutine runs on its own up to its first wait, so the lookup already counts as running
    // on the next line, before anything is awaited.
    QCoro::Task<bool> first = workflow.PromptMakeCurrentPdfLexoraAsync(std::nullopt);
    EXPECT_TRUE(workflow.IsPdfLookupRunning());
    // The second press ends with false while the first task is still open; the request count below
    // shows that it never reached the server.
    EXPECT_FALSE(QCoro::waitFor(workflow.PromptMakeCurrentPdfLexoraAsync(std::nullopt)));
    EXPECT_FALSE(QCoro::waitFor(std::move(first)));
    EXPECT_FALSE(workflow.IsPdfLookupRunning());
    EXPECT_EQ(server.RequestCount(QStringLiteral("/endless.pdf")), 1);
    EXPECT_TRUE(m_confirmation->Asked.isEmpty());
    ASSERT_EQ(m_window.Toasts.size(), 2);
    // Only the part before "{0}" is compared, since the amount received by then differs from run
    // to run.
    EXPECT_TRUE(m_window.Toasts[0].first.startsWith(Text("PdfDownloadRunning").section(QStringLiteral("{0}"), 0, 0)))
        << m_window.Toasts[0].first.toStdString();
    EXPECT_EQ(m_window.Toasts[1], qMakePair(Text("PdfDownloadTooLarge"), 4000));
    // The part that had arrived before the limit is gone as well.
    EXPECT_TRUE(QDir(downloader->DownloadFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(WindowPdfWorkflowTextsTest, EveryDownloadFailureHasItsOwnTextInEveryLanguage)
{
    using Failure = PdfDownloadFailure;
    const Failure failures[] = {Failure::None,    Failure::TooLarge, Failure::NotPdf,
                                Failure::Refused, Failure::Failed,   Failure::TooSlow};
    // With no failure there was no download to speak of, so the plain "no PDF" text is used.
    EXPECT_EQ(WindowPdfWorkflow::MissingPdfTextKey(Failure::None), QStringLiteral("MakeLexoraNoPdf"));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("nl")}) {
        const TextTable table = LanguageUtilities::GetTranslationsForLanguage(language);
        // A set keeps equal texts once, so its size falls below the number of failures as soon as
        // two of them read the same.
        QSet<QString> texts;
        for (const Failure failure : failures) {
            const QString key = WindowPdfWorkflow::MissingPdfTextKey(failure);
            ASSERT_TRUE(table.contains(key)) << language.toStdString() << ": " << key.toStdString();
            texts.insert(table.value(key));
        }
        EXPECT_EQ(texts.size(), int(std::size(failures))) << language.toStdString() << ": two failures share a text";
        // The workflow puts the amount received in this place; a translation without it would lose
        // the figure.
        EXPECT_TRUE(table.value(QStringLiteral("PdfDownloadRunning")).contains(QStringLiteral("{0}"))) << language.toStdString();
    }
}

TEST(WindowPdfWorkflowTextsTest, EveryKindOfFailureHasItsOwnTextInEveryLanguage)
{
    using Kind = PdfLexoraConversionErrorKind;
    const Kind kinds[] = {Kind::Unknown, Kind::Unreadable, Kind::Damaged, Kind::Protected, Kind::TooLarge};
    // The general text is the one for errors whose kind is not known.
    EXPECT_EQ(WindowPdfWorkflow::ConversionFailureTextKey(Kind::Unknown), QStringLiteral("MakeLexoraFailed"));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("nl")}) {
        const TextTable table = LanguageUtilities::GetTranslationsForLanguage(language);
        QSet<QString> texts;
        for (const Kind kind : kinds) {
            const QString key = WindowPdfWorkflow::ConversionFailureTextKey(kind);
            ASSERT_TRUE(table.contains(key)) << language.toStdString() << ": " << key.toStdString();
            // The set alone would let one empty text pass as different from the others.
            EXPECT_FALSE(table.value(key).trimmed().isEmpty());
            texts.insert(table.value(key));
        }
        EXPECT_EQ(texts.size(), int(std::size(kinds))) << language.toStdString() << ": two kinds share a text";
    }
}

TEST_F(WindowPdfWorkflowTest, ReadingActionsAreTakenOverOnlyInPdfModeWithoutTheSettingsPanel)
{
    m_window.Address = m_pdfAddress;
    // A PDF address is not enough: as long as the window is not in PDF mode, the action stays with
    // the caller.
    EXPECT_FALSE(m_workflow.TryPromptMakeLexoraForPdfOnlyAction());
    m_window.PdfMode = true;
    m_window.SettingsOpen = true;
    EXPECT_FALSE(m_workflow.TryPromptMakeLexoraForPdfOnlyAction());
    m_window.SettingsOpen = false;
    EXPECT_TRUE(m_workflow.TryPromptMakeLexoraForPdfOnlyAction());
    // The two refused calls have cancelled nothing; only the one that was taken over clears the
    // toast.
    EXPECT_EQ(m_window.ToastsCancelled, 1);
    // Already asked when the call returns, because the fakes never suspend.
    EXPECT_EQ(m_confirmation->Asked, QStringList{m_pdf});
}

// Each address is offered by itself once: coming back to a PDF whose offer was declined (from
// another page, in another letter case) offers nothing, while another PDF is offered.
TEST_F(WindowPdfWorkflowTest, TheAutomaticOfferComesOncePerAddress)
{
    m_confirmation->Answer = false;
    m_window.PdfMode = true;
    m_window.Address = m_pdfAddress;

    // An offer held off by the open settings panel must not use up the address, or the next call
    // for the same PDF would offer nothing.
    m_window.SettingsOpen = true;
    m_workflow.ScheduleAutomaticMakeLexoraPromptForPdf(m_pdfAddress);
    EXPECT_TRUE(m_window.Posted.isEmpty());
    m_window.SettingsOpen = false;

    m_workflow.ScheduleAutomaticMakeLexoraPromptForPdf(m_pdfAddress);
    // The hand-off starts with the scheduling, before the posted action has run.
    EXPECT_TRUE(m_workflow.IsDialogFocusHandoffActive());
    m_window.RunPosted();
    // Lets anything that the posted action has queued in the event loop finish before the result
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_confirmation->Asked.size(), 1);
    EXPECT_EQ(m_workflow.LastPromptedPdfAddress(), m_pdfAddress);
    EXPECT_FALSE(m_workflow.IsAutomaticPromptScheduled());

    // An HTML page in between, then Back to the PDF.
    m_window.PdfMode = false;
    m_window.Address = QStringLiteral("https://example.com/page.html");
    m_window.PdfMode = true;
    m_window.Address = m_pdfAddress;
    // The second round has the address in capitals, scheme included, so the memory of offered
    // addresses has to ignore letter case.
    for (const QString& again : {m_pdfAddress, m_pdfAddress.toUpper()}) {
        m_workflow.ScheduleAutomaticMakeLexoraPromptForPdf(again);
        m_window.RunPosted();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_confirmation->Asked.size(), 1) << again.toStdString();
    }

    // The file has to exist, or the address would not resolve and no offer would come for that
    // reason.
    const QString other = QDir(m_dir.path()).filePath(QStringLiteral("Other.pdf"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    m_window.Address = QUrl::fromLocalFile(other).toString();
    m_workflow.ScheduleAutomaticMakeLexoraPromptForPdf(m_window.Address);
    m_window.RunPosted();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_confirmation->Asked, (QStringList{m_pdf, other}));
}

TEST_F(WindowPdfWorkflowTest, AnOfferBeforeStartUpEndsWaitsForIt)
{
    m_window.StartupComplete = false;
    m_window.Address = m_pdfAddress;
    m_workflow.ScheduleAutomaticMakeLexoraPromptForPdf(m_pdfAddress);
    // The offer is kept back, not dropped: it is posted once the start-up is over and
    // ScheduleHeldBackOffer is called.
    EXPECT_TRUE(m_window.Posted.isEmpty());
    m_window.StartupComplete = true;
    m_workflow.ScheduleHeldBackOffer();
    EXPECT_EQ(m_window.Posted.size(), 1);
}

TEST_F(WindowPdfWorkflowTest, OpeningAFileShowsPdfsAndHtmlAndRefusesOtherTypes)
{
    m_window.Picked = m_pdf;
    QCoro::waitFor(m_workflow.OpenPdfDocumentAsync());
    // The picker gives a path, and the view gets the file address made from it, while
    // LastOpenedPdfPath keeps the path.
    EXPECT_EQ(m_window.Shown, QStringList{m_pdfAddress});
    EXPECT_EQ(m_window.HotKeyUpdates, QStringList{m_pdfAddress});
    EXPECT_EQ(m_workflow.LastOpenedPdfPath(), m_pdf);

    const QString html = QDir(m_dir.path()).filePath(QStringLiteral("page.HTM"));
    // The unnamed QFile is closed at the end of this statement and leaves an empty file behind.
    // Its ending in capitals checks that letter case does not matter for HTML either.
    QFile(html).open(QIODevice::WriteOnly);
    m_window.Picked = html;
    QCoro::waitFor(m_workflow.OpenPdfDocumentAsync());
    // Opening a page that is no PDF clears the remembered one, so that it is not taken for the
    // current document.
    EXPECT_TRUE(m_workflow.LastOpenedPdfPath().isEmpty());
    EXPECT_EQ(m_window.Shown.back(), QUrl::fromLocalFile(html).toString());

    const QString text = QDir(m_dir.path()).filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    m_window.Picked = text;
    QCoro::waitFor(m_workflow.OpenPdfDocumentAsync());
    // Still the two from before: the text file was refused before it reached the view.
    EXPECT_EQ(m_window.Shown.size(), 2);
    ASSERT_EQ(m_window.Toasts.size(), 1);
    EXPECT_EQ(m_window.Toasts[0], qMakePair(Text("OpenPdfFailed"), 2500));
}

TEST_F(WindowPdfWorkflowTest, AStartUpPdfIsRememberedAndOpenedThroughTheAddressBar)
{
    QCoro::waitFor(m_workflow.OpenPdfThroughAddressBarNavigationAsync(m_pdf));
    // The address bar, the navigation and the remembered address all hold the file address, though
    // a plain path was passed in.
    EXPECT_EQ(m_window.AddressBar, m_pdfAddress);
    EXPECT_EQ(m_window.Navigated, QStringList{m_pdfAddress});
    EXPECT_EQ(m_workflow.LastOpenedPdfAddress(), m_pdfAddress);
    // The match ignores letter case, as an address may come back from the view spelled
    // differently.
    EXPECT_TRUE(m_workflow.IsPdfDocumentActiveForAddress(m_pdfAddress.toUpper()));
}

} // namespace
} // namespace qzo

namespace qzo {
namespace {

// Closing the window cancels a running conversion: its worker ends at once instead of running on
// (and keeping the program alive) to the end of the document, and a cancelled conversion ends
// quietly, without a failure toast or record. Both when the window only closes and when it goes.
TEST_F(WindowPdfWorkflowTest, ClosingTheWindowCancelsTheRunningConversion)
{
    for (const bool windowGoes : {false, true}) {
        SCOPED_TRACE(windowGoes ? "the window goes" : "the window closes");
        m_window.Toasts.clear();
        // A new converter for each round, because its Started flag is never reset.
        auto converter = std::make_shared<LongConverter>();
        auto workflow = std::make_unique<WindowPdfWorkflow>(
            m_window, std::make_shared<PdfLexoraConversionService>(converter), m_confirmation, nullptr, m_dir.path());
        QCoro::Task<> conversion = workflow->ConvertPdfToLexoraHtmlAsync(m_pdf);
        // Without this wait the cancelling could come before the worker begins, and nothing would
        // be shown about a conversion that is running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return converter->Started.load(); }, 10000));
        if (windowGoes)
            workflow.reset();
        else
            workflow->CancelConversion();
        // The 30 seconds are shorter than the converter's own minute, so a worker that missed its
        // stop request fails here.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000)) << "the worker ran on";
        // When the workflow is gone there is nothing left to ask, so its state is checked only in
        // the other round.
        if (!windowGoes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !workflow->IsConversionRunning(); }, 10000));
            // Only the toast from the start of the conversion; a cancelled run adds neither "done"
            // nor "failed".
            ASSERT_EQ(m_window.Toasts.size(), 1);
            EXPECT_EQ(m_window.Toasts[0].first, Text("MakeLexoraConverting"));
            EXPECT_EQ(m_window.HiddenMask, std::optional<int>(7));
        }
        EXPECT_TRUE(Log().isEmpty()) << Log().toStdString();
        EXPECT_TRUE(m_window.Shown.isEmpty());
    }
}

} // namespace
} // namespace qzo

namespace qzo {
namespace {

// Includes hidden files, so that a partial download under a dotted name counts as left behind.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Files in the folder that this process holds open (also ones without a name yet).
int OpenFilesIn(const QString& folder)
{
    int open = 0;
    // Linux lists each open descriptor of the process here as a link to what it stands for.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // The System filter keeps entries whose target cannot be looked up, such as a file that has no
    // name any more.
    for (const QString& name : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(descriptors.filePath(name)).symLinkTarget();
        // The links hold resolved paths, so the folder has to be resolved too. The slash at the
        // end keeps a neighbour with a longer name out: "/tmp/ab/x" does not start with "/tmp/a/".
        open += target.startsWith(QDir(folder).canonicalPath() + QLatin1Char('/')) ? 1 : 0;
    }
    return open;
}

// A web PDF that trickles in ends, at the latest when its (here scaled) time is up, with a message
// of its own; a press meanwhile says how far the download has come instead of nothing. No file is
// left behind.
TEST_F(WindowPdfWorkflowTest, ATricklingDownloadEndsWithItsMessageAndAPressMeanwhileSaysHowFarItCame)
{
    test::LocalHttpServer server;
    server.AddTrickle(QStringLiteral("/slow.pdf"), "%PDF-1.4\n", 100, "application/pdf");
    PdfDownloadLimits limits;
    // No manual clock this time: the limits are short enough to be waited for in real time, with
    // the rate window at half of the whole time.
    limits.Total = std::chrono::milliseconds(3000);
    limits.RateWindow = std::chrono::milliseconds(1500);
    auto downloader = std::make_shared<PdfDownloader>(m_dir.path(), limits);
    WindowPdfWorkflow workflow{m_window, m_service, m_confirmation, downloader, m_dir.path()};
    m_window.Address = server.BaseUrl() + QStringLiteral("/slow.pdf");

    QElapsedTimer elapsed;
    elapsed.start();
    QCoro::Task<bool> first = workflow.PromptMakeCurrentPdfLexoraAsync(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloader->ReceivedBytes() > 9; }, 3000));
    // Read directly before the press, with no event handled in between, so the toast must show
    // exactly this amount.
    const qint64 received = downloader->ReceivedBytes();
    EXPECT_FALSE(QCoro::waitFor(workflow.PromptMakeCurrentPdfLexoraAsync(std::nullopt)));
    ASSERT_EQ(m_window.Toasts.size(), 1);
    QString running = Text("PdfDownloadRunning");
    // SI units with one decimal, as the workflow writes them: 1500 bytes read as "1.5 kB".
    running.replace(QStringLiteral("{0}"), QLocale(QStringLiteral("en")).formattedDataSize(received, 1, QLocale::DataSizeSIFormat));
    EXPECT_EQ(m_window.Toasts[0].first, running);

    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isReady(); }, 20000)) << "the download went on";
    const qint64 took = elapsed.elapsed();
    std::cout << "the trickling download ended after " << took << " ms (" << limits.Total.count() << " ms allowed in all, "
              << limits.RateWindow.count() << " ms rate window)\n";
    // One second on top of the allowed time covers timers and a slow machine.
    EXPECT_LT(took, limits.Total.count() + 1000);
    EXPECT_FALSE(QCoro::waitFor(std::move(first)));
    ASSERT_EQ(m_window.Toasts.size(), 2);
    EXPECT_EQ(m_window.Toasts[1], qMakePair(Text("PdfDownloadTooSlow"), 4000));
    EXPECT_TRUE(m_confirmation->Asked.isEmpty());
    EXPECT_TRUE(FilesIn(downloader->DownloadFolder()).isEmpty()) << FilesIn(downloader->DownloadFolder()).join(u',').toStdString();
    // This is the wording of the rate limit, so the download was ended by its rate and not by the
    // whole time.
    EXPECT_TRUE(Log().contains(QStringLiteral("bytes a second"))) << Log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenStreams() == 0; }, 5000)) << "the stream was left open";
}

// Closing the window calls a running download off, and the window going ends it: either way the
// download's coroutine finishes (it used to wait for good on a reply that went with its owner),
// its partial file is closed and removed, and nothing is told or recorded.
TEST_F(WindowPdfWorkflowTest, ClosingTheWindowEndsARunningDownloadAndLeavesNoFile)
{
    for (const bool windowGoes : {false, true}) {
        SCOPED_TRACE(windowGoes ? "the window goes" : "the window closes");
        m_window.Toasts.clear();
        test::LocalHttpServer server;
        server.AddTrickle(QStringLiteral("/slow.pdf"), "%PDF-1.4\n", 50, "application/pdf");
        auto downloader = std::make_shared<PdfDownloader>(m_dir.path());
        // Noted now, because the test gives up its own pointer below and still has to look into
        // the folder at the end.
        const QString folder = downloader->DownloadFolder();
        auto workflow = std::make_unique<WindowPdfWorkflow>(m_window, m_service, m_confirmation, downloader, m_dir.path());
        downloader.reset();  // the workflow's own, as in the window
        m_window.Address = server.BaseUrl() + QStringLiteral("/slow.pdf");

        QCoro::Task<bool> prompt = workflow->PromptMakeCurrentPdfLexoraAsync(std::nullopt);
        // Waits until bytes beyond the 9-byte header are sent and the partial file is open. Ending
        // things earlier would leave nothing to clean up and prove little.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.StreamedBytes() > 12 && OpenFilesIn(folder) == 1; }, 5000))
            << "the download's partial file";
        // Resetting destroys the workflow and with it the last owner of the downloader, while the
        // test still holds the unfinished task.
        if (windowGoes)
            workflow.reset();
        else
            workflow->CancelDownloads();
        // Polled with a time limit, since awaiting a coroutine that never ends would hang the
        // whole test run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return prompt.isReady(); }, 5000)) << "the download's coroutine never ended";
        EXPECT_EQ(OpenFilesIn(folder), 0) << "the partial file is still open";
        EXPECT_TRUE(FilesIn(folder).isEmpty()) << FilesIn(folder).join(u',').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenStreams() == 0; }, 5000)) << "the stream was left open";
        // Ending a download by closing is no failure, so the user is told nothing about it.
        EXPECT_TRUE(m_window.Toasts.isEmpty());
        EXPECT_TRUE(Log().isEmpty()) << Log().toStdString();
        if (!windowGoes)
            EXPECT_FALSE(workflow->IsPdfLookupRunning());
    }
}

// The offer names a web PDF as its server does (else by the address's last segment), never by
// its download's file name; the download is there while the offer is open and is removed once
// the offer is declined or the conversion has ended.
TEST_F(WindowPdfWorkflowTest, AWebPdfIsNamedAsItsServerSaysAndItsDownloadGoesOnceItHasServed)
{
    test::LocalHttpServer server;
    test::LocalHttpServer::Route named{200, "%PDF-1.4\n%%EOF\n", 0, "application/pdf"};
    // The header offers both forms, and the extended one has to win. The line break at its end is
    // part of the text, because the header line is written out as it stands here.
    named.ExtraHeaders = "Content-Disposition: attachment; filename=\"fallback.pdf\"; "
                         "filename*=UTF-8''Jahres%C3%BCbersicht%202025.pdf\r\n";
    server.SetRoute(QStringLiteral("/files/doc-c53355a4.pdf"), named);
    server.SetRoute(QStringLiteral("/docs/Annual%20report.pdf"), {200, "%PDF-1.4\n%%EOF\n", 0, "application/pdf"});
    auto downloader = std::make_shared<PdfDownloader>(m_dir.path());
    WindowPdfWorkflow workflow{m_window, m_service, m_confirmation, downloader, m_dir.path()};

    // The first PDF is declined and the second converted, so the removal of the download is
    // checked on both ways out.
    const struct
    {
        QString Target;
        QString Name;
        bool Confirm;
    } cases[] = {
        {QStringLiteral("/files/doc-c53355a4.pdf"), QString::fromUtf8("Jahres\xC3\xBC" "bersicht 2025.pdf"), false},
        {QStringLiteral("/docs/Annual%20report.pdf"), QStringLiteral("Annual report.pdf"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        m_confirmation->Answer = c.Confirm;
        m_window.Address = server.BaseUrl() + c.Target;
        EXPECT_TRUE(QCoro::waitFor(workflow.PromptMakeCurrentPdfLexoraAsync(std::nullopt)));
        ASSERT_FALSE(m_confirmation->Asked.isEmpty());
        EXPECT_EQ(m_confirmation->Names.back(), c.Name);
        // The path handed to the confirmation is the download's, while the name beside it is the
        // document's own.
        EXPECT_TRUE(m_confirmation->Asked.back().startsWith(downloader->DownloadFolder()));
        EXPECT_TRUE(m_confirmation->FileThereWhenAsked.back());
        // The declined case comes first and leaves the list empty; the confirmed one adds the only
        // request.
        EXPECT_EQ(m_service->Requests.size(), c.Confirm ? 1 : 0);
        if (c.Confirm)
            EXPECT_EQ(m_service->DocumentNames.back(), c.Name);
        EXPECT_TRUE(FilesIn(downloader->DownloadFolder()).isEmpty()) << FilesIn(downloader->DownloadFolder()).join(u',').toStdString();
    }
    // A local PDF is named by its file and stays where it is.
    m_confirmation->Answer = false;
    // Goes through the fixture's own workflow. The clean-up is for downloads, so the user's own
    // file must survive a declined offer.
    EXPECT_TRUE(Prompt(m_pdf));
    EXPECT_EQ(m_confirmation->Names.back(), QStringLiteral("Report.pdf"));
    EXPECT_TRUE(QFileInfo::exists(m_pdf));
}

// A converted web PDF goes by the name its server gives it (else by its address's last segment)
// where its file's name would name it: the page title, the heading and the output file. Its
// download's file name shows nowhere; a title the PDF sets for itself still names it.
TEST_F(WindowPdfWorkflowTest, AConvertedWebPdfGoesByItsOwnNameNotByItsDownloadsFile)
{
    test::TestPdfWriter untitled;
    untitled.AddPage().Text(72, 720, 12, QStringLiteral("Harbour dues rise in spring."));
    // Copied after the page was added, so both documents have the same content and differ in their
    // title only.
    test::TestPdfWriter titled = untitled;
    titled.SetTitle(QStringLiteral("Harbour Report"));
    test::LocalHttpServer server;
    test::LocalHttpServer::Route named{200, untitled.Bytes(), 0, "application/pdf"};
    named.ExtraHeaders = "Content-Disposition: attachment; filename*=UTF-8''Jahres%C3%BCbersicht%202025.pdf\r\n";
    server.SetRoute(QStringLiteral("/files/doc-c53355a4.pdf"), named);
    server.SetRoute(QStringLiteral("/docs/Annual%20report.pdf"), {200, untitled.Bytes(), 0, "application/pdf"});
    test::LocalHttpServer::Route ownTitle{200, titled.Bytes(), 0, "application/pdf"};
    // The server's name and the PDF's own title differ on purpose, to show which of them is used
    // where.
    ownTitle.ExtraHeaders = "Content-Disposition: inline; filename=\"Dues.pdf\"\r\n";
    server.SetRoute(QStringLiteral("/files/doc-77aa01.pdf"), ownTitle);
    auto downloader = std::make_shared<PdfDownloader>(m_dir.path());
    auto converter = std::make_shared<PdfLexoraConverter>(QDir(m_dir.path()).filePath(QStringLiteral("data")), m_dir.path(),
                                                          PdfAccessibleStrings::TranslationsProvider{});
    // The real service and converter are used, because the title, the heading and the file name
    // are only found in a page that was really written.
    WindowPdfWorkflow workflow{m_window, std::make_shared<PdfLexoraConversionService>(converter), m_confirmation,
                               downloader, m_dir.path()};

    // The page writes the letter with code 252 as "&#252;", while the file name keeps it as it is
    // and turns the space into a hyphen. In the last case the two parts go separate ways: the
    // PDF's own title gives the heading, and the server's "Dues.pdf" gives the file name.
    const struct
    {
        QString Target;
        QString Title;  // as the page writes it
        QString FileBase;
    } cases[] = {
        {QStringLiteral("/files/doc-c53355a4.pdf"), QStringLiteral("Jahres&#252;bersicht 2025"),
         QString::fromUtf8("Jahres\xC3\xBC" "bersicht-2025")},
        {QStringLiteral("/docs/Annual%20report.pdf"), QStringLiteral("Annual report"), QStringLiteral("Annual-report")},
        {QStringLiteral("/files/doc-77aa01.pdf"), QStringLiteral("Harbour Report"), QStringLiteral("Dues")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        // Emptied for each case, so that exactly one page must have been shown for it.
        m_window.Shown.clear();
        m_window.Address = server.BaseUrl() + c.Target;
        EXPECT_TRUE(QCoro::waitFor(workflow.PromptMakeCurrentPdfLexoraAsync(std::nullopt)));
        ASSERT_EQ(m_window.Shown.size(), 1) << Log().toStdString();
        // The view was given a file address, which has to be turned back into a path before the
        // page can be read.
        const QString htmlPath = QUrl(m_window.Shown.front()).toLocalFile();
        QFile file(htmlPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << htmlPath.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        // The name has to stand in two places, the page title and the heading, so each is checked
        // with its tags around it.
        EXPECT_TRUE(html.contains(QStringLiteral("<title>") + c.Title + QStringLiteral("</title>"))) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<h1 id=\"lexora-document-title\">") + c.Title + QStringLiteral("</h1>")))
            << html.toStdString();
        // Compared up to the hyphen after the name only; what follows it is not fixed by this
        // test.
        EXPECT_TRUE(QFileInfo(htmlPath).fileName().startsWith(QStringLiteral("lexora-") + c.FileBase + QLatin1Char('-')))
            << htmlPath.toStdString();
        // The written page lies outside the download folder, which has to be empty again after
        // each conversion.
        EXPECT_TRUE(FilesIn(downloader->DownloadFolder()).isEmpty()) << FilesIn(downloader->DownloadFolder()).join(u',').toStdString();
    }
}

} // namespace
} // namespace qzo
