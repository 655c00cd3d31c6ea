#pragma once

#include "webengine/PageMessageRecorder.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace qzo::test {

// An offscreen web view for page-script tests. It loads small HTML fixtures, runs scripts and waits
// for their results with bounded waits, and records every message that reaches the browser's own
// message channel: through window.chrome.webview.postMessage, or from the key relays. Waits that run out add a
// test failure and return an empty result instead of hanging.
class PageScriptHarness
{
public:
    explicit PageScriptHarness(QSize viewport = QSize(800, 600));
    ~PageScriptHarness();

    PageScriptHarness(const PageScriptHarness&) = delete;
    PageScriptHarness& operator=(const PageScriptHarness&) = delete;

    static QUrl DefaultBaseUrl();

    // Loads `html` as the document at `baseUrl` and waits for the load and the message channel.
    bool LoadHtml(const QString& html, const QUrl& baseUrl = DefaultBaseUrl(), int timeoutMs = 15000);

    // Runs `script` in the page's main world and answers its completion value.
    QVariant Run(const QString& script, int timeoutMs = 5000);
    // The same in the browser's own script world (the message channel's and the key relays').
    QVariant RunInRelayWorld(const QString& script, int timeoutMs = 5000);
    QString RunText(const QString& script, int timeoutMs = 5000);
    bool RunBool(const QString& script, int timeoutMs = 5000);
    // Runs one of the program's page scripts by file name, unchanged.
    QVariant RunResource(const QString& fileName, int timeoutMs = 5000);

    // The whole page as text: every node of the document, of its open shadow roots and of its
    // same-origin frames, with attributes, text, form values and the computed values of `properties`.
    // Two snapshots are equal when the page's DOM and look are.
    QString Snapshot(const QStringList& properties = DefaultSnapshotProperties());
    static QStringList DefaultSnapshotProperties();

    // Polls the JavaScript expression `condition` until it is true.
    bool WaitFor(const QString& condition, int timeoutMs = 3000);
    // Waits until a recorded message satisfies `predicate` (messages already recorded count).
    bool WaitForMessage(const std::function<bool(const QString&)>& predicate, int timeoutMs = 3000);
    bool WaitForMessageStartingWith(const QString& prefix, int timeoutMs = 3000);
    // Lets the event loop and the page run for `ms`.
    void Pump(int ms);

    // Every message, in order; RelayMessages: those the key relays' function sent.
    const QStringList& Messages() const;
    const QStringList& RelayMessages() const;
    // The sending document's address of each page message (the relays' messages have none), in order.
    const QStringList& DocumentAddresses() const;
    QStringList MessagesStartingWith(const QString& prefix) const;
    void ClearMessages();

    // Real input through the view's widget.
    QWidget* InputTarget() const;
    // Gives the view the focus and waits until key presses reach the page.
    void Focus();
    void MouseMove(QPoint position);
    void KeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

    QWebEnginePage* Page() const;
    QWebEngineView* View() const;

private:
    QVariant RunInWorld(const QString& script, quint32 world, int timeoutMs);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    QWebEnginePage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    PageMessageRecorder* m_recorder = nullptr;
};

} // namespace qzo::test
