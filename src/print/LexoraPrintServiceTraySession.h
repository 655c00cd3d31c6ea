#pragma once

#include "platform/CancellationSource.h"
#include "print/PrintServicePlatform.h"
#include "print/PrintServiceTrayIcon.h"
#include "print/PrintWatcherOptions.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <thread>

namespace qzo {

class IApplicationLifetime;
class PrintServiceLogger;
class SessionInstanceLock;

// The print-service run mode: one per user session, without a window. It owns the single-instance
// lock, the notification-area icon and the worker thread that watches the printer-port file, and
// ends the application with the right exit code. Lives on the UI thread; the worker only posts to it.
class LexoraPrintServiceTraySession : public QObject
{
    Q_OBJECT

public:
    static inline const QString InstanceLockName = QStringLiteral("Local\\QzoLexoraPrintService");

    // Runs every start-up check and, when they pass, returns the running session. When it returns
    // none it has already asked the lifetime to end the application (posted to the UI thread).
    static std::unique_ptr<LexoraPrintServiceTraySession> Start(std::shared_ptr<IApplicationLifetime> lifetime,
                                                                 const QStringList& arguments);
    static std::unique_ptr<LexoraPrintServiceTraySession> Start(std::shared_ptr<IApplicationLifetime> lifetime,
                                                                 const QStringList& arguments,
                                                                 PrintServicePlatform platform,
                                                                 PrintServiceTrayIcon::ImageSources iconSources);

    // Disposes the session, which waits for the watcher thread.
    ~LexoraPrintServiceTraySession() override;

    // Shows the icon in a step posted to the UI thread.
    void ShowTrayIcon();

    // Starts the browser without arguments (the menu's Open and a click on the icon).
    void OpenLexoraApplication();

    // Disposes the session and then ends the application with the exit code, in a step posted to the
    // UI thread; callable from any thread, any number of times.
    void StopAndShutdown(int exitCode);

    // UI thread only: cancels and joins the watcher, removes the icon, releases the lock. A second
    // call does nothing.
    void Dispose();

    bool IsDisposed() const { return m_disposed; }
    const PrintWatcherOptions& Options() const { return m_options; }
    // None where the desktop has no notification area.
    PrintServiceTrayIcon* TrayIcon() const { return m_trayIcon.get(); }

    // Ends the application with the exit code in a step posted to the UI thread.
    static void RequestShutdown(std::shared_ptr<IApplicationLifetime> lifetime, int exitCode);

    // The option when that file exists, else the running executable when it exists, else
    // "qzolexora" in the executable's folder.
    static QString ResolveLexoraExecutablePath(const PrintWatcherOptions& options, const QString& runningExecutable);

private:
    LexoraPrintServiceTraySession(std::shared_ptr<IApplicationLifetime> lifetime, PrintWatcherOptions options,
                                  std::shared_ptr<PrintServiceLogger> logger, PrintServicePlatform platform,
                                  std::unique_ptr<SessionInstanceLock> instanceLock,
                                  std::unique_ptr<PrintServiceTrayIcon> trayIcon);

    void StartWatcher();
    void RunWatcher(CancellationToken cancellation);

    std::shared_ptr<IApplicationLifetime> m_lifetime;
    PrintWatcherOptions m_options;
    std::shared_ptr<PrintServiceLogger> m_logger;
    PrintServicePlatform m_platform;
    CancellationSource m_cancellation;
    std::unique_ptr<SessionInstanceLock> m_instanceLock;
    std::unique_ptr<PrintServiceTrayIcon> m_trayIcon;
    std::thread m_watcher;
    bool m_disposed = false;
};

} // namespace qzo
