#pragma once

#include <QObject>
#include <QString>

class QWebEnginePage;

namespace qzo {

// The one object a page can reach over the web channel. Page scripts call
// window.chrome.webview.postMessage(text); the message-channel script of the
// profile forwards that to postMessage here, and the host hears it as MessageReceived.
class PageMessageChannel : public QObject
{
    Q_OBJECT

public:
    // Name under which the object is published to the page.
    static constexpr const char* PublishedName = "qzoHost";

    explicit PageMessageChannel(QObject* parent = nullptr);

    // Publishes a fresh channel with this object on the page (replacing any earlier one).
    void AttachTo(QWebEnginePage* page);

public Q_SLOTS:
    // Called by the page. Anything that is not text arrives as the empty text.
    void postMessage(const QString& message);

Q_SIGNALS:
    void MessageReceived(const QString& message);
};

} // namespace qzo
