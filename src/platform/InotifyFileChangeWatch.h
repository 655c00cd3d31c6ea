#pragma once

#include "platform/IFileChangeWatch.h"

#include <QByteArray>
#include <QString>

namespace qzo {

// IFileChangeWatch on inotify. Changes noticed while nobody waits are kept and reported by the next
// wait, so a change is never lost between two waits.
class InotifyFileChangeWatch final : public IFileChangeWatch
{
public:
    // Throws std::system_error when the folder cannot be watched (it is missing, for example).
    InotifyFileChangeWatch(const QString& folder, const QString& fileName);
    ~InotifyFileChangeWatch() override;
    InotifyFileChangeWatch(const InotifyFileChangeWatch&) = delete;
    InotifyFileChangeWatch& operator=(const InotifyFileChangeWatch&) = delete;

    WaitResult WaitForChange(std::chrono::milliseconds timeout, const CancellationToken& cancellation) override;

private:
    // Reads what is queued; true when an event names the watched file.
    bool ReadEvents();

    QByteArray m_fileName;
    int m_descriptor = -1;
};

} // namespace qzo
