#pragma once

#include <QDateTime>
#include <limits>

namespace qzo {

// State that the navigation-health, frozen-surface and host-surface recoveries share, so that
// only one of them replaces the web view at a time.
struct SurfaceRecoveryState
{
    bool RecoveryInProgress = false;
    // When the last frozen-surface recovery or page recreation began; invalid for never.
    QDateTime LastFrozenRecoveryTime;
};

// Milliseconds from `then` to `now`; a very large span when `then` is invalid (never).
inline qint64 MillisecondsSince(const QDateTime& then, const QDateTime& now)
{
    return then.isValid() ? then.msecsTo(now) : std::numeric_limits<qint64>::max() / 2;
}

} // namespace qzo
