/*
 * Writes a small page to a temporary file, loads it into a real web view, applies a colour scheme,
 * font and weight through ReadingSettingsApplier and its host, then reads the computed styles back
 * by script. The order matters: the load must have completed before the settings are applied, and
 * the styles are read only after that. Each wait runs the event loop, which the web engine needs
 * to make progress.
 */
#include "browser/chrome/ReadingSettingsApplier.h"
#include "browser/chrome/WebViewReadabilityHost.h"
#include "core/AppConfig.h"
#include "core/CustomColorScheme.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewControlNavigationCompletedEventArgs.h"
#include "webview/WebViewProfile.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

using namespace qzo;

// The reading settings change the page's computed colours, font and weight in the real web view.
TEST(WebViewReadabilityHost, ReadingSettingsRestyleARealPage)
{
    // Declared before everything that uses the page, so the folder is removed only after the
    // control has been deleted at the end.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body style='color:#000;background:#fff'><p id='p'>Some text to read</p></body></html>");
    file.close();

    QWebEngineProfile* profile = WebViewProfile::CreateOffTheRecord(nullptr);
    auto* control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
    control->resize(800, 600);
    control->show();
    // Connected before the load starts, so that a completion that comes early is still counted.
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    control->RenderHTMLCore(QUrl::fromLocalFile(path).toString(), true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() > 0; }, 20000));

    AppConfig settings;
    // The values are ARGB: 0xFFFFFF00 is opaque yellow and becomes the text colour, which the page
    // reports as rgb(255, 255, 0).
    settings.CustomColorSchemes = {CustomColorScheme(QStringLiteral("Night"), Color::FromArgb(0xFFFFFF00),
                                                     Color::FromArgb(0xFF000080))};
    settings.SelectedSchemeName = QStringLiteral("Night");
    settings.SelectedAccessibilityFontFamily = QStringLiteral("Courier New");
    settings.SelectedAccessibilityWeight = ViewerWeights::Bold;
    WebViewReadabilityHost host(control);
    ReadingSettingsApplier applier(settings, host);
    QCoro::waitFor(applier.ApplyWebPageReadabilityManipulations(true));

    const auto evaluate = [&](const char* expression) {
        return QCoro::waitFor(control->EvaluateScriptAsync(QString::fromLatin1(expression)));
    };
    const char* colour = "getComputedStyle(document.getElementById('p')).color";
    // Polled, so the check does not depend on the restyle having reached the page when the apply
    // task returned. The font and weight below are read once, after this wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(colour) == QStringLiteral("rgb(255, 255, 0)"); }, 5000))
        << evaluate(colour).toStdString();
    EXPECT_TRUE(evaluate("getComputedStyle(document.getElementById('p')).fontFamily").contains(QStringLiteral("Courier")));
    // Accepts 600 and above instead of one exact number for bold.
    EXPECT_EQ(evaluate("getComputedStyle(document.getElementById('p')).fontWeight").toInt() >= 600, true)
        << evaluate("getComputedStyle(document.getElementById('p')).fontWeight").toStdString();

    // A QWebEngineProfile must outlive the pages that use it, so the control goes first.
    delete control;
    delete profile;
}
