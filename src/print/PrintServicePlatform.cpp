/*
 * Fills the platform struct with the Linux implementations. The services are shared pointers, so
 * copies of the struct use the same objects, while WatchFile is a factory that makes a new watch
 * on each call.
 */
#include "print/PrintServicePlatform.h"

#include "core/SharedDataPaths.h"
#include "platform/DetachedProcessStarter.h"
#include "platform/InotifyFileChangeWatch.h"
#include "platform/LinuxExclusiveFileAccess.h"
#include "platform/LinuxUserSessionServices.h"
#include "platform/SystemClock.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QSystemTrayIcon>

namespace qzo {

PrintServicePlatform PrintServicePlatform::Linux()
{
    PrintServicePlatform platform;
    platform.UserSessions = std::make_shared<LinuxUserSessionServices>();
    platform.Processes = std::make_shared<DetachedProcessStarter>();
    platform.Clock = std::make_shared<SystemClock>();
    platform.Files = std::make_shared<LinuxExclusiveFileAccess>();
    platform.WatchFile = [](const QString& folder, const QString& fileName) -> std::unique_ptr<IFileChangeWatch> {
        return std::make_unique<InotifyFileChangeWatch>(folder, fileName);
    };
    platform.InstanceLockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt returns an empty path when it cannot determine the location, and the lock still needs a
    // folder.
    if (platform.InstanceLockFolder.isEmpty()) {
        platform.InstanceLockFolder = SharedDataPaths::LocalDataDirectory();  // per user as well
    }
    // Evaluated when called, not here, so the struct may be built before the application object.
    // Without a GUI application the answer is false and the tray is not queried.
    platform.TrayAvailable = [] {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               && QSystemTrayIcon::isSystemTrayAvailable();
    };
    return platform;
}

} // namespace qzo
