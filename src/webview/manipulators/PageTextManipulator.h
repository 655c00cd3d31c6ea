#pragma once

#include "core/models/ReadingTextContent.h"
#include "webview/CompletionSource.h"
#include "webview/HostClock.h"
#include "webview/IPageMessageReceiver.h"
#include "webview/manipulators/ScriptManipulator.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace qzo {

// Fetches the legible text of the current page for the reading modes: it installs the page-text
// operations, asks the page for its text under a fresh request id and waits for the page's answer,
// a page message with that id. One request waits at a time; a newer one replaces it, and answers
// for any other id are ignored. Whoever starts a request keeps the manipulator alive until it ends.
class PageTextManipulator : public ScriptManipulator, public IPageMessageReceiver
{
public:
    static constexpr const char* MessagePrefix = "QZO_PageText_";

    PageTextManipulator(IWebView2Handler& handler, IHostClock& clock);
    ~PageTextManipulator() override;

    std::optional<QString> GetScript() const override;

    // The page's plain text; the empty text when no answer comes within the time-out.
    QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds timeout);
    // The page's text with its link ranges; the empty content for a blank, unreadable or late answer.
    QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds timeout);

    void OnJavascriptMessage(const QString& message) override;

    // The view goes: every request still waiting ends with WindowClosedError, now; later requests
    // fail at once.
    void Abandon();

    // The id of the request that waits for its answer, if any.
    std::optional<QString> PendingRequestId() const { return m_state->PendingId; }

    // The content that an answer of the content form describes; links that do not lie inside the
    // text or have no address are dropped.
    static ReadingTextContent ParseContent(const QString& json);

private:
    struct State
    {
        std::optional<QString> PendingId;
        CompletionSource<QString> PendingReply;
        // Every request still waiting, by its number.
        std::map<quint64, CompletionSource<QString>> Waiting;
        quint64 LastRequest = 0;
        bool Abandoned = false;
    };

    QCoro::Task<QString> RequestPageTextPayloadAsync(QString kind, std::chrono::milliseconds timeout);
    static void EndWithEmptyText(const std::shared_ptr<State>& state, const QString& id,
                                 const CompletionSource<QString>& reply);

    IHostClock& m_clock;
    // Shared with the time-outs, which may fire after the manipulator is gone.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qzo
