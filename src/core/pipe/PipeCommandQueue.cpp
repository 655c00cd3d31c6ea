/*
 * Passes lines between threads under one lock. m_waiting counts lines, while m_entries holds one
 * entry for each run of equal lines, so A, A, B, A makes four waiting lines in three entries.
 */
#include "core/pipe/PipeCommandQueue.h"

#include <algorithm>

namespace qzo {

PipeCommandQueue::PipeCommandQueue(qsizetype maxWaitingLines)
    : m_maxWaitingLines(std::max<qsizetype>(maxWaitingLines, 1))
{
}

PipeCommandQueue::PushOutcome PipeCommandQueue::Push(const QString& line)
{
    std::lock_guard guard(m_lock);
    if (m_waiting >= m_maxWaitingLines)
        return PushOutcome::Refused;
    if (!m_entries.empty() && m_entries.back().Line == line)
        ++m_entries.back().Count;
    else
        m_entries.push_back(Entry{line, 1});
    ++m_waiting;
    // True from the wake-up request until TakeNext finds the queue empty.
    if (m_readerAwake)
        return PushOutcome::Queued;
    m_readerAwake = true;
    return PushOutcome::QueuedWakeReader;
}

std::optional<QString> PipeCommandQueue::TakeNext()
{
    std::lock_guard guard(m_lock);
    if (m_entries.empty()) {
        // Cleared under the same lock as the empty check, so a line pushed right afterwards asks
        // for a new wake-up and is not stranded.
        m_readerAwake = false;
        return std::nullopt;
    }
    Entry& oldest = m_entries.front();
    QString line = oldest.Line;
    if (--oldest.Count == 0)
        m_entries.pop_front();
    --m_waiting;
    return line;
}

qsizetype PipeCommandQueue::WaitingLines() const
{
    std::lock_guard guard(m_lock);
    return m_waiting;
}

qsizetype PipeCommandQueue::StoredLines() const
{
    std::lock_guard guard(m_lock);
    return qsizetype(m_entries.size());
}

} // namespace qzo
