#include "browser/LexoraWindow.h"

#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/debug/DebugOverlayWindow.h"
#include "browser/pdf/IMakeLexoraConfirmation.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "pdf/support/TestPdfWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>

namespace qzo {
namespace {

constexpr int kTimeoutMs = 60000;

class ScriptedConfirmation final : public IMakeLexoraConfirmation
{
public:
    QCoro::Task<bool> ConfirmAsync(QWidget*, const AppConfig&, QString pdfPath) override
    {
        Asked.append(pdfPath);
        const bool answer = Answers.isEmpty() ? false : Answers.takeFirst();
        co_return answer;
    }
    QList<bool> Answers;
    QStringList Asked;
};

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
    LexoraWindowServices services;
    services.DataFolder = data.path();
    services.PipeBaseName.clear();
    services.PdfConfirmation = confirmation;
    auto window = std::make_unique<LexoraWindow>(config, std::move(services));
    window->show();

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

} // namespace
} // namespace qzo
