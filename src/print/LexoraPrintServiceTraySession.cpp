/*
 * Runs the print service's tray session from start to orderly end. Start checks the account, takes
 * the single-instance lock, creates the icon where the desktop has room for one and then starts
 * the watcher thread; a check that fails requests shutdown and returns null. The watcher handles
 * print jobs on its own thread and reports its end by posting to the session's thread. Dispose
 * runs there: it cancels and joins the watcher before it gives up the lock.
 */
#include "print/LexoraPrintServiceTraySession.h"

#include "platform/SessionInstanceLock.h"
#include "print/ActiveUserProcessLauncher.h"
#include "print/IApplicationLifetime.h"
#include "print/LexoraLauncher.h"
#include "print/PrintJobWatcher.h"
#include "print/PrintServiceLogger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace qzo {

namespace {

QString TypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The raw type name is used when demangling fails. The demangled text comes from malloc, so it
    // is released with free(), which accepts null as well.
    const QString name = QString::fromLatin1(status == 0 && demangled != nullptr ? demangled : type.name());
    std::free(demangled);
    return name;
}

// The type and message of an error and of every error nested in it.
QString DescribeException(const std::exception& error)
{
    // typeid on the reference gives the type that was really thrown, not std::exception.
    QString text = TypeName(typeid(error)) + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    try {
        // Throws the nested error, if there is one, into the handlers below, and otherwise
        // returns. The recursion gives text such as "A: outer ---> B: inner".
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        text += QStringLiteral(" ---> ") + DescribeException(inner);
    } catch (...) {
        text += QStringLiteral(" ---> unknown error");
    }
    return text;
}

QString UiLanguageName()
{
    // Only the language is passed on, without the country: a German locale for Austria gives "de".
    return QLocale::languageToCode(QLocale().language());
}

} // namespace

std::unique_ptr<LexoraPrintServiceTraySession> LexoraPrintServiceTraySession::Start(
    std::shared_ptr<IApplicationLifetime> lifetime, const QStringList& arguments)
{
    return Start(std::move(lifetime), arguments, PrintServicePlatform::Linux(), PrintServiceTrayIcon::ImageSources::Default());
}

std::unique_ptr<LexoraPrintServiceTraySession> LexoraPrintServiceTraySession::Start(
    std::shared_ptr<IApplicationLifetime> lifetime, const QStringList& arguments, PrintServicePlatform platform,
    PrintServiceTrayIcon::ImageSources iconSources)
{
    // The options come first because they name the log file.
    PrintWatcherOptions options = PrintWatcherOptions::FromCommandLine(arguments);
    auto logger = std::make_shared<PrintServiceLogger>(options.LogFilePath);

    ActiveUserProcessLauncher relauncher(*platform.UserSessions, *logger);
    int relaunchExitCode = 0;
    // The account checks come before the lock, so a process that is about to hand over to its copy
    // never holds it.
    if (relauncher.TryRelaunchIfRunningAsSystem(arguments, options, relaunchExitCode)) {
        RequestShutdown(std::move(lifetime), relaunchExitCode);
        return nullptr;
    }
    // Running as another user than the expected one is logged but ends with 0, so it does not
    // count as a failure.
    if (!relauncher.IsCurrentUserAllowed(options)) {
        RequestShutdown(std::move(lifetime), 0);
        return nullptr;
    }
    logger->Write(QStringLiteral("Print service tray running as ") + relauncher.GetCurrentIdentityDescription());

    auto instanceLock = std::make_unique<SessionInstanceLock>(platform.InstanceLockFolder, InstanceLockName);
    try {
        // A lock held elsewhere ends this process with 0, while a lock that cannot be tried at all
        // ends it with 1.
        if (!instanceLock->TryEnter()) {
            logger->Write(QStringLiteral("Another print service instance is already running."));
            RequestShutdown(std::move(lifetime), 0);
            return nullptr;
        }
    } catch (const std::exception& error) {
        logger->Write(QStringLiteral("Print service could not take its single-instance lock: ")
                      + QString::fromLocal8Bit(error.what()));
        RequestShutdown(std::move(lifetime), 1);
        return nullptr;
    }

    std::unique_ptr<PrintServiceTrayIcon> trayIcon;
    // The check may be unset; the session then runs without an icon, as it does when the check
    // says no.
    if (platform.TrayAvailable && platform.TrayAvailable()) {
        // The logger reference stays valid when the shared_ptr moves into the session below, since
        // the logger itself stays where it is.
        trayIcon = std::make_unique<PrintServiceTrayIcon>(*logger, iconSources, UiLanguageName());
    } else {
        logger->Write(QStringLiteral("Print service runs without a tray icon because the desktop has no notification area."));
    }

    std::unique_ptr<LexoraPrintServiceTraySession> session(new LexoraPrintServiceTraySession(
        std::move(lifetime), std::move(options), std::move(logger), std::move(platform), std::move(instanceLock),
        std::move(trayIcon)));
    // The session is the context object of both connections, so Qt drops them when it is
    // destroyed.
    if (PrintServiceTrayIcon* icon = session->TrayIcon()) {
        LexoraPrintServiceTraySession* raw = session.get();
        connect(icon, &PrintServiceTrayIcon::OpenRequested, raw, &LexoraPrintServiceTraySession::OpenLexoraApplication);
        connect(icon, &PrintServiceTrayIcon::ExitRequested, raw, [raw] { raw->StopAndShutdown(0); });
    }
    // The thread starts last, when the session is complete and its signals are connected, because
    // it works on the session's members.
    session->StartWatcher();
    return session;
}

LexoraPrintServiceTraySession::LexoraPrintServiceTraySession(std::shared_ptr<IApplicationLifetime> lifetime,
                                                             PrintWatcherOptions options,
                                                             std::shared_ptr<PrintServiceLogger> logger,
                                                             PrintServicePlatform platform,
                                                             std::unique_ptr<SessionInstanceLock> instanceLock,
                                                             std::unique_ptr<PrintServiceTrayIcon> trayIcon)
    : m_lifetime(std::move(lifetime))
    , m_options(std::move(options))
    , m_logger(std::move(logger))
    , m_platform(std::move(platform))
    , m_instanceLock(std::move(instanceLock))
    , m_trayIcon(std::move(trayIcon))
{
}

LexoraPrintServiceTraySession::~LexoraPrintServiceTraySession()
{
    // The thread must be joined before its member is destroyed; destroying a joinable std::thread
    // ends the program.
    Dispose();
}

void LexoraPrintServiceTraySession::ShowTrayIcon()
{
    // Queued, so the icon appears only once the event loop runs. Qt discards the call if the
    // session is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the call runs, not when it is posted, as the session may have been
            // disposed of in between.
            if (QCoreApplication::instance() == nullptr || m_disposed || !m_trayIcon) {
                return;
            }
            try {
                m_trayIcon->Show();
                m_logger->Write(QStringLiteral("Print service tray icon registered."));
            } catch (const std::exception& error) {
                m_logger->Write(QStringLiteral("Failed to register print service tray icon: ")
                                + QString::fromLocal8Bit(error.what()));
            }
        },
        Qt::QueuedConnection);
}

QString LexoraPrintServiceTraySession::ResolveLexoraExecutablePath(const PrintWatcherOptions& options,
                                                                   const QString& runningExecutable)
{
    // The configured path wins, then the running executable, each only if it is an existing file.
    // The fallback is returned without that test, so a missing file shows up only when starting it
    // fails.
    if (!options.LexoraExecutablePath.trimmed().isEmpty() && QFileInfo(options.LexoraExecutablePath).isFile()) {
        return options.LexoraExecutablePath;
    }
    if (!runningExecutable.trimmed().isEmpty() && QFileInfo(runningExecutable).isFile()) {
        return runningExecutable;
    }
    return PrintWatcherOptions::FallbackLexoraExecutablePath();
}

void LexoraPrintServiceTraySession::OpenLexoraApplication()
{
    const QString executable =
        ResolveLexoraExecutablePath(m_options, m_platform.UserSessions->CurrentExecutablePath());
    const QString workingFolder = QFileInfo(executable).absolutePath();
    // The program is started without arguments: no document to open, and no "--service" that would
    // choose the service mode again.
    const IProcessStarter::Result started = m_platform.Processes->StartDetached(executable, {}, workingFolder);
    if (!started.Started) {
        m_logger->Write(QStringLiteral("Failed to open Lexora from print service tray: ") + started.Error);
        return;
    }
    m_logger->Write(QStringLiteral("Opened Lexora from print service tray."));
}

void LexoraPrintServiceTraySession::StopAndShutdown(int exitCode)
{
    // Queued even when called on the session's own thread. Dispose joins the watcher, which that
    // thread cannot do to itself, and deletes the tray icon, which may still be emitting
    // ExitRequested.
    QMetaObject::invokeMethod(
        this,
        [this, exitCode] {
            // Disposing first means the watcher has ended and the lock is free before the
            // application is told to quit.
            Dispose();
            m_lifetime->Shutdown(exitCode);
        },
        Qt::QueuedConnection);
}

void LexoraPrintServiceTraySession::RequestShutdown(std::shared_ptr<IApplicationLifetime> lifetime, int exitCode)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is nothing to post to, so the call is made directly.
    if (application == nullptr) {
        lifetime->Shutdown(exitCode);
        return;
    }
    // Start may run before the event loop does; a queued call waits for the loop. The lambda owns
    // the lifetime object, which keeps it alive until then.
    QMetaObject::invokeMethod(
        application, [lifetime = std::move(lifetime), exitCode] { lifetime->Shutdown(exitCode); }, Qt::QueuedConnection);
}

void LexoraPrintServiceTraySession::Dispose()
{
    // Dispose can run twice, from StopAndShutdown and again from the destructor; the second call
    // does nothing.
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // Must come before the join below, which would otherwise wait for a watcher that was never
    // told to stop.
    m_cancellation.Cancel();
    // An error while removing the icon is caught so that the join and the release of the lock
    // still happen.
    try {
        if (m_trayIcon) {
            m_trayIcon->Hide();
            m_trayIcon.reset();
        }
    } catch (const std::exception& error) {
        m_logger->Write(QStringLiteral("Failed to dispose print service tray icon: ") + QString::fromLocal8Bit(error.what()));
    }
    // Joined before the lock is released, so a new instance cannot start while this one is still
    // working on a print job.
    if (m_watcher.joinable()) {
        m_watcher.join();
    }
    if (m_instanceLock) {
        m_instanceLock->Release();
        m_instanceLock.reset();
    }
}

void LexoraPrintServiceTraySession::StartWatcher()
{
    // The thread reaches the session through `this`; that holds because Dispose joins it before
    // the members go away.
    m_watcher = std::thread([this, cancellation = m_cancellation.Token()] { RunWatcher(cancellation); });
}

void LexoraPrintServiceTraySession::RunWatcher(CancellationToken cancellation)
{
    const auto fail = [&](const QString& description) {
        // After cancellation a shutdown is already under way, so a late error is neither logged
        // nor allowed to ask for another one.
        if (cancellation.IsCancellationRequested()) {
            return;
        }
        m_logger->Write(QStringLiteral("Unhandled print service tray failure: ") + description);
        StopAndShutdown(1);
    };
    // Every exception must be caught here, as one that leaves a thread's function ends the whole
    // program.
    try {
        LexoraLauncher launcher(m_options, *m_logger, *m_platform.Processes);
        PrintJobWatcher watcher(m_options, launcher, *m_logger, m_platform);
        // In this mode pending work is handled in a single call, and the exit code is 0 unless it
        // throws.
        if (m_options.Once) {
            watcher.ProcessPendingPrintJob(cancellation);
            StopAndShutdown(0);
            return;
        }
        watcher.Run(cancellation);
        // A return without cancellation means the watcher ended by itself, so the session has to
        // be told to close. After cancellation whoever cancelled is already doing that.
        if (!cancellation.IsCancellationRequested()) {
            StopAndShutdown(0);
        }
    } catch (const std::exception& error) {
        fail(DescribeException(error));
    } catch (...) {
        fail(QStringLiteral("unknown error"));
    }
}

} // namespace qzo
