/*
 * Lets a test drive a real web engine page as if its calls were synchronous: scripts, loads and
 * waits spin the Qt event loop until the answer arrives or time runs out. The page reports back
 * over a web channel to a PageMessageRecorder, which the message methods read. LoadHtml comes
 * first, since it empties the recorder and waits for the channel's flag; scripts and input then
 * work on that document. A load or script that gives no answer is recorded as a test failure,
 * while a wait whose condition stays false just returns false.
 */
#include "webengine/PageScriptHarness.h"

#include "webview/WebMessageChannelScript.h"
#include "webview/WebViewScriptResources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace qzo::test {

namespace {

// Runs the event loop until `done` holds or `timeoutMs` passes; answers whether `done` held.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short wait keeps the loop from using a whole core while the web engine works in its
        // own processes.
        QTest::qWait(1);
    }
    return true;
}

// Held by shared_ptr in both the waiting method and the callback, so an answer that comes after
// the timeout still writes to live memory.
struct PendingResult
{
    bool done = false;
    QVariant value;
};

} // namespace

PageScriptHarness::PageScriptHarness(QSize viewport)
    : m_profile(std::make_unique<QWebEngineProfile>())
    , m_view(std::make_unique<QWebEngineView>())
{
    // The view owns the page, and the page owns the recorder and channel, but the profile is
    // separate and must outlive the page.
    m_page = new QWebEnginePage(m_profile.get(), m_view.get());
    m_recorder = new PageMessageRecorder(m_page);
    m_channel = new QWebChannel(m_page);
    m_channel->registerObject(WebMessageChannelScript::DefaultObjectName(), m_recorder);
    m_page->setWebChannel(m_channel, WebMessageChannelScript::RelayWorld);
    // Inserted before anything is loaded, because the engine injects the collection's scripts as a
    // document loads.
    m_page->scripts().insert(WebMessageChannelScript::Create());
    m_view->setPage(m_page);
    m_view->resize(viewport);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get(), 5000)) {
        ADD_FAILURE() << "the web view was never shown";
    }
}

PageScriptHarness::~PageScriptHarness()
{
    // Deleting the view takes the page with it; only then may the profile go, as a page must not
    // outlive its profile.
    m_view.reset();
    m_profile.reset();
}

QUrl PageScriptHarness::DefaultBaseUrl()
{
    // The address only gives the document an https origin and a base for relative links; setHtml
    // does not fetch it.
    return QUrl(QStringLiteral("https://fixture.qzo.test/page.html"));
}

bool PageScriptHarness::LoadHtml(const QString& html, const QUrl& baseUrl, int timeoutMs)
{
    auto finished = std::make_shared<PendingResult>();
    const auto connection = QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page,
        [finished](bool ok) {
            finished->done = true;
            finished->value = ok;
        });
    // Cleared before the load starts, so that messages the new page sends while loading are kept
    // and those of the previous page are not mistaken for them.
    m_recorder->Clear();
    m_page->setHtml(html, baseUrl);
    const bool loaded = SpinUntil([&] { return finished->done; }, timeoutMs);
    QObject::disconnect(connection);
    if (!loaded || !finished->value.toBool()) {
        ADD_FAILURE() << "the fixture did not load";
        return false;
    }
    // A finished load alone is not enough: the flag must be set too. This wait gets the full time
    // limit again, so the call can take about twice timeoutMs.
    return WaitFor(QStringLiteral("window.__qzoWebChannelInstalled === true"), timeoutMs);
}

QVariant PageScriptHarness::Run(const QString& script, int timeoutMs)
{
    return RunInWorld(script, QWebEngineScript::MainWorld, timeoutMs);
}

QVariant PageScriptHarness::RunInRelayWorld(const QString& script, int timeoutMs)
{
    return RunInWorld(script, WebMessageChannelScript::RelayWorld, timeoutMs);
}

QVariant PageScriptHarness::RunInWorld(const QString& script, quint32 world, int timeoutMs)
{
    auto result = std::make_shared<PendingResult>();
    m_page->runJavaScript(script, world, [result](const QVariant& value) {
        result->done = true;
        result->value = value;
    });
    if (!SpinUntil([&] { return result->done; }, timeoutMs)) {
        ADD_FAILURE() << "the page script did not answer in " << timeoutMs << " ms: "
                      << script.left(200).toStdString();
        // The invalid QVariant reads as false in RunBool and as an empty string in RunText, so
        // after a timeout only the recorded failure tells them from real answers.
        return {};
    }
    return result->value;
}

QString PageScriptHarness::RunText(const QString& script, int timeoutMs)
{
    return Run(script, timeoutMs).toString();
}

bool PageScriptHarness::RunBool(const QString& script, int timeoutMs)
{
    return Run(script, timeoutMs).toBool();
}

QVariant PageScriptHarness::RunResource(const QString& fileName, int timeoutMs)
{
    return Run(WebViewScriptResources::Load(fileName), timeoutMs);
}

QStringList PageScriptHarness::DefaultSnapshotProperties()
{
    return { QStringLiteral("font-family"), QStringLiteral("font-weight"), QStringLiteral("font-style"),
        QStringLiteral("letter-spacing"), QStringLiteral("color"), QStringLiteral("background-color"),
        QStringLiteral("display"), QStringLiteral("cursor") };
}

QString PageScriptHarness::Snapshot(const QStringList& properties)
{
    // Writes one line per node in document order, indented by depth, with attributes and the
    // requested computed styles. The live value of a form field is written apart from its
    // attribute, as typing changes only the former. Open shadow roots and readable frames are
    // walked too; a frame of another origin yields no document and is passed over.
    static const QString walker = QStringLiteral(R"((function (properties) {
  var out = [];
  var walk = function (node, indent) {
    if (node.nodeType === 3 || node.nodeType === 8) {
      out.push(indent + (node.nodeType === 3 ? '#text ' : '#comment ') + JSON.stringify(node.nodeValue));
      return;
    }
    if (node.nodeType === 1) {
      var attributes = Array.prototype.map.call(node.attributes, function (a) {
        return a.name + '=' + JSON.stringify(a.value);
      }).join(' ');
      var style = node.ownerDocument.defaultView.getComputedStyle(node);
      var values = properties.map(function (p) { return p + ':' + style.getPropertyValue(p); }).join('; ');
      var value = ('value' in node && typeof node.value === 'string') ? ' value=' + JSON.stringify(node.value) : '';
      out.push(indent + '<' + node.localName + ' ' + attributes + value + '> { ' + values + ' }');
      if (node.shadowRoot) {
        out.push(indent + ' #shadow-root');
        walk(node.shadowRoot, indent + '  ');
      }
      if (node.localName === 'iframe') {
        try {
          if (node.contentDocument) {
            out.push(indent + ' #frame-document');
            walk(node.contentDocument, indent + '  ');
          }
        } catch (error) {
        }
      }
    }
    Array.prototype.forEach.call(node.childNodes, function (child) { walk(child, indent + ' '); });
  };
  walk(document, '');
  return out.join('\n');
}))");
    QStringList quoted;
    // The names go into the script unescaped, so they must hold no quote or backslash: color and
    // display become ['color','display'].
    for (const QString& property : properties) {
        quoted << QLatin1Char('\'') + property + QLatin1Char('\'');
    }
    const QString snapshot = RunText(walker + QStringLiteral("([") + quoted.join(QLatin1Char(',')) + QStringLiteral("])"));
    // Even an empty document gives lines for its root element, so empty text means that the script
    // failed.
    if (snapshot.isEmpty()) {
        ADD_FAILURE() << "the page could not be read";
    }
    return snapshot;
}

bool PageScriptHarness::WaitFor(const QString& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition must be an expression, as it is placed inside !!( ). An exception counts as
    // false, so it may name objects that do not exist yet.
    const QString probe = QStringLiteral("(function(){try{return !!(%1);}catch(e){return false;}})()").arg(condition);
    while (true) {
        // Each probe gets at least 100 ms: with a limit of 1000 and 950 elapsed it gets 100, not
        // 50. So a limit of 0 still tests the condition once, and a wait may overrun a little.
        const int left = std::max(100, timeoutMs - static_cast<int>(clock.elapsed()));
        if (Run(probe, left).toBool()) {
            return true;
        }
        if (clock.elapsed() >= timeoutMs) {
            return false;
        }
        Pump(15);
    }
}

bool PageScriptHarness::WaitForMessage(const std::function<bool(const QString&)>& predicate, int timeoutMs)
{
    // Looks at every message since the last clear, including those from before this call. To wait
    // for a repeated message, call ClearMessages before the action that causes it.
    return SpinUntil(
        [&] { return std::any_of(Messages().begin(), Messages().end(), predicate); }, timeoutMs);
}

bool PageScriptHarness::WaitForMessageStartingWith(const QString& prefix, int timeoutMs)
{
    return WaitForMessage([&](const QString& message) { return message.startsWith(prefix); }, timeoutMs);
}

void PageScriptHarness::Pump(int ms)
{
    QTest::qWait(ms);
}

const QStringList& PageScriptHarness::Messages() const
{
    return m_recorder->Messages();
}

const QStringList& PageScriptHarness::RelayMessages() const
{
    return m_recorder->RelayMessages();
}

const QStringList& PageScriptHarness::DocumentAddresses() const
{
    return m_recorder->DocumentAddresses();
}

QStringList PageScriptHarness::MessagesStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& message : Messages()) {
        if (message.startsWith(prefix)) {
            found.append(message);
        }
    }
    return found;
}

void PageScriptHarness::ClearMessages()
{
    m_recorder->Clear();
}

QWidget* PageScriptHarness::InputTarget() const
{
    // The web engine takes input in an inner widget, which the view names as its focus proxy. It
    // is asked for on every call, since that widget may appear or change later.
    return m_view->focusProxy() ? m_view->focusProxy() : m_view.get();
}

void PageScriptHarness::Focus()
{
    m_view->activateWindow();
    InputTarget()->setFocus();
    SpinUntil([&] { return InputTarget()->hasFocus(); }, 1000);
    // The page's input pipeline comes up a little after the view: knock with a lone Shift until the
    // page hears it, so that no later key press of the test is lost.
    Run(QStringLiteral("window.__qzoTestKeyboardReady = false; document.addEventListener('keyup', function () {"
                       " window.__qzoTestKeyboardReady = true; }, { capture: true, once: true });"));
    // Up to 50 knocks, 100 ms apart, give the page at least five seconds. The page's own key
    // handlers can see these Shift presses as well, so messages they cause may already be recorded
    // when Focus returns.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTest::keyClick(InputTarget(), Qt::Key_Shift);
        if (Run(QStringLiteral("window.__qzoTestKeyboardReady === true")).toBool()) {
            return;
        }
        Pump(100);
    }
    ADD_FAILURE() << "the page never received keyboard input";
}

void PageScriptHarness::MouseMove(QPoint position)
{
    QWidget* target = InputTarget();
    const QPointF local(position);
    // No button is held, so the page sees a plain hover; the position is in the input widget's
    // coordinates. The page handles the move asynchronously, so its effect needs a WaitFor.
    QMouseEvent event(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void PageScriptHarness::KeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Without a text, QTest derives one from the key. Passing a text sends press and release with
    // exactly those characters, for input that the key code alone does not give.
    if (text.isEmpty()) {
        QTest::keyClick(InputTarget(), key, modifiers);
    } else {
        QTest::sendKeyEvent(QTest::Press, InputTarget(), key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, InputTarget(), key, text, modifiers);
    }
}

QWebEnginePage* PageScriptHarness::Page() const
{
    return m_page;
}

QWebEngineView* PageScriptHarness::View() const
{
    return m_view.get();
}

} // namespace qzo::test
