#include "browser/LexoraWindow.h"

#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/debug/DebugOverlayWindow.h"
#include "browser/pdf/IMakeLexoraConfirmation.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "core/languages/LanguageUtilities.h"
#include "browser/chrome/ToastPresenter.h"
#include "reading/MediaControlBar.h"
#include "webview/IReadingSession.h"
#include "webview/WebViewControl.h"
#include "pdf/support/TestPdfWriter.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>

namespace qzo {
namespace {

constexpr int kTimeoutMs = 60000;

class ScriptedConfirmation final : public IMakeLexoraConfirmation
{
public:
    QCoro::Task<bool> ConfirmAsync(QWidget*, const AppConfig&, QString pdfPath, QString documentName) override
    {
        Asked.append(pdfPath);
        Names.append(documentName);
        const bool answer = Answers.isEmpty() ? false : Answers.takeFirst();
        co_return answer;
    }
    QList<bool> Answers;
    QStringList Asked;
    QStringList Names;
};

// A shown window on the data folder, asking the scripted confirmation.
std::unique_ptr<LexoraWindow> OpenWindow(AppConfig& config, const QTemporaryDir& data,
                                         std::shared_ptr<ScriptedConfirmation> confirmation)
{
    LexoraWindowServices services;
    services.DataFolder = data.path();
    services.PipeBaseName.clear();
    services.PdfConfirmation = std::move(confirmation);
    auto window = std::make_unique<LexoraWindow>(config, std::move(services));
    window->show();
    return window;
}

// Opens a PDF as the start-up source, declines the automatic offer, then takes the side menu's
// colour button, which on a PDF offers the conversion; confirming shows the converted page, and
// the open debug console receives the conversion's report.
TEST(LexoraWindowPdfTest, TheColourButtonOnAPdfOffersTheConversionAndTheConvertedPageShows)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SharedDataPaths::SetDataDirectory(data.path());
    const QString pdf = QDir(data.path()).filePath(QStringLiteral("Quarterly.pdf"));
    test::TestPdfWriter writer;
    writer.AddPage()
        .Text(72, 720, 24, QStringLiteral("Quarterly report"), test::TestPdfWriter::Font::HelveticaBold)
        .Text(72, 680, 12, QStringLiteral("Sales grew in every region this quarter."));
    ASSERT_TRUE(writer.Save(pdf));

    auto confirmation = std::make_shared<ScriptedConfirmation>();
    confirmation->Answers = {false, true};
    AppConfig config;
    config.CustomHtmlSources = {pdf};
    config.DebugOverlayEnabled = true;
    auto window = OpenWindow(config, data, confirmation);

    // The automatic offer comes once the PDF is on screen; it is declined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 1; }, kTimeoutMs));
    EXPECT_EQ(confirmation->Asked.front(), pdf);
    EXPECT_TRUE(window->IsPdfDocumentMode());
    EXPECT_TRUE(window->SideMenu()->IsPdfDocumentMode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->PdfWorkflow().IsAutomaticPromptScheduled(); }, kTimeoutMs));

    // The colour button does not cycle colours on a PDF: it offers the conversion.
    const std::optional<QString> scheme = config.SelectedSchemeName;
    window->OnColorClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 2; }, kTimeoutMs));
    EXPECT_EQ(config.SelectedSchemeName, scheme);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !window->PdfWorkflow().IsConversionRunning()
                && window->MainWebViewControl()->CurrentAddressString().endsWith(QStringLiteral(".html"));
        },
        kTimeoutMs));
    EXPECT_FALSE(window->IsPdfDocumentMode());
    EXPECT_FALSE(window->SideMenu()->IsPdfDocumentMode);
    QString text;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            text = QCoro::waitFor(window->MainWebViewControl()->EvaluateScriptAsync(
                QStringLiteral("document.body ? document.body.innerText : ''"), std::chrono::milliseconds(2000)));
            return text.contains(QStringLiteral("Sales grew in every region"));
        },
        kTimeoutMs))
        << text.toStdString();

    const auto hasReport = [&] {
        DebugOverlayWindow* console = window->DebugOverlay();
        if (!console)
            return false;
        const QStringList items = console->OutputItems();
        return std::any_of(items.begin(), items.end(), [](const QString& item) {
            return item.startsWith(QStringLiteral("PDF conversion debug report")) && item.contains(QStringLiteral("Quarterly report"));
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(hasReport, kTimeoutMs));
}

// The open-file command through the real file dialog: a PDF opens in the viewer with the offer,
// an HTML file leaves PDF mode, a dropped choice changes nothing, and a file of another type
// named in the dialog gives the failure toast.
TEST(LexoraWindowPdfTest, TheFileDialogOpensPdfAndHtmlFilesAndRefusesOthers)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SharedDataPaths::SetDataDirectory(data.path());
    const QDir folder(data.path());
    const QString pdf = folder.filePath(QStringLiteral("Letter.pdf"));
    test::TestPdfWriter writer;
    writer.AddPage().Text(72, 720, 12, QStringLiteral("Dear reader"));
    ASSERT_TRUE(writer.Save(pdf));
    const QString html = folder.filePath(QStringLiteral("Notes.HTM"));
    const QString text = folder.filePath(QStringLiteral("Notes.txt"));
    for (const QString& path : {html, text}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><html><body><p>Plain notes</p></body></html>");
    }

    auto confirmation = std::make_shared<ScriptedConfirmation>();
    AppConfig config;
    auto window = OpenWindow(config, data, confirmation);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsOpenedSequenceComplete() && window->IsInteractiveStartupComplete(); }, kTimeoutMs));

    // Runs the command and answers its dialog: a file name to accept, or none to cancel.
    const auto choose = [&](std::optional<QString> file) {
        QCoro::Task<> opening = window->OpenPdfDocumentAsync();
        QFileDialog* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = window->findChild<QFileDialog*>()) && dialog->isVisible(); }, kTimeoutMs));
        if (!dialog)
            return;
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(dialog->nameFilters().join(u';').contains(QStringLiteral("(*.pdf *.html *.htm)")));
        if (file) {
            dialog->setDirectory(QFileInfo(*file).absolutePath());
            dialog->selectFile(QFileInfo(*file).fileName());
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return opening.isReady(); }, kTimeoutMs));
    };

    const auto shows = [&](const QString& name) {
        return QTest::qWaitFor([&] { return window->MainWebViewControl()->CurrentAddressString().endsWith(name); }, kTimeoutMs);
    };
    choose(pdf);
    EXPECT_TRUE(shows(QStringLiteral("Letter.pdf"))) << window->MainWebViewControl()->CurrentAddressString().toStdString();
    EXPECT_TRUE(window->IsPdfDocumentMode());
    EXPECT_EQ(window->PdfWorkflow().LastOpenedPdfPath(), QFileInfo(pdf).absoluteFilePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 1; }, kTimeoutMs)) << "the automatic offer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->PdfWorkflow().IsAutomaticPromptScheduled(); }, kTimeoutMs));

    const QString shown = window->MainWebViewControl()->CurrentAddressString();
    choose(std::nullopt);
    EXPECT_EQ(window->MainWebViewControl()->CurrentAddressString(), shown);
    EXPECT_FALSE(window->Toast()->IsToastVisible());

    choose(html);
    EXPECT_TRUE(shows(QStringLiteral("Notes.HTM"))) << window->MainWebViewControl()->CurrentAddressString().toStdString();
    EXPECT_FALSE(window->IsPdfDocumentMode());
    EXPECT_TRUE(window->PdfWorkflow().LastOpenedPdfPath().isEmpty());

    choose(text);
    EXPECT_TRUE(window->MainWebViewControl()->CurrentAddressString().endsWith(QStringLiteral("Notes.HTM")));
    EXPECT_TRUE(window->Toast()->IsToastVisible());
    EXPECT_EQ(window->Toast()->ToastTextBlock()->text(), LanguageUtilities::GetTranslation(QStringLiteral("OpenPdfFailed")));
    EXPECT_EQ(confirmation->Asked.size(), 1);
}

// Serves a page at /page and, at /files/doc-c53355a4.pdf, a PDF without a title of its own that
// shows `heading` and that its server names `serverName`.
bool ServeNamedWebPdf(test::LocalHttpServer& server, const QTemporaryDir& data, const QString& heading,
    const QByteArray& serverName)
{
    const QString pdf = QDir(data.path()).filePath(QStringLiteral("source.pdf"));
    test::TestPdfWriter writer;
    writer.AddPage().Text(72, 720, 24, heading, test::TestPdfWriter::Font::HelveticaBold);
    QFile file(pdf);
    if (!writer.Save(pdf) || !file.open(QIODevice::ReadOnly))
        return false;
    server.AddPage(QStringLiteral("/page"), "<!DOCTYPE html><html><head><title>Earlier page</title></head><body><p>Text</p></body></html>");
    test::LocalHttpServer::Route document;
    document.Body = file.readAll();
    document.ContentType = "application/pdf";
    document.ExtraHeaders = "Content-Disposition: inline; filename=\"" + serverName + "\"\r\n";
    server.SetRoute(QStringLiteral("/files/doc-c53355a4.pdf"), document);
    return true;
}

// A PDF opened from the web names the window after itself, and its conversion after the name its
// server gives it (the PDF has no title of its own), not after its download's file.
TEST(LexoraWindowPdfTest, APdfFromTheWebAndItsConversionTitleTheWindow)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SharedDataPaths::SetDataDirectory(data.path());
    test::LocalHttpServer server;
    ASSERT_TRUE(ServeNamedWebPdf(server, data, QStringLiteral("Meeting minutes"), "Council minutes.pdf"));

    auto confirmation = std::make_shared<ScriptedConfirmation>();
    confirmation->Answers = {false, true};
    AppConfig config;
    config.UsePageTitleAsWindowTitle = true;
    config.CustomHtmlSources = {server.Url(QStringLiteral("/page")).toString()};
    auto window = OpenWindow(config, data, confirmation);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("Earlier page"); }, kTimeoutMs));

    const QString pdfAddress = server.Url(QStringLiteral("/files/doc-c53355a4.pdf")).toString();
    QCoro::waitFor(window->SubmitAddressBarTextAsync(pdfAddress));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 1; }, kTimeoutMs)) << "the automatic offer";
    QWebEngineView* view = window->MainWebViewControl()->NativeWebView();
    // Shown by the engine's viewer, the PDF gives its own title, not the earlier page's.
    const auto pdfTitled = [&] {
        const QString title = window->windowTitle();
        return title != QStringLiteral("Earlier page") && !title.contains(QStringLiteral("/page")) && !title.isEmpty();
    };
    EXPECT_TRUE(QTest::qWaitFor(pdfTitled, kTimeoutMs)) << window->windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->PdfWorkflow().IsAutomaticPromptScheduled(); }, kTimeoutMs));

    // Converted, the window shows the converted document's title.
    window->OnMakeLexoraClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 2; }, kTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !window->PdfWorkflow().IsConversionRunning()
                && window->MainWebViewControl()->CurrentAddressString().endsWith(QStringLiteral(".html"));
        },
        kTimeoutMs));
    QString converted;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            converted = QCoro::waitFor(window->MainWebViewControl()->EvaluateScriptAsync(QStringLiteral("document.title")));
            return !converted.isEmpty() && window->windowTitle() == converted;
        },
        kTimeoutMs))
        << converted.toStdString() << " / " << window->windowTitle().toStdString() << " / " << view->title().toStdString();
    EXPECT_EQ(converted.toStdString(), "Council minutes");
    const QString heading = QCoro::waitFor(window->MainWebViewControl()->EvaluateScriptAsync(
        QStringLiteral("(document.querySelector('h1') || {}).textContent || ''")));
    EXPECT_EQ(heading.toStdString(), "Council minutes");
    EXPECT_TRUE(QFileInfo(QUrl(window->MainWebViewControl()->CurrentAddressString()).toLocalFile())
                    .fileName()
                    .startsWith(QStringLiteral("lexora-Council-minutes-")))
        << window->MainWebViewControl()->CurrentAddressString().toStdString();
}

// The read mode chosen when the conversion starts is on for the converted document, although
// showing it is a navigation of its own (a new page otherwise starts in the default mode).
TEST(LexoraWindowPdfTest, AReadModeThatWasOnIsOnAgainForTheConvertedDocument)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SharedDataPaths::SetDataDirectory(data.path());
    const QString pdf = QDir(data.path()).filePath(QStringLiteral("Leaflet.pdf"));
    test::TestPdfWriter writer;
    writer.AddPage()
        .Text(72, 720, 24, QStringLiteral("Garden leaflet"), test::TestPdfWriter::Font::HelveticaBold)
        .Text(72, 680, 12, QStringLiteral("Water the roses in the morning and the beans at night."));
    ASSERT_TRUE(writer.Save(pdf));

    auto confirmation = std::make_shared<ScriptedConfirmation>();
    confirmation->Answers = {false, true};
    AppConfig config;
    config.CustomHtmlSources = {pdf};
    config.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::SingleWord};
    auto window = OpenWindow(config, data, confirmation);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 1; }, kTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->PdfWorkflow().IsAutomaticPromptScheduled(); }, kTimeoutMs));

    // Focus chosen while the engine's viewer shows the PDF, which keeps the reading views off.
    config.SelectedAccessibilityReadMode = ReadModes::SingleWord;
    ASSERT_EQ(window->MainWebViewControl()->ReadingSession().ActiveReadingMode(), 0);
    // Whether the reading views come back on by themselves after a navigation races with the
    // loading page; the chosen mode must not drop to the default one at any step.
    QList<ReadModes> modesAfterSourceChanges;
    QObject::connect(window.get(), &LexoraWindow::SourcePipelineFinished, window.get(),
        [&] { modesAfterSourceChanges.append(config.SelectedAccessibilityReadMode); });

    window->OnMakeLexoraClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 2; }, kTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !window->PdfWorkflow().IsConversionRunning()
                && window->MainWebViewControl()->CurrentAddressString().endsWith(QStringLiteral(".html"));
        },
        kTimeoutMs));
    auto& reading = window->MainWebViewControl()->ReadingSession();
    EXPECT_EQ(modesAfterSourceChanges, QList<ReadModes>{ReadModes::SingleWord});
    EXPECT_EQ(config.SelectedAccessibilityReadMode, ReadModes::SingleWord);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return reading.ActiveReadingMode() == 2 && reading.IsFocusOverlayVisible() && window->MainMediaControlBar()->isVisible(); },
        kTimeoutMs))
        << "active reading mode " << reading.ActiveReadingMode();
}

// A web PDF's offer names the document as its server does, not by its download's file name; once
// declined, the download is gone, and coming back to the PDF from another page offers nothing.
TEST(LexoraWindowPdfTest, ADeclinedWebPdfIsNamedByItsServerAndNotOfferedAgainOnTheWayBack)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SharedDataPaths::SetDataDirectory(data.path());
    test::LocalHttpServer server;
    ASSERT_TRUE(ServeNamedWebPdf(server, data, QStringLiteral("Minutes"), "Minutes 2025.pdf"));

    auto confirmation = std::make_shared<ScriptedConfirmation>();
    AppConfig config;
    const QString page = server.Url(QStringLiteral("/page")).toString();
    config.CustomHtmlSources = {page};
    auto window = OpenWindow(config, data, confirmation);
    const auto shows = [&](const QString& address) {
        return QTest::qWaitFor([&] { return window->MainWebViewControl()->CurrentAddressString() == address; }, kTimeoutMs);
    };
    ASSERT_TRUE(shows(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsInteractiveStartupComplete(); }, kTimeoutMs));

    const QString pdfAddress = server.Url(QStringLiteral("/files/doc-c53355a4.pdf")).toString();
    QCoro::waitFor(window->SubmitAddressBarTextAsync(pdfAddress));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->Asked.size() == 1; }, kTimeoutMs)) << "the automatic offer";
    EXPECT_EQ(confirmation->Names.front(), QStringLiteral("Minutes 2025.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->PdfWorkflow().IsAutomaticPromptScheduled(); }, kTimeoutMs));
    const QDir downloads(QDir(SharedDataPaths::LocalDataDirectory()).filePath(QStringLiteral("DownloadedPdfs")));
    EXPECT_TRUE(downloads.entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the declined download stayed";

    QCoro::waitFor(window->SubmitAddressBarTextAsync(page));
    ASSERT_TRUE(shows(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsPdfDocumentMode(); }, kTimeoutMs));
    QCoro::waitFor(window->PreviousUrl());
    ASSERT_TRUE(shows(pdfAddress));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsPdfDocumentMode(); }, kTimeoutMs));
    QTest::qWait(2000);
    EXPECT_EQ(confirmation->Asked.size(), 1) << "offered again on the way back";
    EXPECT_FALSE(window->PdfWorkflow().IsAutomaticPromptScheduled());
}

} // namespace
} // namespace qzo
