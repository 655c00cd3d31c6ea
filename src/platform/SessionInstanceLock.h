#pragma once

#include <QString>

namespace qzo {

// A named lock that one process of the user's session can hold at a time: an flock() on a file in
// the session's runtime folder. The kernel lets go when the holder ends, however it ends, so a lock
// left by a crashed process is simply taken over.
class SessionInstanceLock
{
public:
    // `name` may carry a namespace prefix ("Local\Name"); only the part after the last backslash
    // names the file "<Name>.lock" in `folder`.
    SessionInstanceLock(const QString& folder, const QString& name);
    ~SessionInstanceLock();
    SessionInstanceLock(const SessionInstanceLock&) = delete;
    SessionInstanceLock& operator=(const SessionInstanceLock&) = delete;

    // Takes the lock without waiting; false when another holder has it. Throws std::system_error
    // when the lock file cannot be created.
    bool TryEnter();
    // Lets go of a held lock; does nothing when it is not held.
    void Release();
    bool IsHeld() const { return m_held; }

    QString FilePath() const { return m_filePath; }

private:
    QString m_filePath;
    int m_descriptor = -1;
    bool m_held = false;
};

} // namespace qzo
