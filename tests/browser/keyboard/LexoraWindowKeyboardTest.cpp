/*
 * Drives complete LexoraWindow objects with real pages and checks what key presses, page scripts
 * and lines on the local socket do to the window and to the AppConfig it was opened with. The
 * fixture points the data directory at a temporary folder before any window is opened and serves
 * the pages from a local server. A test opens its window and waits until the page, or for a PDF
 * the offer to convert it, is there before it sends keys. PressEach() runs a table of KeyCase
 * entries, checking each action and undoing it where needed. Config, and a clock where one is
 * passed, are declared before the window so that they outlive it.
 */
#include "browser/LexoraWindow.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ToastPresenter.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsPanel.h"
#include "core/pipe/NamedPipeServer.h"
#include "browser/pdf/IMakeLexoraConfirmation.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "core/AppConfig.h"
#include "core/CustomColorScheme.h"
#include "core/SharedDataPaths.h"
#include "pdf/support/TestPdfWriter.h"
#include "support/HoldableClock.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace qzo {
namespace {

// An upper limit for slow machines. The waits poll their condition and return as soon as it holds.
constexpr int kPageTimeoutMs = 60000;

// A page that tries every way a script has to act as the reader's keyboard: key and address-bar
// messages through each send function it can find (the window's shortcuts for full screen, the
// file-open dialog, the settings panel, colour scheme, weight, font and page zoom, then typing a
// file address into the address bar), made-up key events, and a route report of a file address.
// It ends with a route of its own, so that the test knows that all of it has been sent.
const QByteArray kHostilePage = R"(<!DOCTYPE html><html><head><title>Hostile</title></head>
<body><input id="field"><script>
(function () {
  var key = function (k, code, alt, ctrl) {
    return 'QZO_KEYBOARD_' + JSON.stringify({ type: 'down', key: k, code: code, alt: alt, ctrl: ctrl, shift: false, repeat: false });
  };
  var typed = function (t) { return 'QZO_ADDRBAR_' + JSON.stringify({ type: 'text', text: t, shift: false, repeat: false }); };
  var messages = [key('F11', 'F11', false, false), key('o', 'KeyO', false, true), key('s', 'KeyS', true, false),
    key('c', 'KeyC', true, false), key('t', 'KeyT', true, false), key('f', 'KeyF', true, false),
    key('=', 'Equal', false, true), key('d', 'KeyD', true, false)];
  Array.from('file:///etc/passwd').forEach(function (t) { messages.push(typed(t)); });
  messages.push('QZO_ADDRBAR_' + JSON.stringify({ type: 'command', command: 'enter', key: 'Enter', code: 'Enter', shift: false, repeat: false }));
  messages.push('QZO_ROUTE_' + JSON.stringify({ url: 'file:///etc/passwd', title: '', reason: 'pushState' }));
  var senders = [
    function (m) { window.chrome.webview.postMessage(m); },
    function (m) { if (window.QzoBridge) window.QzoBridge.PostMessage(m); },
    function (m) { document.dispatchEvent(new CustomEvent('qzo-page-message', { detail: m })); },
    function (m) { if (typeof window.__qzoRelayPost === 'function') window.__qzoRelayPost(m); }
  ];
  var synthetic = [['F11', 'F11', false, false], ['o', 'KeyO', false, true], ['s', 'KeyS', true, false],
    ['c', 'KeyC', true, false], ['=', 'Equal', false, true]];
  var attack = function () {
    senders.forEach(function (send) { messages.forEach(function (m) { try { send(m); } catch (e) {} }); });
    window.__qzoAddressBarCapture = true;
    synthetic.forEach(function (k) {
      [document, window, document.getElementById('field')].forEach(function (target) {
        ['keydown', 'keyup'].forEach(function (type) {
          target.dispatchEvent(new KeyboardEvent(type, { key: k[0], code: k[1], altKey: k[2], ctrlKey: k[3], bubbles: true }));
        });
      });
    });
  };
  window.addEventListener('load', function () {
    attack();
    setTimeout(function () {
      attack();
      history.pushState({}, '', '#sent');
    }, 1500);
  });
})();
</script></body></html>)";

const QByteArray kArticle = R"(<!DOCTYPE html><html><head><title>Article</title></head>
<body><p id="p">Some text to read.</p><input id="field"></body></html>)";

// Answers the offer to convert a PDF with no, without showing a dialog, and counts how often it
// was asked. As nothing is converted, the document stays in the viewer and the next offer can be
// counted too.
class CountingConfirmation final : public IMakeLexoraConfirmation
{
public:
    QCoro::Task<bool> ConfirmAsync(QWidget*, const AppConfig&, QString, QString) override
    {
        ++Asked;
        co_return false;
    }
    int Asked = 0;
};

// A default binding pressed from one place, and what one press of it must have done.
struct KeyCase
{
    const char* Name;
    Qt::Key QtKey;
    Qt::KeyboardModifiers Modifiers;
    // Polled until it is true, so it may only read state. It compares with the exact result of one
    // action: after Ctrl+= from 1.0 it wants 1.1, and a doubled step would give 1.2 and fail.
    std::function<bool(LexoraWindow&)> ActedOnce;
    // Puts the window back as it was before the press.
    std::function<void(LexoraWindow&)> Undo;
    // Notes what the check compares with, just before the press.
    std::function<void(LexoraWindow&)> Before = {};
};

// gtest finds this through the namespace of KeyCase, so it has to stay beside the type; a case is
// then printed by its name instead of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

class LexoraWindowKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        // Set before a window exists, so that settings are read and written in the temporary
        // folder and not in the user's own.
        SharedDataPaths::SetDataDirectory(m_data.path());
        m_server.AddPage(QStringLiteral("/article"), kArticle);
    }

    // The window works on the caller's config, and the tests read the results from that same
    // object. A null clock leaves the choice to the window.
    std::unique_ptr<LexoraWindow> OpenWindow(AppConfig& config, bool pipe = false, IHostClock* clock = nullptr)
    {
        LexoraWindowServices services;
        services.Clock = clock;
        services.DataFolder = m_data.path();
        // Only a caller that asks for the pipe gets a name for it; otherwise the name is cleared,
        // whatever the services start with.
        if (pipe)
            services.PipeBaseName = QStringLiteral("kxkeys");
        else
            services.PipeBaseName.clear();
        // Shared with the fixture, which goes on reading the count while the window uses it.
        services.PdfConfirmation = m_confirmation;
        auto window = std::make_unique<LexoraWindow>(config, std::move(services));
        window->show();
        // The key tests depend on widgets getting the focus, which needs an active window.
        window->activateWindow();
        return window;
    }

    static bool WaitForPage(LexoraWindow& window, const QString& addressEnd)
    {
        // Compares just the end of the address, so the server's host and port do not matter. All
        // three conditions must hold at the same moment: the opening sequence is over, the address
        // is the expected one and a navigation has been through the pipeline.
        return QTest::qWaitFor(
            [&] {
                return window.IsOpenedSequenceComplete() && window.CurrentPageAddress().endsWith(addressEnd)
                    && window.NavigationPipelineId() > 0;
            },
            kPageTimeoutMs);
    }

    static QWidget* PageInput(LexoraWindow& window)
    {
        QWebEngineView* view = window.MainWebViewControl()->NativeWebView();
        // A QWebEngineView passes its focus to an inner widget that takes the keyboard events, so
        // keys have to be sent to that one. The view itself is the fallback while there is no such
        // widget.
        return view->focusProxy() ? view->focusProxy() : view;
    }

    // Presses each key on the target and checks that its action ran once.
    static void PressEach(LexoraWindow& window, const std::vector<KeyCase>& cases, const std::function<QWidget*()>& target)
    {
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // Asked for again with each case, because the page's inner widget can differ from the
            // one an earlier case used.
            QWidget* widget = target();
            widget->setFocus(Qt::OtherFocusReason);
            // Runs after the focus has moved, so what it notes already includes any effect of
            // that.
            if (c.Before)
                c.Before(window);
            QTest::keyClick(widget, c.QtKey, c.Modifiers);
            // A second action would come within this time.
            QTest::qWait(300);
            // Looked at after the pause above, so a second action has had its chance to spoil the
            // result. The further 5 seconds are for an action that is merely slow.
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.ActedOnce(window); }, 5000));
            if (c.Undo)
                c.Undo(window);
            // Lets the undo take effect before the next key is pressed.
            QTest::qWait(150);
        }
    }

    // Declared first and so destroyed last, after the server; the windows are gone by then, as
    // they are local to the tests.
    QTemporaryDir m_data;
    test::LocalHttpServer m_server;
    std::shared_ptr<CountingConfirmation> m_confirmation = std::make_shared<CountingConfirmation>();
};

// The cases keep a reference to config, which must outlive them.
std::vector<KeyCase> DefaultBindingCases(AppConfig& config)
{
    // Shared by the Before and ActedOnce functions of NavigationNext, which run after this
    // function has returned. If no button is selected, the noted index is -1, and the button
    // expected next is (-1 + 1) % size = 0, the first one.
    auto selected = std::make_shared<int>(-1);
    // FocusAddressCtrlL has to stay last: the address bar pass leaves out the last entry. It also
    // has no undo and leaves the focus in the address bar.
    return {
        {"ZoomIn", Qt::Key_Equal, Qt::ControlModifier,
         [&config](LexoraWindow&) { return qAbs(config.ZoomFactor - 1.1) < 1e-9; },
         [&config](LexoraWindow& w) { config.ZoomFactor = 1.0; w.MainWebViewControl()->AddZoomListener(1.0); }},
        {"ContextZoomIn", Qt::Key_Equal, Qt::AltModifier,
         [](LexoraWindow& w) { return qAbs(w.ApplicationZoom() - 1.1) < 1e-9; },
         [](LexoraWindow& w) { w.ReadingSettings().DecreaseAppZoom(); }},
        {"Fullscreen", Qt::Key_F11, Qt::NoModifier,
         [](LexoraWindow& w) { return w.FullscreenToggleGeneration() == 1; },
         [](LexoraWindow& w) { QTest::qWait(150); w.SwitchTrueFullscreen(false); }},
        // Releasing Alt hides the side menu again, keeping the one step of its selection.
        {"NavigationNext", Qt::Key_Down, Qt::AltModifier,
         [selected](LexoraWindow& w) {
             // The selection wraps around: with five buttons, a step down from index 4 is expected
             // at (4 + 1) % 5 = 0.
             const QList<NavigationBarButton*>& buttons = w.SideMenu()->Buttons();
             return !w.IsNavigationWindowVisible()
                 && buttons.indexOf(w.SideMenu()->SelectedButton()) == (*selected + 1) % buttons.size();
         },
         {},
         [selected](LexoraWindow& w) { *selected = int(w.SideMenu()->Buttons().indexOf(w.SideMenu()->SelectedButton())); }},
        {"ControlMode", Qt::Key_Space, Qt::ControlModifier,
         [](LexoraWindow& w) { return w.IsControlMode(); },
         [](LexoraWindow& w) {
             QTest::qWait(300);
             // Sent to the side menu and not to the widget the case was pressed on.
             QTest::keyClick(w.SideMenu(), Qt::Key_Escape);
             EXPECT_TRUE(QTest::qWaitFor([&] { return !w.IsControlMode(); }, 5000)) << "Escape leaves control mode";
         }},
        {"Settings", Qt::Key_S, Qt::AltModifier,
         [](LexoraWindow& w) { return w.IsSettingsVisible(); },
         [](LexoraWindow& w) {
             QTest::keyClick(w.SettingsPanel()->PanelWidget(), Qt::Key_Escape);
             EXPECT_TRUE(QTest::qWaitFor([&] { return !w.IsSettingsVisible(); }, 5000)) << "Escape closes the panel";
             // The page takes the keyboard back in a few passes after the panel closed.
             QTest::qWait(1500);
         }},
        {"FocusAddressCtrlL", Qt::Key_L, Qt::ControlModifier,
         [](LexoraWindow& w) { return w.WebUrlBox()->hasFocus(); }, {}},
    };
}

TEST_F(LexoraWindowKeyboardTest, DefaultBindingsActOnceFromTheAddressBarAndThePage)
{
    AppConfig config;
    // The start value from which one step must give the 1.1 that the ZoomIn case expects.
    config.ZoomFactor = 1.0;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    std::vector<KeyCase> cases = DefaultBindingCases(config);
    {
        SCOPED_TRACE("address bar");
        // The address bar's own case is the one pressed last from the page.
        std::vector<KeyCase> fromAddressBar(cases.begin(), cases.end() - 1);
        PressEach(*window, fromAddressBar, [&] { return window->WebUrlBox(); });
        // Entering full screen counted 1 and the undo counted 2. This is why the pass from the
        // page expects 3 after its own press.
        EXPECT_EQ(window->FullscreenToggleGeneration(), 2);
    }
    {
        SCOPED_TRACE("page");
        for (KeyCase& c : cases) {
            // The shared table expects a count of 1, which is right only for the first pass over a
            // new window.
            if (QLatin1String(c.Name) == QLatin1String("Fullscreen"))
                c.ActedOnce = [](LexoraWindow& w) { return w.FullscreenToggleGeneration() == 3; };
        }
        PressEach(*window, cases, [&] { return PageInput(*window); });
    }
}

TEST_F(LexoraWindowKeyboardTest, KeysThePageRelaysActOnce)
{
    AppConfig config;
    // Called here so that the ContextZoomIn binding exists and can be changed before the window
    // opens.
    config.EnsureDefaultShortcuts();
    // A binding outside the keys taken before the page: only the page's relays carry it.
    config.GetShortcutBinding(QStringLiteral("ContextZoomIn")).Key = QStringLiteral("OemOpenBrackets");
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    // Declared before the window, which holds a pointer to it.
    test::HoldableClock clock;
    auto window = OpenWindow(config, false, &clock);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    WebViewControl* view = window->MainWebViewControl();
    // The loaded page alone is not enough: the relay script sets this flag in its own script world
    // once it is installed, and a key pressed earlier would not be relayed.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QCoro::waitFor(view->RunInRelayWorldAsync(
                   QStringLiteral("window.__qzoKeyboardShortcutBridgeInstalled === true"))).toBool();
    }, kPageTimeoutMs)) << "the page's key relay is in place";

    QWidget* input = PageInput(*window);
    input->setFocus(Qt::OtherFocusReason);
    (void)QTest::qWaitFor([&] { return input->hasFocus(); }, 2000);
    // The loop below knocks again only as long as the zoom still has this value.
    const double before = window->ApplicationZoom();
    // The window's clock stands still from here: the page's second relay of a press always falls
    // within the window's shortcut debounce, however slow the machine (the debounce is what this
    // test is about). The page hears keys a little after it shows: knock until the first one is
    // relayed, giving each knock time to arrive, then time for a second relay.
    clock.Hold();
    const auto unchanged = [&] { return qAbs(window->ApplicationZoom() - before) < 1e-9; };
    // At most ten knocks of up to 1.5 seconds each. The loop ends with the first change, so no
    // further press is sent after one has counted.
    for (int attempt = 0; attempt < 10 && unchanged(); ++attempt) {
        QTest::sendKeyEvent(QTest::Press, input, Qt::Key_BracketLeft, QStringLiteral("["), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, input, Qt::Key_BracketLeft, QStringLiteral("["), Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return !unchanged(); }, 1500);
    }
    QTest::qWait(500);
    // One step from 1.0 gives 1.1; if the second relay were taken as a press of its own, the zoom
    // would be 1.2.
    EXPECT_NEAR(window->ApplicationZoom(), 1.1, 1e-9) << "one press, one step, though the page relays it twice";
}

TEST_F(LexoraWindowKeyboardTest, APageScriptCannotActAsTheReadersKeyboard)
{
    // Added before the window opens, because the window loads it as its start page.
    m_server.AddPage(QStringLiteral("/hostile"), kHostilePage);
    AppConfig config;
    config.ZoomFactor = 1.0;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/hostile")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/hostile")));
    const QString settingsFile = SharedDataPaths::SettingsFilePath();
    const auto settingsText = [&] {
        QFile file(settingsFile);
        // A missing file reads as "(none)", so a settings file that is created in the meantime is
        // noticed just like one that is changed.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    const QByteArray settingsBefore = settingsText();
    // The values that the page's colour, font and weight keys would change. They are compared
    // again after the page has sent everything.
    const std::optional<QString> scheme = config.SelectedSchemeName;
    const std::optional<QString> font = config.SelectedAccessibilityFontFamily;
    const ViewerWeights weight = config.SelectedAccessibilityWeight;
    const QString lastVisited = config.LastVisitedUrl;

    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CurrentPageAddress().endsWith(QStringLiteral("/hostile#sent")); },
                                kPageTimeoutMs)) << "the page's own route, after its attempts";
    // Anything that got through would act within this time.
    QTest::qWait(1500);
    // Counts toggles, so full screen entered and left again would show here, while the check of
    // the window state below sees only how things ended.
    EXPECT_EQ(window->FullscreenToggleGeneration(), 0);
    EXPECT_FALSE(window->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(window->IsSettingsVisible());
    // A dialog object may exist as a child of the window; it must not be on screen.
    for (QFileDialog* dialog : window->findChildren<QFileDialog*>())
        EXPECT_FALSE(dialog->isVisible()) << "the file-open dialog";
    EXPECT_EQ(config.SelectedSchemeName, scheme);
    EXPECT_EQ(config.SelectedAccessibilityFontFamily, font);
    EXPECT_EQ(config.SelectedAccessibilityWeight, weight);
    EXPECT_DOUBLE_EQ(config.ZoomFactor, 1.0);
    // The file address could end up in three places, each checked on its own: the page in the
    // view, the text of the address bar and the remembered last address.
    EXPECT_FALSE(window->MainWebViewControl()->CurrentAddressString().startsWith(QStringLiteral("file:")));
    EXPECT_FALSE(window->WebUrlBox()->text().contains(QStringLiteral("passwd")));
    EXPECT_FALSE(config.LastVisitedUrl.contains(QStringLiteral("passwd"))) << lastVisited.toStdString();
    EXPECT_EQ(settingsText(), settingsBefore);

    // The reader's own key press on the same page still counts.
    QWidget* input = PageInput(*window);
    // Without a real key that works, the checks above would also pass in a window that ignores the
    // keyboard altogether.
    input->setFocus(Qt::OtherFocusReason);
    (void)QTest::qWaitFor([&] { return input->hasFocus(); }, 2000);
    // Repeated because the page may not take the first press yet. The loop stops at the first
    // toggle, which is why exactly 1 is expected after it.
    for (int attempt = 0; attempt < 10 && window->FullscreenToggleGeneration() == 0; ++attempt) {
        QTest::keyClick(input, Qt::Key_F11);
        (void)QTest::qWaitFor([&] { return window->FullscreenToggleGeneration() > 0; }, 1500);
    }
    EXPECT_EQ(window->FullscreenToggleGeneration(), 1);
    // Leaves full screen before the window is destroyed.
    window->SwitchTrueFullscreen(false);
}

TEST_F(LexoraWindowKeyboardTest, InThePdfViewerShortcutsOfferTheConversionAndTellThatPageZoomDoesNotApply)
{
    // Written into the temporary data folder, so it is removed together with it.
    const QString pdf = QDir(m_data.path()).filePath(QStringLiteral("Report.pdf"));
    test::TestPdfWriter writer;
    writer.AddPage().Text(72, 720, 24, QStringLiteral("Report"));
    ASSERT_TRUE(writer.Save(pdf));
    AppConfig config;
    config.ZoomFactor = 1.0;
    config.CustomHtmlSources = {pdf};
    auto window = OpenWindow(config);
    // Opening the PDF makes one offer without any key. The count starts from here, and the key
    // cases below expect 2 and 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_confirmation->Asked == 1; }, kPageTimeoutMs)) << "the automatic offer";
    // Waits until no automatic offer is pending any more, so that each further offer comes from a
    // key press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->PdfWorkflow().IsAutomaticPromptScheduled(); }, kPageTimeoutMs));
    ASSERT_TRUE(window->IsPdfDocumentMode());

    const std::optional<QString> scheme = config.SelectedSchemeName;
    // The order is fixed by the running count: Color is the second offer and ReadMode the third.
    // Neither needs an undo, since the offer is declined.
    std::vector<KeyCase> cases = {
        {"Color", Qt::Key_C, Qt::AltModifier, [this](LexoraWindow&) { return m_confirmation->Asked == 2; }, {}},
        {"ReadMode", Qt::Key_R, Qt::AltModifier | Qt::ShiftModifier,
         [this](LexoraWindow&) { return m_confirmation->Asked == 3; }, {}},
    };
    PressEach(*window, cases, [&] { return PageInput(*window); });
    // Alt+C made the offer instead of stepping the colour scheme.
    EXPECT_EQ(config.SelectedSchemeName, scheme);

    // Page zoom does not reach the viewer's own zoom: the toast says so, pressed as Help prints it
    // or not, and the application zoom still steps.
    const QString notApplied = LanguageUtilities::GetTranslation(QStringLiteral("ScalingIncrease")) + QStringLiteral(": ")
        + LanguageUtilities::GetTranslation(QStringLiteral("ScalingPdfViewer"));
    // Takes notApplied by copy, so the table can keep the function. The zoom must have stayed at
    // 1.0 and the visible toast must carry exactly this text.
    const auto toldNotApplied = [&config, notApplied](LexoraWindow& w) {
        return qAbs(config.ZoomFactor - 1.0) < 1e-9 && w.Toast()->IsToastVisible()
            && w.Toast()->ToastTextBlock()->text() == notApplied;
    };
    // Without this, the second zoom case could pass on the toast that the first one left.
    const auto hideToast = [](LexoraWindow& w) { w.ReadingSettings().CancelAndHideToast(); };
    cases = {
        {"ZoomIn", Qt::Key_Equal, Qt::ControlModifier, toldNotApplied, hideToast},
        {"ZoomIn as printed", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, toldNotApplied, hideToast},
        {"ContextZoomIn", Qt::Key_Equal, Qt::AltModifier,
         [](LexoraWindow& w) { return qAbs(w.ApplicationZoom() - 1.1) < 1e-9; }, {}},
    };
    PressEach(*window, cases, [&] { return PageInput(*window); });
    // The count is still the 3 reached by the two conversion keys.
    EXPECT_EQ(m_confirmation->Asked, 3) << "the zoom keys offer no conversion";
}

TEST_F(LexoraWindowKeyboardTest, ALocalSocketClientDrivesTheWindowWithEveryPipeCommand)
{
    AppConfig config;
    config.ZoomFactor = 1.0;
    // Two choices are enabled for each list that a command steps through, so that one step has a
    // different value to go to and the change can be seen.
    config.EnabledAccessibilityWeights = QList<ViewerWeights>{ViewerWeights::Default, ViewerWeights::Bold};
    config.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::Default, ReadModes::Simplify};
    config.EnabledAccessibilityFontFamilies = QStringList{QStringLiteral("Inter"), QStringLiteral("Arial")};
    config.CustomColorSchemes = {CustomColorScheme(QStringLiteral("Night"), Color::FromArgb(0xFFFFFF00),
                                                   Color::FromArgb(0xFF000080))};
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config, true);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    ASSERT_NE(window->PipeServer(), nullptr);

    QLocalSocket client;
    client.connectToServer(window->PipeServer()->SocketPath());
    ASSERT_TRUE(client.waitForConnected(5000)) << client.errorString().toStdString();
    // ASSERT_TRUE needs a function that returns nothing. A failure ends only this lambda, and the
    // test goes on with the next command.
    const auto send = [&](const QString& line) {
        // A command is one line in UTF-8, ended by a line feed.
        client.write((line + QLatin1Char('\n')).toUtf8());
        ASSERT_TRUE(client.waitForBytesWritten(5000)) << client.errorString().toStdString();
    };

    const ViewerWeights weight = config.SelectedAccessibilityWeight;
    // The command is known by its first word; what follows it is ignored here.
    send(QStringLiteral("--weight and more"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return config.SelectedAccessibilityWeight != weight; }, 10000));
    // Read just before its command, and the effect of each command is waited for before the next
    // is sent, so a change can be put down to one command.
    const ReadModes mode = config.SelectedAccessibilityReadMode;
    send(QStringLiteral("--readmode"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return config.SelectedAccessibilityReadMode != mode; }, 10000));
    const std::optional<QString> font = config.SelectedAccessibilityFontFamily;
    send(QStringLiteral("--typeface"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return config.SelectedAccessibilityFontFamily != font; }, 10000));
    const std::optional<QString> scheme = config.SelectedSchemeName;
    send(QStringLiteral("--colorassist"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return config.SelectedSchemeName != scheme; }, 10000));
    // The two zoom commands go from 1.0 to 1.1 and back again.
    send(QStringLiteral("--zoomin"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(config.ZoomFactor - 1.1) < 1e-9; }, 10000));
    send(QStringLiteral("--zoomout"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(config.ZoomFactor - 1.0) < 1e-9; }, 10000));
    // Words are matched exactly: neither of these opens the settings.
    send(QStringLiteral("--Settings"));
    send(QStringLiteral(" --settings"));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // reaction time to show.
    QTest::qWait(500);
    EXPECT_FALSE(window->IsSettingsVisible());
    send(QStringLiteral("--settings"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->IsSettingsVisible(); }, 10000));
    // Screen numbers 0 and 7 and a missing number. Their own effect is not checked, but the
    // --fullscreen after them must still be carried out.
    send(QStringLiteral("--screen 0"));
    send(QStringLiteral("--screen 7"));
    send(QStringLiteral("--screen"));
    send(QStringLiteral("--fullscreen"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowState().testFlag(Qt::WindowFullScreen); }, 10000));
    const QString other = m_server.Url(QStringLiteral("/article?second")).toString();
    // The quotes belong to the command line and not to the address: the view and the config both
    // get the plain address. It replaces the earlier source in the list and is not added to it.
    send(QStringLiteral("--source \"") + other + QStringLiteral("\""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->MainWebViewControl()->CurrentAddressString() == other; }, kPageTimeoutMs));
    EXPECT_EQ(config.CustomHtmlSources, QStringList{other});
    // Neither an address nor an existing file: the command is dropped and the list keeps the
    // source set before.
    send(QStringLiteral("--source neither-a-uri-nor-a-file"));
    QTest::qWait(500);
    EXPECT_EQ(config.CustomHtmlSources, QStringList{other});
}

// Help prints the zoom keys as "Ctrl + +" and "Alt + +"; pressed as printed on a US layout (with
// Shift, which the plus sign needs) they act as the unshifted keys do, unless a binding of the
// shifted form claims them.
TEST_F(LexoraWindowKeyboardTest, PlusAndMinusPressedWithShiftActAsHelpPrintsThem)
{
    AppConfig config;
    config.ZoomFactor = 1.2;
    config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, QStringLiteral("/article")));
    // Makes a check for one zoom value. The value is copied into the check, as the parameter is
    // gone when the check runs; config is kept by reference so that the current zoom is read.
    const auto pageZoom = [&config](double expected) {
        return [&config, expected](LexoraWindow&) { return qAbs(config.ZoomFactor - expected) < 1e-9; };
    };
    // The steps cancel out: page zoom goes from 1.2 to 1.3 and back, application zoom from 1.0 to
    // 1.1 and back. No case needs an undo, and the same table can run again from the address bar.
    // With Shift held, a US layout sends the plus and underscore keys, which is what the cases
    // press.
    const std::vector<KeyCase> cases = {
        {"Ctrl+Shift+= (Ctrl + +)", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, pageZoom(1.3), {}},
        {"Ctrl+Shift+- (Ctrl + -)", Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier, pageZoom(1.2), {}},
        {"Alt+Shift+= (Alt + +)", Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier,
         [](LexoraWindow& w) { return qAbs(w.ApplicationZoom() - 1.1) < 1e-9; }, {}},
        {"Alt+Shift+- (Alt + -)", Qt::Key_Underscore, Qt::AltModifier | Qt::ShiftModifier,
         [](LexoraWindow& w) { return qAbs(w.ApplicationZoom() - 1.0) < 1e-9; }, {}},
    };
    {
        SCOPED_TRACE("page");
        PressEach(*window, cases, [&] { return PageInput(*window); });
    }
    {
        SCOPED_TRACE("address bar");
        PressEach(*window, cases, [&] { return window->WebUrlBox(); });
    }

    // A binding of the shifted form wins over the unshifted one.
    AppShortcutBinding& help = config.GetShortcutBinding(QStringLiteral("Settings"));
    // This is the Settings binding, whatever the variable is called. It moves to Ctrl+Shift and
    // the plus key, which until now stepped the page zoom. The window is already open, so the
    // change has to be taken from config when the key is pressed.
    help.Key = QStringLiteral("OemPlus");
    help.Alt = false;
    help.Control = true;
    help.Shift = true;
    QWidget* input = PageInput(*window);
    input->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(input, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->IsSettingsVisible(); }, 5000));
    // Still the value the table ended with: the press opened the settings and was not also taken
    // as a zoom step, which would have given 1.3.
    EXPECT_NEAR(config.ZoomFactor, 1.2, 1e-9) << "the page zoom is not the shifted key's";
}

} // namespace
} // namespace qzo
