/*
 * Drives real browser windows against pages from a local HTTP server and checks what the window,
 * its configuration record and the settings file hold afterwards. A typical test fills an
 * AppConfig, opens a window on it, waits for the page, acts through pipe commands, mouse, keyboard
 * or page scripts, and then polls for the outcome. The window takes the record by reference and
 * writes its choices back into it, so the record is declared before the window and outlives it.
 * The shared data directory is moved to a temporary folder before a window opens, which keeps one
 * test's settings and generated pages away from the next.
 */
#include "browser/LexoraWindow.h"
#include "browser/WindowPlacement.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "browser/chrome/ToastPresenter.h"
#include "browser/debug/DebugOverlayWindow.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsPanel.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/SettingsControl.h"
#include "core/CustomColorScheme.h"
#include "core/AppConfig.h"
#include "core/AppConfigFile.h"
#include "core/SharedDataPaths.h"
#include "core/visuals/FontStandIns.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/VisualWatchdog.h"
#include "webview/WebViewSurfaceKeeper.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace qzo;

namespace {

// An upper bound, not a pause: the waits that use it end as soon as their condition holds, so a
// generous value costs time only when a test is about to fail.
constexpr int kPageTimeoutMs = 60000;

// The page keeps the bridge's own route reports away: the tests report its routes by hand.
const QByteArray kAppPage = R"(<!DOCTYPE html><html><head><title>App home</title>
<script>window.__qzoRouteBridgeInstalled = true;</script></head>
<body><h1>Inbox</h1><p>A single-page app.</p></body></html>)";

// The explicit black on white gives the colour test a known start, rgb(0, 0, 0). The paragraph's
// text is 18 characters long, which the debug console test turns into 19 by adding one, so a
// change of wording here changes that expected result.
const QByteArray kReadingPage = R"(<!DOCTYPE html><html><head><title>Article</title></head>
<body style="color:#000;background:#fff"><p id="p">Some text to read.</p></body></html>)";

// GoogleTest builds a new fixture object for each test, so the folder, the server and the favicon
// map start empty each time. Tests that open several windows in a row share these within the one
// test.
class LexoraWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no window is opened on a
        // data folder that could not be made.
        ASSERT_TRUE(m_data.isValid());
        // Has to come before a window is opened or a settings path is asked for: the tests read
        // the saved file back through SharedDataPaths, so the window and the test must agree on
        // the folder.
        SharedDataPaths::SetDataDirectory(m_data.path());
        m_server.AddPage(QStringLiteral("/app"), kAppPage);
        m_server.AddPage(QStringLiteral("/article"), kReadingPage);
    }

    // Returns once the window is shown, not once its page is there, so callers go on to
    // WaitForPage. The favicon callback keeps a pointer to the fixture, which is sound because the
    // window is a local of the test body and ends before the fixture does.
    std::unique_ptr<LexoraWindow> OpenWindow(AppConfig& config)
    {
        LexoraWindowServices services;
        services.DataFolder = m_data.path();
        services.PipeBaseName = QStringLiteral("kxtest");
        // The search engines' favicons come from the test, never from the network.
        services.SearchEngineFavicons = [this](const QString& address) {
            // The map is looked up at the time of the call, so an icon inserted after the window
            // has opened is found by later lookups. An unknown address gives an already finished
            // future holding an empty optional, so nothing is left waiting for an answer.
            const auto found = m_engineFavicons.constFind(address);
            return QtFuture::makeReadyFuture(found == m_engineFavicons.constEnd() ? std::optional<QImage>() : std::optional<QImage>(*found));
        };
        auto window = std::make_unique<LexoraWindow>(config, std::move(services));
        window->show();
        return window;
    }

    // Waits until the window has opened and a navigation pipeline has run for the address.
    static bool WaitForPage(LexoraWindow& window, const QString& addressEnd)
    {
        // The address is compared by its ending so that callers can name just the path. The
        // pipeline id is tested against zero and not tied to the address, so on a second
        // navigation within one test it is the address that tells the new page from the old one.
        return QTest::qWaitFor(
            [&] {
                return window.IsOpenedSequenceComplete() && window.CurrentPageAddress().endsWith(addressEnd)
                    && window.NavigationPipelineId() > 0;
            },
            kPageTimeoutMs);
    }

    // Posted by the page itself, as its bridge would.
    static void SendRoute(LexoraWindow& window, const QString& url, const QString& reason, const QString& title = {})
    {
        // The three texts go into the JSON unescaped, so callers must pass none with quotes or
        // backslashes. Giving them to one arg call fills all places in a single pass, so a percent
        // sign followed by a digit in the address is not taken for another placeholder.
        const QString message =
            QStringLiteral("QZO_ROUTE_{\"url\":\"%1\",\"title\":\"%2\",\"reason\":\"%3\"}").arg(url, title, reason);
        // ScriptString turns the message, which is full of quotes, into a script string literal.
        // The wait covers the running of the script and not the window's handling of the message,
        // so callers still have to poll for the effect.
        QCoro::waitFor(window.MainWebViewControl()->ExecuteScriptAsync(
            QStringLiteral("window.chrome.webview.postMessage(%1);").arg(RuntimeWebViewScripts::ScriptString(message))));
    }

    // Declared first and therefore destroyed last: the folder is removed after the server and the
    // favicon map are gone.
    QTemporaryDir m_data;
    test::LocalHttpServer m_server;
    // Keyed by the search engine's address. It stays empty unless a test inserts an icon, and an
    // empty answer makes the address bar fall back to the engine's built-in symbol.
    QHash<QString, QImage> m_engineFavicons;
};

// Cycling the font and closing, start after start: every run writes a whole, sound settings file
// and the record tears down cleanly (the selected family shares its text with an entry of the list).
TEST_F(LexoraWindowTest, CyclingTheFontThenClosingKeepsTheSettingsWhole)
{
    const QStringList families{QStringLiteral("Inter"), QStringLiteral("Arial"), QStringLiteral("Comic Sans MS"),
                               QStringLiteral("Segoe UI"), QStringLiteral("Verdana")};
    const QString source = m_server.Url(QStringLiteral("/article")).toString();
    std::optional<QString> expected;
    // The runs are chained through the settings file: run 0 finds none and starts from the five
    // families above, and each later run continues from what the close before it wrote. A loss in
    // one save would therefore carry over into the runs that follow.
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        auto config = std::make_unique<AppConfig>();
        if (QFileInfo::exists(SharedDataPaths::SettingsFilePath()))
            *config = AppConfigFile::Read(SharedDataPaths::SettingsFilePath());
        else
            config->EnabledAccessibilityFontFamilies = families;
        config->CustomHtmlSources = {source};
        // Copied before the window opens, so the saved list is compared with the input and not
        // with something the window may have altered. The optional is filled at this point: run 0
        // assigns it, and later runs get past the has_value assertion at the end of the run
        // before.
        const QStringList enabled = *config->EnabledAccessibilityFontFamilies;
        {
            auto window = OpenWindow(*config);
            ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
            // May be empty, which stands for no chosen font. Comparing optionals lets a step from
            // no font to a family, or from a family back to none, count as a change.
            const std::optional<QString> before = config->SelectedAccessibilityFontFamily;
            // The side menu's button on even runs, the pipe's command on odd ones.
            if (run % 2 == 0) {
                // The side menu starts hidden, so it is shown before its button is clicked.
                window->ShowNavigationWindow();
                QTest::mouseClick(window->SideMenu()->FontButton(), Qt::LeftButton);
            }
            else
                window->HandleMessage(QStringLiteral("--typeface"));
            // Waits for the choice and the toast together. The toast's text is compared with the
            // one built from the present configuration, so a leftover toast for the previous font
            // does not satisfy it.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return config->SelectedAccessibilityFontFamily != before
                    && window->Toast()->ToastTextBlock()->text() == ReadingSettingsTexts::FontToastText(*config);
            }, 10000));
            // Taken before the close, as the value the file must contain; it is empty when the
            // cycle has come round to no font, in which case the membership check below is
            // skipped.
            expected = config->SelectedAccessibilityFontFamily;
            // Closing writes the settings, and the end of this scope destroys the window, so the
            // file is read below when no window is left to write to it.
            window->close();
        }
        const AppConfig saved = AppConfigFile::Read(SharedDataPaths::SettingsFilePath());
        EXPECT_EQ(saved.SelectedAccessibilityFontFamily, expected);
        ASSERT_TRUE(saved.EnabledAccessibilityFontFamilies.has_value());
        // The file keeps a limited number of families. mid returns the whole list when it is
        // shorter than that limit, so the comparison holds for short and long lists alike.
        EXPECT_EQ(*saved.EnabledAccessibilityFontFamilies, enabled.mid(0, AppConfig::StoredFontSlotCount));
        if (expected)
            EXPECT_TRUE(enabled.contains(*expected)) << expected->toStdString();
        // The record goes last, after the window that referred to it has ended with the inner
        // scope.
        config.reset();
    }
}

// Each step of the font cycle gives the page another face, also for the Windows family names:
// their free stand-ins follow them in the page's font list.
TEST_F(LexoraWindowTest, CyclingTheFontChangesThePageFaceAtEachStep)
{
    AppConfig config;
    config.EnabledAccessibilityFontFamilies =
        QStringList{QStringLiteral("Arial"), QStringLiteral("Comic Sans MS"), QStringLiteral("Segoe UI"),
                    QStringLiteral("Verdana")};
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    WebViewControl* view = window->MainWebViewControl();
    // QCoro::waitFor runs an event loop until the answer is in. The window keeps working during
    // the call, which is why this helper can also be used inside a polling condition.
    const auto evaluate = [&](const QString& expression) { return QCoro::waitFor(view->EvaluateScriptAsync(expression)); };
    const QString family = QStringLiteral("getComputedStyle(document.getElementById('p')).fontFamily");
    // Measures the text through a range and not the paragraph's own box: the paragraph is a block
    // as wide as the page, whatever its font, while the range's rectangle follows the glyphs. For
    // an empty paragraph text the length of 0 would be returned in place of a width.
    const QString width = QStringLiteral("String(document.getElementById('p').firstChild.length && "
                                         "(function(){var r=document.createRange();"
                                         "r.selectNodeContents(document.getElementById('p'));"
                                         "return r.getBoundingClientRect().width;})())");
    // The unstyled page is entry 0 in both lists, so the four families give five entries each and
    // the first family must also differ from the page's own face.
    QStringList widths{evaluate(width)};
    QList<QImage> shots{view->NativeWebView()->grab().toImage()};
    // Relies on the cycle going from no choice to the first family and then on in list order, one
    // step per command, because each turn of the loop expects exactly the family of that position.
    for (const QString& name : *config.EnabledAccessibilityFontFamilies) {
        SCOPED_TRACE(name.toStdString());
        window->HandleMessage(QStringLiteral("--typeface"));
        const QString expected = QStringLiteral("%1, %2").arg(name, *FontStandIns::StandInFor(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(family).remove(QLatin1Char('"')).startsWith(expected); }, 10000))
            << evaluate(family).toStdString();
        // The computed style can name the new font before the page has been painted with it, so
        // the page gets a moment before its width and picture are taken.
        QTest::qWait(200);
        widths.append(evaluate(width));
        shots.append(view->NativeWebView()->grab().toImage());
    }
    // All pairs are compared, not just neighbours: five entries give 4 + 3 + 2 + 1 = 10 pairs. A
    // cycle that swaps between two faces would pass a comparison of neighbours and fails here. A
    // grab that yields no image is left out, and the widths still decide for that pair.
    for (qsizetype i = 0; i < widths.size(); ++i) {
        for (qsizetype j = i + 1; j < widths.size(); ++j) {
            EXPECT_NE(widths[i], widths[j]) << "steps " << i << " and " << j;
            if (!shots[i].isNull() && !shots[j].isNull())
                EXPECT_NE(shots[i], shots[j]) << "steps " << i << " and " << j;
        }
    }
}

// Collects what the program logs while it lives.
class LogCapture
{
public:
    // The target list is set before the handler is installed, so the first message already has a
    // place to go. While the object lives, messages go to the list and are not passed on to the
    // previous handler.
    LogCapture() { s_lines = &m_lines; m_previous = qInstallMessageHandler(&LogCapture::Handle); }
    // Undone in the opposite order: the previous handler is back before the pointer is cleared, so
    // from then on new messages no longer come here while the list is being destroyed.
    ~LogCapture() { qInstallMessageHandler(m_previous); s_lines = nullptr; }
    const QStringList& Lines() const { return m_lines; }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (s_lines)
            s_lines->append(message);
    }
    // Qt's message handler is a plain function without a context argument, so it reaches the
    // living object through this static pointer. That allows one capture at a time: a second would
    // take over the pointer and clear it when it ends.
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The pipe opens no script or data addresses, and a junk line leaves only its beginning in the log.
TEST_F(LexoraWindowTest, PipeRefusesScriptSourcesAndLogsOnlyTheStartOfJunk)
{
    AppConfig config;
    const QString article = m_server.Url(QStringLiteral("/article")).toString();
    config.CustomHtmlSources = {article};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    // Begins after the page has opened, so the lines examined below come from the pipe commands
    // and not from the start-up.
    LogCapture log;
    const auto logged = [&](const QString& text) {
        return std::any_of(log.Lines().cbegin(), log.Lines().cend(), [&](const QString& line) { return line.contains(text); });
    };
    // Commands are queued and run from the event loop in their order of arrival. Waiting for the
    // log line of the second one therefore covers the first as well, and the checks after the wait
    // can be made without polling.
    window->HandleMessage(QStringLiteral("--source javascript:alert(document.domain)"));
    window->HandleMessage(QStringLiteral("--source data:text/html;base64,PGI+eDwvYj4="));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged(QStringLiteral("data:text/html")); }, 5000));
    EXPECT_TRUE(logged(QStringLiteral("javascript:alert(document.domain)")));
    EXPECT_EQ(config.CustomHtmlSources, QStringList{article});
    EXPECT_TRUE(window->CurrentPageAddress().endsWith(QStringLiteral("/article")));

    // Together the two log checks bracket what is kept of the 100000 characters: at least the
    // first 200 must be logged, and no line, with whatever text stands before the junk, may reach
    // 400.
    const QString junk = QStringLiteral("%1").arg(QString(100000, QLatin1Char('x')));
    window->HandleMessage(junk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged(QString(200, QLatin1Char('x'))); }, 5000));
    for (const QString& line : log.Lines())
        EXPECT_LT(line.size(), 400);
}

// A flood of one pipe command waits as one stored line, within the bound of lines waiting: the
// lines beyond it are refused (so the pipe drops their client), and the waiting ones are run.
TEST_F(LexoraWindowTest, AFloodOfPipeCommandsWaitsWithinItsBound)
{
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    // A reference to the window's own queue and not a snapshot, so the counts read later through
    // it follow the queue as it fills and drains.
    const PipeCommandQueue& waiting = window->PipeCommands();
    int accepted = 0;
    // The loop does not return to the event loop, so no command is run in between. That is what
    // makes the number accepted exactly the bound; with a turn of the loop in the middle, drained
    // lines would make room for more.
    for (int line = 0; line < 200000; ++line)
        accepted += window->HandleMessage(QStringLiteral("--zoom")) ? 1 : 0;
    EXPECT_EQ(accepted, waiting.MaxWaitingLines());
    EXPECT_EQ(waiting.WaitingLines(), waiting.MaxWaitingLines());
    // Equal lines in a row are counted and not stored again: the queue reports its full number of
    // waiting lines while holding the text of a single one.
    EXPECT_EQ(waiting.StoredLines(), 1);
    // One command per turn of the event loop: turned without the pauses of QTest::qWaitFor.
    const auto drained = [&] {
        // One deadline covers the whole drain. Each processEvents call handles the pending events
        // for up to 50 ms and then lets the loop look at the count again; the final comparison
        // tells a drained queue from an expired deadline.
        QDeadlineTimer deadline(kPageTimeoutMs);
        while (waiting.WaitingLines() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return waiting.WaitingLines() == 0;
    };
    EXPECT_TRUE(drained());
    // A refusal lasts no longer than the queue is full: after the drain a different command is
    // accepted and run as well.
    EXPECT_TRUE(window->HandleMessage(QStringLiteral("--zoomout")));
    EXPECT_TRUE(drained());
}

} // namespace

TEST_F(LexoraWindowTest, OpensTheCommandLineSourceThenFollowsItsRoutes)
{
    AppConfig config;
    const QString home = m_server.Url(QStringLiteral("/app")).toString();
    // The source is given in quotation marks here, while the address bar and the last visited
    // address are compared with the bare form, so the quotes must have been taken off on the way.
    config.CustomHtmlSources = {QStringLiteral("\"") + home + QStringLiteral("\"")};
    auto window = OpenWindow(config);

    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/app")));
    EXPECT_NE(window->PipeServer(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("App home"); }, kPageTimeoutMs));
    EXPECT_EQ(window->WebUrlBox()->text(), home);
    EXPECT_EQ(config.LastVisitedUrl, home);
    // With a source to open, the built-in start page must not even be generated in the data
    // folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(m_data.path()).filePath(QStringLiteral("start_en.html"))));
    // The history is counted from here on, so the checks below do not depend on how many entries
    // opening the window makes.
    const qsizetype entries = window->MainWebViewControl()->History().Entries().size();

    // The page moves to a new route without navigating and reports it without a title.
    const QString inbox = m_server.Url(QStringLiteral("/app/inbox")).toString();
    // Connected before the first route is sent, so a settling between the two routes would be
    // recorded too and would show as a second signal.
    QSignalSpy settled(window.get(), &LexoraWindow::RouteSettledReapplied);
    // The page changes its address and title itself, and the route is then reported with an empty
    // title. The window has to take the title from the page in that case, which is why Inbox is
    // expected.
    QCoro::waitFor(window->MainWebViewControl()->ExecuteScriptAsync(
        QStringLiteral("history.pushState({}, '', '/app/inbox'); document.title = 'Inbox';")));
    SendRoute(*window, inbox, QStringLiteral("pushState"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("Inbox"); }, kPageTimeoutMs));
    EXPECT_EQ(window->CurrentPageAddress(), inbox);
    EXPECT_EQ(window->WebUrlBox()->text(), inbox);
    EXPECT_EQ(config.LastVisitedUrl, inbox);
    // A pushed route adds one history entry. The replacing route further down overwrites the last
    // entry, so the count stays at entries + 1 while the last address changes.
    EXPECT_EQ(window->MainWebViewControl()->History().Entries().size(), entries + 1);

    // A replacing route with a title of its own: same history length, that title.
    const QString replaced = m_server.Url(QStringLiteral("/app/inbox/2")).toString();
    SendRoute(*window, replaced, QStringLiteral("replaceState"), QStringLiteral("Message 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("Message 2"); }, kPageTimeoutMs));
    EXPECT_EQ(window->MainWebViewControl()->History().Entries().size(), entries + 1);
    EXPECT_EQ(window->MainWebViewControl()->History().Entries().last(), replaced);

    // Two quick routes are re-styled once, after the last one settles.
    ASSERT_TRUE(settled.wait(15000));
    EXPECT_EQ(settled.size(), 1);
    EXPECT_EQ(settled.last().at(0).toString(), replaced);

    // Routes outside the page's origin, script addresses and the bridge's first report change nothing.
    for (const QString& foreign : {QStringLiteral("https://elsewhere.example/"), QStringLiteral("javascript:alert(1)"),
             QStringLiteral("file:///etc/passwd")})
        SendRoute(*window, foreign, QStringLiteral("pushState"), QStringLiteral("Foreign"));
    // Drops the signal recorded for the two routes, so that the emptiness checked at the end
    // speaks for what comes after it.
    settled.clear();
    // Reports the address already shown but with another title, so the window would betray having
    // taken it through the title or another settling.
    SendRoute(*window, replaced, QStringLiteral("bridge-installed"), QStringLiteral("Ignored"));
    // That nothing happens cannot be polled for, so a fixed time passes before the state is
    // checked.
    QTest::qWait(1200);
    EXPECT_EQ(window->CurrentPageAddress(), replaced);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Message 2"));
    EXPECT_TRUE(settled.isEmpty());
}

TEST_F(LexoraWindowTest, OpensTheBuiltInStartPageOrTheErrorPage)
{
    AppConfig config;
    // The language decides the suffix of the generated file: German gives start_de.html here,
    // while the second window keeps the default language and gets invalid_en.html.
    config.SelectedLanguage = SupportedLanguages::De;
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/start_de.html")));
    EXPECT_TRUE(window->IsGeneratedApplicationPageAddress(window->CurrentPageAddress()));
    // The built-in page is the application's own file and is not remembered as a visited address.
    EXPECT_TRUE(config.LastVisitedUrl.isEmpty());
    QTest::qWait(300);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Qzo Lexora"));

    AppConfig broken;
    broken.CustomHtmlSources = {QStringLiteral("neither an address nor a file")};
    auto second = OpenWindow(broken);
    ASSERT_TRUE(WaitForPage(*second, QStringLiteral("/invalid_en.html")));
    // A source that cannot be opened leads to the error page and not to the start page. The first
    // window generated the German start page, so an English one could only have come from the
    // second window.
    EXPECT_FALSE(QFileInfo::exists(QDir(m_data.path()).filePath(QStringLiteral("start_en.html"))));
}

TEST_F(LexoraWindowTest, AnUnreadableStartupFileShowsTheErrorPage)
{
    // A regular file that even root cannot open for reading.
    const QString unreadable = QStringLiteral("/proc/sys/vm/compact_memory");
    // Tried out on the machine at hand: the test is skipped if the path is missing, is not a
    // regular file, or can be opened after all, since the error page would then prove nothing
    // about unreadable files.
    QFile probe(unreadable);
    if (!QFileInfo(unreadable).isFile() || probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no unreadable regular file on this machine";

    AppConfig config;
    config.CustomHtmlSources = {unreadable};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/invalid_en.html")));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(LexoraWindowTest, AFirstWindowAndAnOversizedSavedOneFitTheScreen)
{
    LexoraWindowServices services;
    services.DataFolder = m_data.path();
    services.PipeBaseName.clear();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A precondition of the test: on a screen wider than the default size the window would fit by
    // itself, and the check below would pass without any shrinking.
    ASSERT_LT(screen.width(), LexoraWindow::DefaultWidth) << "the test screen must be smaller than the window's size";

    AppConfig first;
    LexoraWindow fresh(first, services);
    fresh.show();
    QTest::qWait(100);
    // The frame's rectangle includes the title bar and borders, so the decorations have to fit as
    // well. The shrinking still has to respect the window's minimum width.
    EXPECT_TRUE(screen.contains(fresh.frameGeometry())) << fresh.frameGeometry().width();
    EXPECT_GE(fresh.width(), fresh.minimumWidth());

    AppConfig oversized;
    // Stores a size beyond the screen from its top left corner: on a screen of 1000 x 700 it would
    // be 1600 x 1100.
    WindowPlacement::Store(oversized, QRect(screen.x(), screen.y(), screen.width() + 600, screen.height() + 400));
    LexoraWindow stored(oversized, services);
    stored.show();
    QTest::qWait(100);
    EXPECT_TRUE(screen.contains(stored.frameGeometry())) << stored.frameGeometry().width();
}

TEST_F(LexoraWindowTest, ClosingStoresThePlacementAndTheNextStartRestoresIt)
{
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/app")).toString()};
    {
        auto window = OpenWindow(config);
        ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/app")));
        window->setGeometry(100, 120, 600, 500);
        // Lets the move and resize be delivered before the close stores the placement.
        QTest::qWait(50);
        window->close();
    }
    const AppConfig saved = AppConfigFile::Read(SharedDataPaths::SettingsFilePath());
    EXPECT_EQ(saved.PrefWindowLeft, 100.0);
    EXPECT_EQ(saved.PrefWindowTop, 120.0);
    EXPECT_EQ(saved.PrefWindowWidth, 600.0);
    EXPECT_EQ(saved.PrefWindowHeight, 500.0);

    AppConfig next = saved;
    LexoraWindowServices services;
    services.DataFolder = m_data.path();
    services.PipeBaseName.clear();
    LexoraWindow reopened(next, services);
    // Read before the window is shown: the constructor itself must have applied the stored
    // placement.
    EXPECT_EQ(reopened.geometry(), QRect(100, 120, 600, 500));

    // A placement from a screen that is gone, or plain nonsense, opens on the screen there is.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first rectangle starts 400 pixels to the right of the screen's last column; the second
    // lies far to the left and is far wider than a screen. Each goes into a copy of the saved
    // settings, so just the placement differs from the restart above.
    for (const QRect& stored : {QRect(screen.right() + 400, 100, 600, 500), QRect(-99999999, 0, 100000, 400)}) {
        AppConfig offScreen = saved;
        WindowPlacement::Store(offScreen, stored);
        LexoraWindow moved(offScreen, services);
        EXPECT_TRUE(screen.contains(moved.geometry())) << moved.geometry().x() << "," << moved.geometry().width();
    }

    // The fallback window never writes the settings file.
    QFile::remove(SharedDataPaths::SettingsFilePath());
    LexoraWindow fallback(services);
    fallback.show();
    fallback.close();
    EXPECT_FALSE(QFileInfo::exists(SharedDataPaths::SettingsFilePath()));
}

// The side menu alone makes a page readable: the colour button restyles the page and says so in a
// toast, the zoom button enlarges it, and the pipe's colour command steps on from there.
TEST_F(LexoraWindowTest, SideMenuRestylesAndZoomsTheOpenPage)
{
    AppConfig config;
    // The first colour is the text's and the second the background's, both as alpha, red, green
    // and blue: 0xFFFFFF00 becomes rgb(255, 255, 0) and 0xFF000080 becomes rgb(0, 0, 128), the
    // values looked for in the page below.
    config.CustomColorSchemes = {CustomColorScheme(QStringLiteral("Night"), Color::FromArgb(0xFFFFFF00),
                                                   Color::FromArgb(0xFF000080))};
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    // The menu floats over the page on demand; a hint line stands in for it meanwhile.
    EXPECT_TRUE(window->SideMenu()->isHidden());
    EXPECT_TRUE(window->MenuHintSeparator()->isVisible());
    window->ShowNavigationWindow();
    ASSERT_TRUE(window->SideMenu()->isVisible());
    EXPECT_FALSE(window->MenuHintSeparator()->isVisible());
    WebViewControl* view = window->MainWebViewControl();
    const auto textColour = [&] {
        return QCoro::waitFor(view->EvaluateScriptAsync(
            QStringLiteral("getComputedStyle(document.getElementById('p')).color")));
    };
    EXPECT_EQ(textColour(), QStringLiteral("rgb(0, 0, 0)"));
    // The navigation installed the selection listener, without colours of its own while no scheme is chosen.
    const auto selectionStyle = [&] {
        return QCoro::waitFor(view->EvaluateScriptAsync(QStringLiteral(
            "window.__qzoSelectionHooked === true ? (document.getElementById('qzo-selection-style') || {}).textContent || 'none' : ''")));
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectionStyle() == QStringLiteral("none"); }, 10000)) << selectionStyle().toStdString();

    QTest::mouseClick(window->SideMenu()->EyeButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return textColour() == QStringLiteral("rgb(255, 255, 0)"); }, 10000))
        << textColour().toStdString();
    // The selection shows in the scheme's colours exchanged.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return selectionStyle() == QStringLiteral(
            "::selection { background: rgba(255, 255, 0, 1) !important; color: rgba(0, 0, 128, 1) !important; }");
    }, 10000)) << selectionStyle().toStdString();
    EXPECT_EQ(config.SelectedSchemeName, QStringLiteral("Night"));
    EXPECT_TRUE(window->Toast()->IsToastVisible());
    EXPECT_EQ(window->Toast()->ToastTextBlock()->text(), ReadingSettingsTexts::ColorToastText(config));
    EXPECT_TRUE(window->Toast()->ToastTextBlock()->text().contains(QStringLiteral("Night")));

    // The test asks for a growth over the present factor and not for a certain value, so it does
    // not depend on the size of a zoom step.
    const double before = view->NativeWebView()->zoomFactor();
    QTest::mouseClick(window->SideMenu()->ZoomInButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->NativeWebView()->zoomFactor() > before; }, 10000))
        << view->NativeWebView()->zoomFactor();
    EXPECT_GT(config.ZoomFactor, 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return window->Toast()->ToastTextBlock()->text() == ReadingSettingsTexts::ZoomToastText(config.ZoomFactor, true);
    }, 10000));

    // The pipe's colour command moves on to the next choice, away from the scheme just chosen.
    window->HandleMessage(QStringLiteral("--colorassist"));
    // What matters is that the cycle leaves Night, not which choice follows, so both the setting
    // and the page's colour are checked for having changed away from it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return config.SelectedSchemeName != QStringLiteral("Night"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textColour() != QStringLiteral("rgb(255, 255, 0)"); }, 10000));
    EXPECT_EQ(window->Toast()->ToastTextBlock()->text(), ReadingSettingsTexts::ColorToastText(config));
}

TEST_F(LexoraWindowTest, AReloadKeepingTheScrollComesBackWhereThePageWasAndCrashPreventionFollowsTheSettings)
{
    // Far taller than a window, so that the offset 4321 can really be reached and is not cut off
    // at the end of the page.
    m_server.AddPage(QStringLiteral("/tall"), R"(<!DOCTYPE html><html><head><title>Tall</title></head>
<body style="margin:0"><div style="height:9000px">tall</div></body></html>)");
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/tall")).toString()};
    auto window = OpenWindow(config);
    // Connected before the waiting starts so that an early finish is not missed. The signal tells
    // that a pipeline has finished, while WaitForPage looks at no more than its id.
    QSignalSpy pipelines(window.get(), &LexoraWindow::NavigationPipelineFinished);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/tall")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pipelines.count() > 0; }, kPageTimeoutMs));
    WebViewControl* view = window->MainWebViewControl();
    EXPECT_FALSE(view->SurfaceKeeper().Watchdog().IsEnabled()) << "the settings' switch reaches the host";
    // The field is written first and the window told afterwards, since the call passes the setting
    // on to the watchdog as it stands at that moment.
    config.VisualCrashPreventionEnabled = true;
    window->UpdatedCrashPrevention();
    EXPECT_TRUE(view->SurfaceKeeper().Watchdog().IsEnabled());

    // The page zoom makes the offsets fractional: "near" is within a pixel.
    const auto scrollY = [&] {
        // The offset travels as text. An answer that is no number becomes 0, which is nowhere near
        // the expected offset, so it makes the wait go on and not succeed.
        return QCoro::waitFor(view->EvaluateScriptAsync(QStringLiteral("String(window.scrollY)"))).toDouble();
    };
    const auto near = [&](double y) { return std::abs(scrollY() - y) < 1.0; };
    QCoro::waitFor(view->EvaluateScriptAsync(QStringLiteral("window.scrollTo(0, 4321)")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return near(4321); }, 5000)) << scrollY();
    QTest::qWait(400); // past the reload debounce

    // Counts from just before the reload, so the single signal expected belongs to it. The
    // pipeline's id is remembered for the same reason: the address stays the same over a reload,
    // and a higher id is what shows that the page was loaded anew.
    QSignalSpy recreated(view, &WebViewControl::WebViewRecreated);
    const std::int32_t pipeline = window->NavigationPipelineId();
    QCoro::waitFor(window->ReloadCurrentPage(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->NavigationPipelineId() > pipeline; }, kPageTimeoutMs));
    EXPECT_EQ(recreated.count(), 1) << "the reload shows the page in a fresh web view";
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(4321); }, 5000)) << scrollY();
}

// Every built-in page in every language shows its logo and cards; the help page lists the
// shortcuts bound at the moment it opens.
TEST_F(LexoraWindowTest, OpensEveryBuiltInPageInEveryLanguage)
{
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    WebViewControl* view = window->MainWebViewControl();
    // Counted when called, not once at the start, because a binding is cleared on the way through
    // the languages. A key of nothing but spaces counts as unbound.
    const auto boundShortcuts = [&] {
        return std::count_if(config.ShortcutBindings.cbegin(), config.ShortcutBindings.cend(),
                             [](const AppShortcutBinding& binding) { return !binding.Key.trimmed().isEmpty(); });
    };
    // Packs the page's state into one line, for example complete|start_de.html|de|logo|3|4|0: load
    // state, file name, language, logo, and the numbers of mode, feature and shortcut cards. A
    // logo that has finished loading without a width is reported as broken, and a page without
    // one, such as the error page, gives a dash.
    const QString probe = QStringLiteral(
        "(function () { var logo = document.querySelector('.brand img');"
        " return [document.readyState, location.pathname.split('/').pop(), document.documentElement.lang,"
        " logo ? (logo.complete && logo.naturalWidth > 0 ? 'logo' : 'broken') : '-',"
        " document.querySelectorAll('.mode-card').length, document.querySelectorAll('.feature-card').length,"
        " document.querySelectorAll('.shortcut-card').length].join('|'); })()");

    const struct
    {
        SupportedLanguages Language;
        const char* Id;
    } languages[] = {{SupportedLanguages::En, "en"}, {SupportedLanguages::De, "de"}, {SupportedLanguages::Nl, "nl"}};
    for (const auto& language : languages) {
        config.SelectedLanguage = language.Language;
        const QString id = QString::fromLatin1(language.Id);
        // The binding stays cleared for the rest of the test, so the Dutch help page, which comes
        // after the German one, is also expected to have one shortcut card fewer than the English
        // one.
        if (language.Language == SupportedLanguages::De)
            config.ShortcutBindings.first().Key.clear(); // unbound from now on: no card
        // Built anew for each language, after the binding has been cleared, so the shortcut number
        // is the one valid when the help page opens. One arg call fills both places of %1, so the
        // language id lands in the file name and in the page's language.
        const struct
        {
            std::function<QCoro::Task<>()> Open;
            QString Expected;
        } pages[] = {
            {[&] { return window->OpenStartPage(false); }, QStringLiteral("complete|start_%1.html|%1|logo|3|4|0").arg(id)},
            {[&] { return window->OpenMyManual(false); },
             QStringLiteral("complete|manual_%1.html|%1|logo|3|4|%2").arg(id).arg(boundShortcuts())},
            {[&] { return window->OpenInvalidPage(); }, QStringLiteral("complete|invalid_%1.html|%1|-|0|0|0").arg(id)},
        };
        for (const auto& page : pages) {
            QCoro::waitFor(page.Open());
            // Keeps the last answer for the failure message. The probe is repeated because it may
            // still reach the previous page, or this one before its load is complete.
            QString seen;
            EXPECT_TRUE(QTest::qWaitFor([&] { return (seen = QCoro::waitFor(view->EvaluateScriptAsync(probe))) == page.Expected; },
                                        kPageTimeoutMs))
                << seen.toStdString() << " expected " << page.Expected.toStdString();
        }
    }
}

// The debug console runs code in the page, hides while the window is minimised and closes with it.
TEST_F(LexoraWindowTest, DebugConsoleRunsCodeInThePageAndFollowsTheWindow)
{
    AppConfig config;
    config.DebugOverlayEnabled = true;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->DebugOverlay() && window->DebugOverlay()->isVisible(); }, kPageTimeoutMs));
    // A guarded pointer, because the window's close deletes the console: it turns null then, where
    // a plain pointer would be left dangling.
    QPointer<DebugOverlayWindow> console = window->DebugOverlay();

    console->ScriptInput()->setPlainText(QStringLiteral("document.getElementById('p').textContent.length + 1"));
    QTest::mouseClick(console->RunButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !console->IsRunning(); }, kPageTimeoutMs));
    EXPECT_EQ(console->OutputItems().last(), QStringLiteral("19"));

    window->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !console->isVisible(); }, 5000));
    // Minimising hides the console without replacing it, so whatever it holds is still there when
    // the window comes back.
    EXPECT_EQ(window->DebugOverlay(), console);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return console->isVisible(); }, 5000));

    window->close();
    // The console may be deleted in a later turn of the event loop than the close, so its end is
    // awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.isNull(); }, 5000));
    EXPECT_EQ(window->DebugOverlay(), nullptr);
    // Going down with its window leaves the setting on, so the next start shows the console again;
    // closing the console by itself switches the setting off, as the next test shows.
    EXPECT_TRUE(config.DebugOverlayEnabled);
}

// Closing the debug console from its own window switches the setting off and the open settings
// page shows it at once, so one click on the Debug card brings the console back.
TEST_F(LexoraWindowTest, ClosingTheDebugConsoleRefreshesTheOpenSettingsPage)
{
    AppConfig config;
    config.DebugOverlayEnabled = true;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->DebugOverlay() && window->DebugOverlay()->isVisible(); }, kPageTimeoutMs));
    QCoro::waitFor(window->OpenSettings());
    auto* panel = qobject_cast<SettingsControl*>(window->SettingsPanel()->PanelWidget());
    ASSERT_NE(panel, nullptr);
    // The overview's tenth card opens the advanced page.
    QList<CursorIconSettingCard*> overview;
    for (QWidget* element : panel->ContentList()) {
        if (auto* card = qobject_cast<CursorIconSettingCard*>(element))
            overview.append(card);
    }
    // The exact number is asserted because the advanced page is reached by position: index 9 is
    // valid and means the right card only while the overview has these ten in this order.
    ASSERT_EQ(overview.size(), 10);
    overview[9]->CardBorder()->click();
    // Searches the list again at each call and hands out no stored card, since the page may
    // rebuild its cards when a setting changes. Returns null while no such card is there. Cards
    // are recognised by their translated title, so the search works in whatever language is in
    // use.
    const auto debugCard = [&]() -> ToggleSettingCard* {
        for (QWidget* element : panel->ContentList()) {
            auto* card = qobject_cast<ToggleSettingCard*>(element);
            if (card && card->TitleText()->text() == LanguageUtilities::GetTranslation(QStringLiteral("Debug")))
                return card;
        }
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return debugCard() != nullptr; }, 5000));
    const QString enabled = LanguageUtilities::GetTranslation(QStringLiteral("SettingsEnabled"));
    const QString disabled = LanguageUtilities::GetTranslation(QStringLiteral("SettingsDisabled"));
    ASSERT_EQ(debugCard()->ToggleLabel()->text(), enabled);

    window->DebugOverlay()->close();
    // The setting must be off as soon as close returns. The card's label may follow later, so it
    // is polled, with a check for null because the card can be absent for a moment.
    EXPECT_FALSE(config.DebugOverlayEnabled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return debugCard() && debugCard()->ToggleLabel()->text() == disabled; }, 5000));
    EXPECT_FALSE(debugCard()->EnableSwitch()->isChecked());

    debugCard()->CardBorder()->click();
    EXPECT_TRUE(config.DebugOverlayEnabled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->DebugOverlay() && window->DebugOverlay()->isVisible(); }, 5000));
}

TEST_F(LexoraWindowTest, ScriptsIndicatorShowsThePatchesOfTheCurrentPageOnly)
{
    AppConfig config;
    const QString home = m_server.Url(QStringLiteral("/app")).toString();
    config.CustomHtmlSources = {QStringLiteral("\"") + home + QStringLiteral("\"")};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/app")));
    QToolButton* indicator = window->ScriptsIndicator();
    // isHidden asks for the indicator's own state, so the answer does not depend on whether the
    // window around it is visible.
    EXPECT_TRUE(indicator->isHidden());

    // The bank's page, shown under its own address, is repaired by the built-in patch.
    const QString bank = QStringLiteral("https://www.bancobpi.pt/particulares");
    // Loads the given text as if it came from this address, so the patch is chosen by address and
    // content without a request to the real site.
    window->MainWebViewControl()->NativeWebView()->setHtml(
        QStringLiteral("<html><body><div class='footer'>BANCO BPI, S.A.</div></body></html>"), QUrl(bank));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicator->isHidden(); }, kPageTimeoutMs));
    EXPECT_EQ(indicator->accessibleName(), QStringLiteral("Scripts: 1"));
    EXPECT_EQ(indicator->toolTip(), QStringLiteral("Scripts: 1\nBanco BPI Particulares accessibility patch"));

    // A late result for another address leaves it hidden; a route change clears it.
    AccessibilityPatchApplyResult stale;
    stale.Url = home;
    // Carries a patch on purpose: with a non-empty list, the foreign address is the one reason
    // left for keeping the indicator hidden.
    stale.AppliedPatches = {AccessibilityPatchInfo{QStringLiteral("x"), QStringLiteral("X"), QString()}};
    // Clears the patch shown for the page first; without this the indicator would still be
    // visible, and the stale result could not be seen to leave it hidden.
    window->UpdateScriptsIndicator(AccessibilityPatchApplyResult::Empty());
    EXPECT_TRUE(indicator->isHidden());
    window->UpdateScriptsIndicator(stale);
    EXPECT_TRUE(indicator->isHidden());
}

// Makes a single-coloured icon as PNG bytes for the server's answer. The buffer writes straight
// into the byte array, so the array is filled when save returns and no temporary file is needed.
QByteArray PngOf(QColor color)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return png;
}

// Samples the middle of the icon, away from edges that scaling may have blended; for a 16 x 16
// picture that is pixel (8, 8). Without the label or an icon it returns an invalid colour, which
// equals none of the expected ones, so a polling test simply waits on.
QColor ShownFaviconColor(LexoraWindow& window)
{
    auto* label = window.findChild<QLabel*>(QStringLiteral("WebFaviconImage"));
    const QPixmap pixmap = label ? label->pixmap() : QPixmap();
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

TEST_F(LexoraWindowTest, AddressBarOpensTypedAddressesAndSearchesAndShowsTheSitesIcon)
{
    // The four values are the status, the body, the delay in milliseconds before the answer, and
    // the content type.
    m_server.SetRoute(QStringLiteral("/icon.png"), {200, PngOf(Qt::red), 0, "image/png"});
    m_server.AddPage(QStringLiteral("/iconic"),
                     R"(<!DOCTYPE html><html><head><title>Iconic</title><link rel="icon" href="/icon.png"></head><body>x</body></html>)");
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    config.SearchEngine = SearchEngines::Google;
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    // No icon link and no /favicon.ico on the server: the globe.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->AddressBarIconValue() == QStringLiteral("fa-solid fa-globe"); }, 5000));

    QLineEdit* box = window->WebUrlBox();
    // Types like a reader: the whole text is selected first, so the first key replaces the old
    // address and the rest is added to it.
    const auto type = [&](const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const QString iconic = m_server.Url(QStringLiteral("/iconic")).toString();
    type(iconic);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/iconic")));
    // Leaves the scheme, host and port of the server, which is the form in which the window names
    // the site whose icon it shows.
    const QString origin = m_server.Url(QString()).adjusted(QUrl::RemovePath).toString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->AddressBarIconValue() == QStringLiteral("favicon"); }, 5000));
    EXPECT_EQ(window->ShownFaviconOrigin(), origin);
    QWidget* page = window->MainWebViewControl()->NativeWebView();
    // The keyboard focus usually sits in a child widget of the web view and not in the view
    // itself, so the test asks whether the view is an ancestor. The focus widget can be null while
    // the focus is moving.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()); }, 5000))
        << "the page has the keyboard after the submission";

    // Escape gives up the edit: the page's address comes back, and the keyboard goes to the page.
    type(QStringLiteral("something else"));
    // The favicon map is still empty here, so the engine appears with its built-in symbol and not
    // with a favicon.
    EXPECT_EQ(window->AddressBarIconValue(), QStringLiteral("fa-brands fa-google")) << "typed words will be searched";
    QTest::keyClick(box, Qt::Key_Escape);
    // The text is restored within the key press, while the focus leaves and the icon returns
    // afterwards and are polled.
    EXPECT_EQ(box->text(), window->MainWebViewControl()->CurrentAddressString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->AddressBarIconValue() == QStringLiteral("favicon"); }, 5000));

    // Typing relayed by the page edits the bar during a typing session; its Enter submits.
    box->setFocus(Qt::OtherFocusReason);
    // Relayed keys edit the bar during a typing session, so the test makes sure that one has begun
    // before it sends them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsAddressBarTypingSession(); }, 2000));
    const auto relay = [&](const QString& json) {
        // Hands the message directly to the host's handler; no script in the page takes part in
        // this step.
        window->MainWebViewControl()->OnJavascriptMessage(QStringLiteral("QZO_ADDRBAR_") + json);
    };
    relay(QStringLiteral("{\"type\":\"paste\",\"text\":\"%1\"}").arg(m_server.Url(QStringLiteral("/article")).toString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->text().endsWith(QStringLiteral("/article")); }, 2000));
    relay(QStringLiteral("{\"type\":\"command\",\"command\":\"enter\"}"));
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));

    // Words are searched with the selected engine, whose own favicon shows once it has come.
    QImage engineFavicon(16, 16, QImage::Format_ARGB32);
    engineFavicon.fill(Qt::blue);
    // Added while the window is already open: the favicon callback reads the map at each lookup,
    // so the words typed next get this icon.
    m_engineFavicons.insert(QStringLiteral("https://www.google.com/"), engineFavicon);
    QTest::qWait(500);  // the submission's delayed focus passes to the page are over
    type(QStringLiteral("two words"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->AddressBarIconValue() == QStringLiteral("engine-favicon"); }, 2000));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Compares the address asked for and not the page shown, so the check does not depend on
        // an answer from the network. The space between the words must arrive as %20.
        return window->MainWebViewControl()->RequestedAddress().value_or(QString()) == QStringLiteral("https://www.google.com/search?q=two%20words");
    }, 5000));

    // The address bar grows with the application scale, its box and text with it.
    const int boxHeight = box->maximumHeight();
    window->ReadingSettings().ApplyAppScale(1.2);
    // Read back from the settings and not taken as 1.2, so the expected heights follow the scale
    // really applied. At exactly 1.2 the bar would be 55 x 1.2 = 66 pixels high.
    const double scale = config.AppScaleFactor;
    EXPECT_EQ(window->WebPanel()->maximumHeight(), std::lround(55 * scale));
    EXPECT_EQ(box->maximumHeight(), std::lround(boxHeight * scale));
}

// A new accent reaches the application's accent resources and the address box: its selection
// at once, its border while it has the keyboard focus.
TEST_F(LexoraWindowTest, ANewAccentRecoloursTheApplicationAndTheAddressBox)
{
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    QLineEdit* box = window->WebUrlBox();
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("selection-background-color: #55a012")));

    config.GlobalAccentColor = Color::FromArgb(0xFF1060C0);
    window->UpdatedAccent();
    // The accent 0xFF1060C0 shows up in two forms: as a colour with the parts 10, 60 and C0 in the
    // application's property, and as #1060c0 in lower case in the box's style sheet.
    EXPECT_EQ(qApp->property("SystemAccentColor").value<QColor>(), QColor(0x10, 0x60, 0xC0));
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("selection-background-color: #1060c0")));
    // Looks for the border's colour before the focus is given, so its appearance later can be put
    // down to the focus and not to the new accent alone.
    EXPECT_FALSE(box->styleSheet().contains(QStringLiteral("solid #1060c0")));

    // A widget gets the keyboard focus only in an active window, so the window is activated first.
    window->activateWindow();
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->styleSheet().contains(QStringLiteral("solid #1060c0")); }, 5000));
}

// The favicon of a page the reader already left arrives after the next page's own: it is dropped.
TEST_F(LexoraWindowTest, AFaviconArrivingAfterTheNextNavigationIsDropped)
{
    // Answered after 1500 ms, while the other icon is answered at once, so the old page's icon
    // comes in after the new page's own.
    m_server.SetRoute(QStringLiteral("/late.png"), {200, PngOf(Qt::red), 1500, "image/png"});
    m_server.SetRoute(QStringLiteral("/quick.png"), {200, PngOf(Qt::green), 0, "image/png"});
    m_server.AddPage(QStringLiteral("/slow-icon"),
                     R"(<!DOCTYPE html><html><head><title>Slow</title><link rel="icon" href="/late.png"></head><body>x</body></html>)");
    m_server.AddPage(QStringLiteral("/quick-icon"),
                     R"(<!DOCTYPE html><html><head><title>Quick</title><link rel="icon" href="/quick.png"></head><body>y</body></html>)");
    AppConfig config;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/slow-icon")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/slow-icon")));
    // The web engine may fetch a page's icon by itself as well, so the request is recognised by
    // the window's own user agent; otherwise the engine's request could end the wait too early.
    const auto windowAskedForTheLateIcon = [&] {
        const auto& requests = m_server.Requests();
        return std::any_of(requests.begin(), requests.end(), [](const test::LocalHttpServer::Request& request) {
            return request.Target == QStringLiteral("/late.png") && request.Headers.value("user-agent") == "QzoLexora";
        });
    };
    // The window must have asked for the late icon before the page is left. If it had not, no late
    // answer would arrive and the test would pass without having tried anything.
    ASSERT_TRUE(QTest::qWaitFor(windowAskedForTheLateIcon, 5000));

    QLineEdit* box = window->WebUrlBox();
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, m_server.Url(QStringLiteral("/quick-icon")).toString());
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/quick-icon")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownFaviconColor(*window) == QColor(Qt::green); }, 5000));

    // Longer than the icon's delay of 1500 ms, and the request was already made before the second
    // page was opened, so the answer is in by the end of this wait.
    QTest::qWait(1800);  // the old page's icon has come meanwhile
    EXPECT_EQ(ShownFaviconColor(*window), QColor(Qt::green));
    EXPECT_EQ(window->AddressBarIconValue(), QStringLiteral("favicon"));
}
