/*
 * Hands the clock's work to Qt; a scheduled action cannot be cancelled, so it must check for
 * itself whether it still applies.
 */
#include "webview/HostClock.h"

#include <QTimer>

namespace qzo {

QDateTime QtHostClock::UtcNow() const
{
    return QDateTime::currentDateTimeUtc();
}

void QtHostClock::Schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, std::move(action));
}

} // namespace qzo
