#include "webview/PageMessageChannel.h"

#include "webview/WebMessageChannelScript.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEnginePage>

#include <memory>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcPageChannel, "qzo.webview.channel")

const QString KeyboardPrefix = QStringLiteral("QZO_KEYBOARD_");
const QString AddressBarPrefix = QStringLiteral("QZO_ADDRBAR_");

} // namespace

bool PageMessageChannel::IsRelayMessage(const QString& message)
{
    return message.startsWith(KeyboardPrefix, Qt::CaseSensitive) || message.startsWith(AddressBarPrefix, Qt::CaseSensitive);
}

PageMessageChannel::PageMessageChannel(QObject* parent, std::function<qint64()> nowMs)
    : QObject(parent)
    , m_nowMs(std::move(nowMs))
{
    if (!m_nowMs) {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        m_nowMs = [clock] { return clock->elapsed(); };
    }
}

void PageMessageChannel::AttachTo(QWebEnginePage* page)
{
    auto* channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(PublishedName), this);
    page->setWebChannel(channel, WebMessageChannelScript::RelayWorld);
}

void PageMessageChannel::postMessage(const QString& message)
{
    if (IsRelayMessage(message)) {
        qCDebug(lcPageChannel) << "dropped a key message that the page itself sent";
        return;
    }
    Q_EMIT MessageReceived(message);
}

void PageMessageChannel::postRelayMessage(const QString& message)
{
    if (!IsRelayMessage(message) || !m_relayRate.TryTake(m_nowMs())) {
        qCDebug(lcPageChannel) << "dropped a relay message";
        return;
    }
    Q_EMIT MessageReceived(message);
}

} // namespace qzo
