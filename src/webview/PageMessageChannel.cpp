/*
 * Sorts incoming messages by the slot they arrive at and by their prefix, and passes on those that
 * fit as one signal. The page's slot refuses texts with a relay prefix; the relays' slot refuses
 * texts without one and then applies the rate limit.
 */
#include "webview/PageMessageChannel.h"

#include "webview/RelayMessagePrefixes.h"
#include "webview/WebMessageChannelScript.h"

#include "core/json/AotJsonUtilities.h"
#include "core/messages/WebKeyboardShortcutPayload.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEnginePage>

#include <exception>
#include <memory>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcPageChannel, "qzo.webview.channel")

} // namespace

bool PageMessageChannel::IsKeyRelease(const QString& message)
{
    const QString prefix = RelayMessagePrefixes::Keyboard();
    // A relay message without the keyboard prefix is no release and therefore spends the rate.
    if (!message.startsWith(prefix, Qt::CaseSensitive))
        return false;
    try {
        const std::optional<WebKeyboardShortcutPayload> payload =
            AotJsonUtilities::Deserialize<WebKeyboardShortcutPayload>(message.mid(prefix.size()));
        return payload && payload->Type
            && payload->Type->compare(QLatin1String("up"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception&) {
        // An unreadable payload counts as a press, so it cannot get past the rate limit.
        return false;
    }
}

PageMessageChannel::PageMessageChannel(QObject* parent, std::function<qint64()> nowMs)
    : QObject(parent)
    , m_nowMs(std::move(nowMs))
{
    if (!m_nowMs) {
        // The lambda shares ownership of the clock, which thus lives as long as m_nowMs or a copy
        // of it.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        m_nowMs = [clock] { return clock->elapsed(); };
    }
}

void PageMessageChannel::AttachTo(QWebEnginePage* page)
{
    // The page owns the channel and deletes it with itself; registering this object does not hand
    // over its ownership.
    auto* channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(PublishedName), this);
    page->setWebChannel(channel, WebMessageChannelScript::RelayWorld);
}

void PageMessageChannel::postPageMessage(const QString& message, const QString& documentAddress)
{
    if (RelayMessagePrefixes::IsRelayMessage(message)) {
        qCDebug(lcPageChannel) << "dropped a key message that the page itself sent";
        return;
    }
    Q_EMIT MessageReceived(message, documentAddress);
}

void PageMessageChannel::postRelayMessage(const QString& message)
{
    if (!RelayMessagePrefixes::IsRelayMessage(message)) {
        qCDebug(lcPageChannel) << "dropped a relay message";
        return;
    }
    // Only presses spend the rate: a held key repeats its press, never its release.
    if (!IsKeyRelease(message) && !m_relayRate.TryTake(m_nowMs())) {
        qCDebug(lcPageChannel) << "dropped a key press beyond a person's rate";
        return;
    }
    Q_EMIT MessageReceived(message, QString());
}

} // namespace qzo
