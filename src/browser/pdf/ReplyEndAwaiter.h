#pragma once

#include "core/WindowWaits.h"

#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <memory>

class QNetworkReply;

namespace qzo {

// co_await ReplyEndAwaiter(reply, waits, ownerAlive): waits until the network reply has finished
// or went. The waiting coroutine resumes once, from the event loop, never inside the reply's own
// call; what the reply's connections hold is a share of the wait's own state, never the waiting
// frame. When the owner of the waits goes first (WindowWaits::Abandon in its destructor), the
// coroutine resumes at once with WindowClosedError, so that its frame unwinds and what it holds
// (an open file, the reply) is let go while the owner is still whole.
class ReplyEndAwaiter
{
public:
    ReplyEndAwaiter(QNetworkReply* reply, WindowWaits& waits, std::shared_ptr<bool> ownerAlive);

    bool await_ready() const;
    bool await_suspend(std::coroutine_handle<> waiting);
    void await_resume();

private:
    struct State
    {
        bool Ended = false;
        QMetaObject::Connection Finished;
        QMetaObject::Connection Destroyed;
    };

    QPointer<QNetworkReply> m_reply;
    WindowWaits& m_waits;
    std::shared_ptr<bool> m_ownerAlive;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    bool m_abandoned = false;
};

} // namespace qzo
