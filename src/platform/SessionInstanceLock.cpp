/*
 * Turns a non-blocking flock() into a test for a single running instance. TryEnter opens the file
 * on first use and keeps the descriptor for later attempts, Release gives up only the lock, and
 * the destructor gives up both. The file stays on disk afterwards; its existence says nothing
 * about whether the lock is held.
 */
#include "platform/SessionInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace qzo {

SessionInstanceLock::SessionInstanceLock(const QString& folder, const QString& name)
    : m_filePath(QDir(folder).filePath(name.section(QLatin1Char('\\'), -1) + QStringLiteral(".lock")))
{
}

SessionInstanceLock::~SessionInstanceLock()
{
    Release();
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

bool SessionInstanceLock::TryEnter()
{
    if (m_held) {
        return true;
    }
    if (m_descriptor < 0) {
        QDir().mkpath(QFileInfo(m_filePath).path());
        m_descriptor = ::open(QFile::encodeName(m_filePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_descriptor < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot create the lock file " + QFile::encodeName(m_filePath).toStdString());
        }
    }
    // flock() ties the lock to one open() of the file, so a second object on the same path is
    // refused even within this process.
    while (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // The descriptor stays open after a refusal, so the next attempt goes straight to flock().
        if (errno == EWOULDBLOCK) {
            return false;
        }
        throw std::system_error(errno, std::generic_category(),
                                "Cannot lock " + QFile::encodeName(m_filePath).toStdString());
    }
    m_held = true;
    return true;
}

void SessionInstanceLock::Release()
{
    if (m_held) {
        ::flock(m_descriptor, LOCK_UN);
        m_held = false;
    }
}

} // namespace qzo
