#pragma once

#include <QString>

#include <deque>
#include <mutex>
#include <optional>

namespace qzo {

// The pipe's command lines on their way from the listener thread to the thread that runs them,
// with a bound on how many may wait. A line equal to the last one waiting is counted on that
// entry instead of being stored again, so a flood of one command costs one copy. A reader takes
// the lines one at a time; the writer is told when the reader must be woken (the queue had run
// dry), so one wake-up is outstanding at a time however many lines arrive. Safe from any thread.
class PipeCommandQueue
{
public:
    static constexpr qsizetype DefaultMaxWaitingLines = 1000;

    enum class PushOutcome
    {
        Refused,          // the bound is reached: nothing was added
        Queued,           // added; the reader is already awake
        QueuedWakeReader, // added; the caller must wake the reader, which then takes lines until none is left
    };

    explicit PipeCommandQueue(qsizetype maxWaitingLines = DefaultMaxWaitingLines);

    PushOutcome Push(const QString& line);
    // The oldest waiting line. None when nothing waits: the reader sleeps then, and the next Push
    // asks for it to be woken.
    std::optional<QString> TakeNext();

    // Lines waiting, repeats included, and the copies actually kept for them.
    qsizetype WaitingLines() const;
    qsizetype StoredLines() const;
    qsizetype MaxWaitingLines() const { return m_maxWaitingLines; }

private:
    struct Entry
    {
        QString Line;
        qsizetype Count = 0;
    };

    const qsizetype m_maxWaitingLines;
    mutable std::mutex m_lock;
    std::deque<Entry> m_entries;
    qsizetype m_waiting = 0;
    bool m_readerAwake = false;
};

} // namespace qzo
