/*
 * Turns the bytes of one client into waiting lines. Read feeds the decoder and queues what it
 * completes, and TakeLine hands the lines out oldest first. Ending only stops reading: lines
 * already queued can still be taken.
 */
#include "core/pipe/PipeClientSession.h"

#include <cerrno>

#include <unistd.h>

namespace qzo {

namespace {

constexpr std::size_t ReadBufferSize = 1024;

} // namespace

PipeClientSession::PipeClientSession(int socket, qsizetype maxLineLength, std::chrono::milliseconds silenceLimit,
                                     Clock::time_point now)
    : m_socket(socket)
    , m_decoder(maxLineLength)
    , m_silenceLimit(silenceLimit)
    , m_connectedAt(now)
    , m_deadline(now + silenceLimit)
{
}

PipeClientSession::~PipeClientSession()
{
    ::close(m_socket);
}

PipeClientSession::ReadOutcome PipeClientSession::Read(Clock::time_point now)
{
    if (m_ended)
        return ReadOutcome::Ended;
    char buffer[ReadBufferSize];
    const ssize_t count = ::read(m_socket, buffer, sizeof buffer);
    if (count < 0) {
        // Nothing could be read this time, which is no failure; the deadline stays as it was.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            return ReadOutcome::Open;
        // A connection that failed (reset by the client, for instance) ends this client only.
        m_ended = true;
        return ReadOutcome::Ended;
    }
    if (count == 0) {
        Keep(m_decoder.Finish());
        m_ended = true;
        return ReadOutcome::Ended;
    }
    // Only a completed line moves the deadline, so sending single bytes gains no time. With a
    // limit of 5 s, a line completed at second 3 moves it to second 8. A blank line counts too, as
    // Keep filters afterwards.
    const QStringList lines = m_decoder.Feed(QByteArrayView(buffer, count));
    if (!lines.isEmpty())
        m_deadline = now + m_silenceLimit;
    Keep(lines);
    if (m_decoder.IsOverflowed()) {
        m_ended = true;
        return ReadOutcome::LineTooLong;
    }
    return ReadOutcome::Open;
}

std::optional<QString> PipeClientSession::TakeLine()
{
    if (m_lines.empty())
        return std::nullopt;
    QString line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

void PipeClientSession::Keep(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            m_lines.push_back(line);
    }
}

} // namespace qzo
