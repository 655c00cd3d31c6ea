#include "webview/PageMessageChannel.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace qzo {

PageMessageChannel::PageMessageChannel(QObject* parent)
    : QObject(parent)
{
}

void PageMessageChannel::AttachTo(QWebEnginePage* page)
{
    auto* channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(PublishedName), this);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
}

void PageMessageChannel::postMessage(const QString& message)
{
    Q_EMIT MessageReceived(message);
}

} // namespace qzo
