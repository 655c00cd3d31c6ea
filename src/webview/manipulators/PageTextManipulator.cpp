/*
 * Runs a request and answer exchange with the page over scripts and page messages. A request
 * registers its id and reply in the shared State, runs two scripts and then awaits the reply,
 * which OnJavascriptMessage, the time-out or Abandon completes. The content form sends its answer
 * through ParseContent as well.
 */
#include "webview/manipulators/PageTextManipulator.h"

#include "core/WindowWaits.h"
#include "core/json/AotJsonUtilities.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/manipulators/Base64Text.h"

#include <QUuid>

namespace qzo {

PageTextManipulator::PageTextManipulator(IWebView2Handler& handler, IHostClock& clock)
    : ScriptManipulator(handler)
    , m_clock(clock)
{
}

std::optional<QString> PageTextManipulator::GetScript() const
{
    return RuntimeWebViewScripts::PageText(QString::fromLatin1(MessagePrefix));
}

QCoro::Task<QString> PageTextManipulator::RequestPageTextAsync(std::chrono::milliseconds timeout)
{
    return RequestPageTextPayloadAsync(QStringLiteral("requestPageText"), timeout);
}

QCoro::Task<ReadingTextContent> PageTextManipulator::RequestPageTextContentAsync(std::chrono::milliseconds timeout)
{
    const QString payload = co_await RequestPageTextPayloadAsync(QStringLiteral("requestPageTextContent"), timeout);
    co_return ParseContent(payload);
}

QCoro::Task<QString> PageTextManipulator::RequestPageTextPayloadAsync(QString kind, std::chrono::milliseconds timeout)
{
    // 32 lower-case hexadecimal digits: never contains the "_" that ends the id in an answer.
    if (m_state->Abandoned)
        throw WindowClosedError();
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const CompletionSource<QString> reply;
    // The coroutine holds its own reference to the state, so the bookkeeping after the awaits does
    // not go through the member.
    const std::shared_ptr<State> state = m_state;
    state->PendingId = id;
    state->PendingReply = reply;
    const quint64 request = ++state->LastRequest;
    // PendingReply only knows the newest request; Waiting also keeps replaced ones, so that
    // Abandon can reach them.
    state->Waiting.emplace(request, reply);

    bool failed = false;
    try {
        // The page operations are installed before each request, since the second script calls one
        // of them and does nothing if it is absent.
        co_await Handler().ExecuteScriptAsync(GetScript().value_or(QString()));
        co_await Handler().ExecuteScriptAsync(QStringLiteral("if (window.Qzo && window.Qzo.%1) window.Qzo.%1(%2);")
                                                  .arg(kind, RuntimeWebViewScripts::ScriptString(id)));
    } catch (const WindowClosedError&) {
        state->Waiting.erase(request);
        throw;
    } catch (...) {
        // Any other script failure is not passed to the caller; the request ends with the empty
        // text.
        failed = true;
    }
    if (failed) {
        EndWithEmptyText(state, id, reply);
    } else {
        const std::weak_ptr<State> weakState = state;
        // The time-out counts from here, after both scripts have run. It holds the state weakly
        // and may therefore receive null.
        m_clock.Schedule(timeout, [weakState, id, reply] { EndWithEmptyText(weakState.lock(), id, reply); });
    }
    QString text = co_await reply;
    // Not reached when the await throws after Abandon, which has already removed the entry itself.
    state->Waiting.erase(request);
    co_return text;
}

PageTextManipulator::~PageTextManipulator()
{
    Abandon();
}

void PageTextManipulator::Abandon()
{
    const std::shared_ptr<State> state = m_state;
    state->Abandoned = true;
    state->PendingId.reset();
    // A request that unwinds may end others: take one at a time.
    while (!state->Waiting.empty()) {
        // Copied and erased before the cancel, because cancelling can change Waiting and
        // invalidate an iterator.
        const CompletionSource<QString> reply = state->Waiting.begin()->second;
        state->Waiting.erase(state->Waiting.begin());
        reply.Cancel();
    }
}

void PageTextManipulator::EndWithEmptyText(const std::shared_ptr<State>& state, const QString& id,
                                           const CompletionSource<QString>& reply)
{
    reply.TrySetResult(QString());
    // The id is compared because a newer request may be pending: when A's time-out fires after B
    // replaced it, B's id stays.
    if (state && state->PendingId == id)
        state->PendingId.reset();
}

void PageTextManipulator::OnJavascriptMessage(const QString& message)
{
    const QLatin1String prefix(MessagePrefix);
    if (message.size() < prefix.size() || !message.startsWith(prefix, Qt::CaseSensitive))
        return;
    const QStringView rest = QStringView(message).mid(prefix.size());
    const qsizetype separator = rest.indexOf(u'_');
    // Rejects a message without a separator as well as one with an empty id.
    if (separator <= 0)
        return;
    if (!m_state->PendingId || rest.left(separator) != *m_state->PendingId)
        return;
    // After the id, "aGk=" decodes to "hi"; an undecodable payload becomes the empty text and
    // still completes the request.
    const QString text = Base64Text::Decode(rest.mid(separator + 1).toString());
    // Cleared before the reply completes, so that a request started in response keeps its own id.
    m_state->PendingId.reset();
    m_state->PendingReply.TrySetResult(text);
}

ReadingTextContent PageTextManipulator::ParseContent(const QString& json)
{
    if (json.trimmed().isEmpty())
        return ReadingTextContent();
    std::optional<ReadingTextContent> parsed;
    try {
        parsed = AotJsonUtilities::Deserialize<ReadingTextContent>(json);
    } catch (...) {
        return ReadingTextContent();
    }
    if (!parsed)
        return ReadingTextContent();
    ReadingTextContent content;
    content.Text = parsed->Text.value_or(QString());
    QList<ReadingTextLink> links;
    for (const ReadingTextLink& link : parsed->Links.value_or(QList<ReadingTextLink>())) {
        // The end is exclusive and counted in UTF-16 units: in a text of 10, start 8 with length 2
        // stays, length 3 is dropped.
        const bool inside = link.StartIndex >= 0 && link.Length > 0
                            && qsizetype(link.StartIndex) + link.Length <= content.Text->size();
        if (inside && !link.Url.value_or(QString()).trimmed().isEmpty())
            links.append(link);
    }
    content.Links = links;
    return content;
}

} // namespace qzo
