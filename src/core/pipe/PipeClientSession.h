#pragma once

#include "core/pipe/PipeLineDecoder.h"

#include <QString>

#include <chrono>
#include <deque>
#include <optional>

namespace qzo {

// One connected client of the command pipe: its socket (closed with the session), the decoding of
// what it writes, its complete lines not yet handed over, and the time by which it must complete
// its next line. The server reads a session only when it has no line left to hand over, so that
// one busy client gets one line handled per turn like every other.
class PipeClientSession
{
public:
    using Clock = std::chrono::steady_clock;

    enum class ReadOutcome
    {
        // Still connected; any lines completed by the read wait to be taken.
        Open,
        // The client closed its end (or the connection failed): its last lines wait to be taken.
        Ended,
        // A line outgrew the limit: the lines before it wait to be taken, nothing more is read.
        LineTooLong,
    };

    PipeClientSession(int socket, qsizetype maxLineLength, std::chrono::milliseconds silenceLimit, Clock::time_point now);
    ~PipeClientSession();

    PipeClientSession(const PipeClientSession&) = delete;
    PipeClientSession& operator=(const PipeClientSession&) = delete;

    int Socket() const { return m_socket; }
    // Reads once what the socket holds (it must be readable). Blank lines are skipped.
    ReadOutcome Read(Clock::time_point now);
    std::optional<QString> TakeLine();
    bool HasLines() const { return !m_lines.empty(); }
    // Nothing more is read: the client ended or its line grew too long.
    bool IsEnded() const { return m_ended; }
    // When the client has completed no line by then, it is dropped.
    Clock::time_point Deadline() const { return m_deadline; }
    Clock::time_point ConnectedAt() const { return m_connectedAt; }

private:
    void Keep(const QStringList& lines);

    int m_socket;
    PipeLineDecoder m_decoder;
    std::chrono::milliseconds m_silenceLimit;
    Clock::time_point m_connectedAt;
    Clock::time_point m_deadline;
    std::deque<QString> m_lines;
    bool m_ended = false;
};

} // namespace qzo
