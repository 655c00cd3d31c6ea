#pragma once

#include "platform/IExclusiveFileAccess.h"
#include "platform/IFileChangeWatch.h"
#include "platform/IProcessStarter.h"
#include "platform/ISystemClock.h"
#include "platform/IUserSessionServices.h"

#include <QString>

#include <functional>
#include <memory>

namespace qzo {

// What the print service takes from the operating system, in one place so that a test can hand in
// doubles. The session keeps its copy for the life of the process; the watcher thread uses it too.
struct PrintServicePlatform
{
    using FileWatchFactory = std::function<std::unique_ptr<IFileChangeWatch>(const QString& folder, const QString& fileName)>;

    std::shared_ptr<IUserSessionServices> UserSessions;
    std::shared_ptr<IProcessStarter> Processes;
    std::shared_ptr<ISystemClock> Clock;
    std::shared_ptr<IExclusiveFileAccess> Files;
    FileWatchFactory WatchFile;
    QString InstanceLockFolder;           // the session's runtime folder
    std::function<bool()> TrayAvailable;  // whether the desktop shows notification-area icons

    // The real services: $XDG_RUNTIME_DIR for the lock, inotify, QProcess, stat and leases.
    static PrintServicePlatform Linux();
};

} // namespace qzo
