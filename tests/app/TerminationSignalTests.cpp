/*
 * Raises real signals in the test process and checks that TerminationSignalWatcher hands them to a
 * callback on the event loop, not inside the signal handler. The second test connects that
 * callback to App::EndSession and follows the shutdown to its traces on disk, the settings file
 * and the pipe's socket. Signal handlers and the data directory are process-wide, so the tests put
 * back what they change.
 */
#include "app/App.h"
#include "app/LexoraWindowFactory.h"
#include "app/TerminationSignalWatcher.h"
#include "browser/LexoraWindow.h"
#include "core/AppConfigFile.h"
#include "core/SharedDataPaths.h"
#include "core/pipe/NamedPipeServer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

using namespace qzo;

TEST(TerminationSignalWatcherTest, EachWatchedSignalArrivesOnTheEventLoop)
{
    QList<int> received;
    {
        TerminationSignalWatcher watcher([&](int signal) { received.append(signal); });
        // A second watcher is refused while the first one lives.
        EXPECT_THROW(TerminationSignalWatcher([](int) {}), std::runtime_error);
        // Without a watcher in place, these signals would by default end the test process.
        for (const int signal : TerminationSignalWatcher::WatchedSignals)
            ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(received.isEmpty());  // nothing runs inside the handler
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    }
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGHUP, SIGINT}));
    // The handlers that were there before come back: ignoring SIGHUP now sticks.
    const auto previous = std::signal(SIGHUP, SIG_IGN);
    EXPECT_EQ(previous, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

// SIGTERM ends the browser like closing its window: settings and placement are written, and the
// pipe's socket is gone once the program has wound down.
TEST(TerminationSignalWatcherTest, SigtermClosesTheWindowAndWritesTheSettings)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString previousData = SharedDataPaths::DataDirectory();
    SharedDataPaths::SetDataDirectory(data.path());
    QString socketPath;
    int shutdowns = 0;
    {
        LexoraWindowFactory factory;
        App app(factory, [&] { ++shutdowns; });
        AppEnvironment environment;
        environment.Arguments = {QStringLiteral("--zoom"), QStringLiteral("2.5")};
        environment.DefaultFontFamily = QStringLiteral("Inter");
        app.OnFrameworkInitializationCompleted(environment);
        auto* window = qobject_cast<LexoraWindow*>(app.MainWindow());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->PipeServer() != nullptr; }, 60000));
        // Copied out now, because the window is gone by the time the socket is checked at the end.
        socketPath = window->PipeServer()->SocketPath();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socketPath); }, 5000));
        window->setGeometry(60, 70, 500, 400);
        QTest::qWait(50);

        // Declared after app and therefore destroyed before it, so the callback's reference to app
        // stays valid for as long as the watcher lives.
        TerminationSignalWatcher watcher([&](int) { app.EndSession(); });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shutdowns == 1; }, 5000));
        EXPECT_FALSE(window->isVisible());
    }
    // Read after the block, once app and factory have been destroyed. The zoom came from the
    // command line, the placement from setGeometry.
    const AppConfig saved = AppConfigFile::Read(SharedDataPaths::SettingsFilePath());
    EXPECT_EQ(saved.ZoomFactor, 2.5);
    EXPECT_EQ(saved.PrefWindowLeft, 60.0);
    EXPECT_EQ(saved.PrefWindowWidth, 500.0);
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    SharedDataPaths::SetDataDirectory(previousData);
}
