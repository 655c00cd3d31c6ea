/*
 * Runs the tray session of the print service from start to end with scripted users, a recording
 * program starter and a fast clock. A test calls Start, which returns null when the service must
 * not run, and then keeps the event loop going until the lifetime has been asked to end. The
 * recorded exit code, the log and the files left in a temporary folder show what happened. Two
 * further tests cover the menu texts and the choice of the icon image.
 */
#include "print/LexoraPrintServiceTraySession.h"

#include "AcceleratedClock.h"
#include "FakeProcessStarter.h"
#include "FakeUserSessionServices.h"
#include "LogFile.h"
#include "RecordingLifetime.h"
#include "platform/SessionInstanceLock.h"
#include "print/PrintServiceLogger.h"

#include "support/QtPrinters.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qzo;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

const QByteArray kPdf = "%PDF-1.7\ntrailer\n<<>>\n%%EOF\n";

class LexoraPrintServiceTraySessionTest : public ::testing::Test
{
protected:
    LexoraPrintServiceTraySessionTest()
    {
        // Begins with the real Linux platform and replaces what would touch the machine: users,
        // program starts, time, the lock folder and the tray.
        m_platform = PrintServicePlatform::Linux();
        m_platform.UserSessions = m_users;
        m_platform.Processes = m_starter;
        m_platform.Clock = std::make_shared<AcceleratedClock>();
        // A lock folder of its own keeps a service that really runs in this session from blocking
        // the tests.
        m_platform.InstanceLockFolder = m_folder.filePath("runtime");
        // Reads the member when it is called, so a test can still switch the tray on after this
        // constructor, as long as it does so before Start.
        m_platform.TrayAvailable = [this] { return m_trayAvailable; };
        // Opening for writing creates an empty file, so the path given as --lexora-exe exists.
        QFile executable(Executable());
        EXPECT_TRUE(executable.open(QIODevice::WriteOnly));
    }

    QString Executable() const { return m_folder.filePath("qzolexora"); }
    QString DataDir() const { return m_folder.filePath("data"); }
    QString PortFile() const { return m_folder.filePath("data/QzoLexoraPrint.pdf"); }
    QStringList Log() const { return LogMessages(m_folder.filePath("data/QzoLexoraPrintService.log")); }

    std::unique_ptr<LexoraPrintServiceTraySession> Start(QStringList extra = {})
    {
        QStringList arguments{"--service", "--data-dir", DataDir(), "--lexora-exe", Executable()};
        arguments += extra;
        // None of these files is ever created, so the icon goes through all its fallbacks without
        // an image.
        const PrintServiceTrayIcon::ImageSources missing{m_folder.filePath("none.ico"), m_folder.filePath("Qzo.ico"),
                                                         m_folder.filePath("none.png")};
        return LexoraPrintServiceTraySession::Start(m_lifetime, arguments, m_platform, missing);
    }

    // Lets posted steps run until the lifetime was asked to end, or the time is up.
    void WaitForShutdown(std::chrono::milliseconds limit = 10s)
    {
        // Uses the steady clock and not the platform's fast one, so the limit is in real time.
        // Running out of time is no failure here: exitCodes stays empty and the caller's check on
        // it fails.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_lifetime->exitCodes.empty() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Declared first and so destroyed last, after the members that may still refer to files in it.
    QTemporaryDir m_folder;
    std::shared_ptr<RecordingLifetime> m_lifetime = std::make_shared<RecordingLifetime>();
    std::shared_ptr<FakeUserSessionServices> m_users = std::make_shared<FakeUserSessionServices>();
    std::shared_ptr<FakeProcessStarter> m_starter = std::make_shared<FakeProcessStarter>();
    PrintServicePlatform m_platform;
    bool m_trayAvailable = false;
};

} // namespace

TEST_F(LexoraPrintServiceTraySessionTest, ASecondInstanceInTheSessionEndsWithExitCodeZero)
{
    // A lock held under the same folder and name stands for the other instance; no second process
    // is needed.
    SessionInstanceLock first(m_platform.InstanceLockFolder, LexoraPrintServiceTraySession::InstanceLockName);
    ASSERT_TRUE(first.TryEnter());

    EXPECT_EQ(Start(), nullptr);
    EXPECT_TRUE(m_lifetime->exitCodes.empty());  // posted, not called during start-up
    WaitForShutdown();
    EXPECT_THAT(m_lifetime->exitCodes, ElementsAre(0));
    // The identity line comes first, so the user has been checked before the lock is tried.
    EXPECT_THAT(Log(), ElementsAre("Print service tray running as alice SID=S-1-22-1-1000",
                                   "Another print service instance is already running."));
}

TEST_F(LexoraPrintServiceTraySessionTest, TheSystemAccountThatCannotRelaunchEndsWithExitCodeOne)
{
    // The fake has no console session unless told otherwise, so there is nobody to relaunch as.
    m_users->identity = {"root", "S-1-5-18"};
    EXPECT_EQ(Start(), nullptr);
    WaitForShutdown();
    EXPECT_THAT(m_lifetime->exitCodes, ElementsAre(1));
    EXPECT_THAT(Log(), ElementsAre("Print service refused to run as LocalSystem because no matching active user token "
                                   "was available."));
}

TEST_F(LexoraPrintServiceTraySessionTest, AnotherThanTheExpectedUserEndsWithExitCodeZero)
{
    // The fake's user ends in 1000, not 4242. A wrong user is a normal end with code 0, and it
    // comes before the lock is taken, as the missing lock file shows.
    EXPECT_EQ(Start({"--expected-user-sid", "S-1-22-1-4242"}), nullptr);
    WaitForShutdown();
    EXPECT_THAT(m_lifetime->exitCodes, ElementsAre(0));
    EXPECT_FALSE(QFile::exists(m_folder.filePath("runtime/QzoLexoraPrintService.lock")));
}

TEST_F(LexoraPrintServiceTraySessionTest, OnceHandlesTheWaitingJobAndEndsWithExitCodeZero)
{
    // The job has to be in place before the start, because a single pass is all that --once gives.
    // Opening a file does not create its folder, hence mkpath.
    QDir().mkpath(DataDir());
    QFile port(PortFile());
    ASSERT_TRUE(port.open(QIODevice::WriteOnly));
    port.write(kPdf);
    // Writes out the buffered bytes, so the watcher finds the complete document.
    port.close();

    auto session = Start({"--once"});
    ASSERT_NE(session, nullptr);
    WaitForShutdown();
    EXPECT_THAT(m_lifetime->exitCodes, ElementsAre(0));
    // The session has disposed itself by the time the lifetime is asked to end; the test never
    // does it.
    EXPECT_TRUE(session->IsDisposed());
    // A handled job leaves no port file behind and leads to exactly one program start.
    EXPECT_FALSE(QFile::exists(PortFile()));
    ASSERT_EQ(m_starter->Calls().size(), 1u);
    EXPECT_EQ(m_starter->Calls().front().Arguments.first(), QStringLiteral("--source"));
    EXPECT_FALSE(AnyStartsWith(Log(), "Unhandled"));
}

TEST_F(LexoraPrintServiceTraySessionTest, ExitFromTheMenuStopsTheWaitingWatcherWithExitCodeZero)
{
    m_trayAvailable = true;
    auto session = Start();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->TrayIcon(), nullptr);
    // Compares the whole list, so order and number count: Open, then Exit, and nothing else.
    EXPECT_EQ(session->TrayIcon()->Menu()->actions(),
              QList<QAction*>({session->TrayIcon()->OpenAction(), session->TrayIcon()->ExitAction()}));
    session->ShowTrayIcon();
    QTest::qWait(300);  // the watcher is in its first wait by now

    session->TrayIcon()->ExitAction()->trigger();
    WaitForShutdown();
    EXPECT_THAT(m_lifetime->exitCodes, ElementsAre(0));
    EXPECT_TRUE(session->IsDisposed());
    // Disposal also removes the icon, so TrayIcon must be asked again after it and an earlier
    // pointer must not be kept.
    EXPECT_EQ(session->TrayIcon(), nullptr);

    const QStringList log = Log();
    EXPECT_THAT(log, Contains("Print service tray icon registered."));
    EXPECT_FALSE(AnyStartsWith(log, "Unhandled"));
    EXPECT_EQ(log.back(), QStringLiteral("Print service stopped."));  // the watcher was waited for

    // The session object still exists here, so it is its disposal that gave the lock back and not
    // its destructor.
    SessionInstanceLock next(m_platform.InstanceLockFolder, LexoraPrintServiceTraySession::InstanceLockName);
    EXPECT_TRUE(next.TryEnter());
}

TEST_F(LexoraPrintServiceTraySessionTest, AFailingWatcherEndsWithExitCodeOne)
{
    // The folder of this port file does not exist and can't be watched. The start itself still
    // succeeds; the failure comes from the watcher and reaches the lifetime as exit code 1.
    auto session = Start({"--port-file", m_folder.filePath("absent/QzoLexoraPrint.pdf")});
    ASSERT_NE(session, nullptr);
    WaitForShutdown();
    EXPECT_THAT(m_lifetime->exitCodes, ElementsAre(1));
    EXPECT_TRUE(AnyStartsWith(Log(), "Unhandled print service tray failure: std::system_error: Cannot watch")) << Log().join("\n").toStdString();
}

TEST_F(LexoraPrintServiceTraySessionTest, OpenStartsTheBrowserWithoutArguments)
{
    m_trayAvailable = true;
    auto session = Start();
    ASSERT_NE(session, nullptr);
    // The action is handled within trigger, so the call can be checked at once without running the
    // event loop.
    session->TrayIcon()->OpenAction()->trigger();
    ASSERT_EQ(m_starter->Calls().size(), 1u);
    EXPECT_EQ(m_starter->Calls().front().Program, Executable());
    EXPECT_TRUE(m_starter->Calls().front().Arguments.isEmpty());
    // The working folder is the one that holds the executable.
    EXPECT_EQ(m_starter->Calls().front().WorkingDirectory, m_folder.path());
    EXPECT_THAT(Log(), Contains("Opened Lexora from print service tray."));
}

TEST_F(LexoraPrintServiceTraySessionTest, WithoutANotificationAreaTheServiceRunsWithoutAnIcon)
{
    // The tray is off by default in this fixture. Its absence is logged but does not stop the
    // session from starting.
    auto session = Start();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->TrayIcon(), nullptr);
    EXPECT_TRUE(AnyStartsWith(Log(), "Print service runs without a tray icon")) << Log().join("\n").toStdString();
}

TEST(PrintServiceTrayIconTest, MenuTextsFollowTheUiLanguage)
{
    EXPECT_EQ(PrintServiceTrayIcon::ResolveOpenText("de"), QStringLiteral("Öffnen"));
    EXPECT_EQ(PrintServiceTrayIcon::ResolveExitText("de"), QStringLiteral("Beenden"));
    EXPECT_EQ(PrintServiceTrayIcon::ResolveOpenText("nl"), QStringLiteral("Openen"));
    EXPECT_EQ(PrintServiceTrayIcon::ResolveExitText("nl"), QStringLiteral("Sluiten"));
    // A language without texts of its own, here French, gets the English ones.
    EXPECT_EQ(PrintServiceTrayIcon::ResolveOpenText("fr"), QStringLiteral("Open"));
    EXPECT_EQ(PrintServiceTrayIcon::ResolveExitText("fr"), QStringLiteral("Exit"));
}

TEST(PrintServiceTrayIconTest, IconImageFallsBackThroughItsSourcesAndLogsEachMiss)
{
    QTemporaryDir folder;
    PrintServiceLogger logger(folder.filePath("log.txt"));
    // The three sources are tried in order, and each miss adds one line to the log, so three lines
    // mean that all were tried.
    const QIcon none = PrintServiceTrayIcon::TryCreateWindowIcon(
        logger, {folder.filePath("none.ico"), folder.filePath("Qzo.ico"), folder.filePath("none.png")});
    EXPECT_TRUE(none.isNull());
    const QStringList lines = LogMessages(folder.filePath("log.txt"));
    // Ends the test when the count is wrong, because the lines below are read by index.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Failed to load embedded print service tray icon: "));
    EXPECT_EQ(lines[1], "Print service tray icon file not found: " + folder.filePath("Qzo.ico"));
    EXPECT_TRUE(lines[2].startsWith("Failed to load fallback print service tray icon: "));

    // Only the last source is real now. The log goes on in the same file, so the last line is the
    // one to check.
    const QIcon logo = PrintServiceTrayIcon::TryCreateWindowIcon(
        logger, {folder.filePath("none.ico"), folder.filePath("Qzo.ico"), PrintServiceTrayIcon::ImageSources::Default().EmbeddedLogo});
    EXPECT_FALSE(logo.isNull());
    EXPECT_EQ(LogMessages(folder.filePath("log.txt")).back(), "Using embedded logo as print service tray icon fallback.");
}
