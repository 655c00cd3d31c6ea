/*
 * Suspends a coroutine until a network reply ends, turning whichever of finished or destroyed
 * comes first into one queued resume through the owner's wait list.
 */
#include "browser/pdf/ReplyEndAwaiter.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace qzo {

ReplyEndAwaiter::ReplyEndAwaiter(QNetworkReply* reply, WindowWaits& waits, std::shared_ptr<bool> ownerAlive)
    : m_reply(reply)
    , m_waits(waits)
    , m_ownerAlive(std::move(ownerAlive))
{
}

bool ReplyEndAwaiter::await_ready() const
{
    return m_reply.isNull() || m_reply->isFinished();
}

bool ReplyEndAwaiter::await_suspend(std::coroutine_handle<> waiting)
{
    const std::optional<WindowWaits::Ticket> ticket = m_waits.Add(waiting, &m_abandoned);
    if (!ticket)
        return false;  // the owner is going: resume at once, as abandoned
    const std::shared_ptr<State> state = m_state;
    WindowWaits* const waits = &m_waits;
    // Both signals run this; Ended lets the first win, so a destroyed that follows finished queues
    // no second resume.
    const auto end = [state, waits, alive = m_ownerAlive, ticket = *ticket] {
        if (state->Ended)
            return;
        state->Ended = true;
        QObject::disconnect(state->Finished);
        QObject::disconnect(state->Destroyed);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waits, alive, ticket] {
                // The queued call can run after the owner has gone, so the shared flag is read
                // before the raw pointer is used.
                if (*alive)
                    waits->Resume(ticket);
            },
            Qt::QueuedConnection);
    };
    m_state->Finished = QObject::connect(m_reply.data(), &QNetworkReply::finished, QCoreApplication::instance(), end);
    m_state->Destroyed = QObject::connect(m_reply.data(), &QObject::destroyed, QCoreApplication::instance(), end);
    return true;
}

void ReplyEndAwaiter::await_resume()
{
    if (!m_abandoned)
        return;
    // The reply may still emit after this, so its connections are cut before the exception unwinds
    // the frame.
    m_state->Ended = true;
    QObject::disconnect(m_state->Finished);
    QObject::disconnect(m_state->Destroyed);
    throw WindowClosedError();
}

} // namespace qzo
