// The watcher against real files in a temporary folder: the kernel's file watch and exclusive-open
// test, a clock that runs a hundred times faster, and a launcher that only records.
#include "print/PrintJobWatcher.h"

#include "AcceleratedClock.h"
#include "FakeProcessStarter.h"
#include "LogFile.h"
#include "platform/CancellationSource.h"
#include "print/LexoraLauncher.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintServicePlatform.h"
#include "print/PrintWatcherOptions.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace qzo;
using namespace std::chrono_literals;
using ::testing::Contains;

namespace {

// Both parts end in the end marker, so the first 48 bytes already pass as a finished PDF, and the
// full 109 bytes do so again.
const QByteArray kFirstRevision = "%PDF-1.7\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";
const QByteArray kUpdate = "2 0 obj\n<< /Type /Page >>\nendobj\ntrailer\n<< /Prev 9 >>\n%%EOF\n";

class PrintJobWatcherIntegrationTest : public ::testing::Test
{
protected:
    PrintJobWatcherIntegrationTest()
    {
        // Not created here: a copy can land in it only if the run makes the folder.
        m_options.DataDirectory = m_folder.filePath("copies");
        m_options.PortFilePath = m_folder.filePath("QzoLexoraPrint.pdf");
        m_options.LogFilePath = m_folder.filePath("QzoLexoraPrintService.log");
        m_options.LexoraExecutablePath = m_folder.filePath("qzolexora");
        // An empty file is enough, since the fake starter records the call and runs nothing.
        QFile executable(m_options.LexoraExecutablePath);
        EXPECT_TRUE(executable.open(QIODevice::WriteOnly));
        m_platform = PrintServicePlatform::Linux();
        m_platform.Clock = std::make_shared<AcceleratedClock>();
    }

    // A failed ASSERT leaves a test early, and a std::thread destroyed while still joinable ends
    // the whole process, so the thread is joined here at the latest.
    ~PrintJobWatcherIntegrationTest() override { Stop(); }

    void StartRun()
    {
        m_thread = std::thread([this] { m_watcher.Run(m_cancellation.Token()); });
    }

    void Stop()
    {
        // The cancel has to come before the join, which would otherwise wait for a watch that has
        // no reason to end. A second call, from the destructor, finds nothing left to join.
        m_cancellation.Cancel();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Waits (really) until the launcher was called or the time is up.
    bool WaitForLaunch(std::chrono::milliseconds limit)
    {
        // The limit is real time, not the fast clock's. The look after the loop still counts a
        // call made during the final sleep.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_starter.Calls().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return !m_starter.Calls().empty();
    }

    QStringList Copies() const
    {
        // Gives bare file names, so callers add the folder again.
        return QDir(m_options.DataDirectory).entryList({"QzoLexoraPrint-*.pdf"}, QDir::Files);
    }

    QTemporaryDir m_folder;
    PrintWatcherOptions m_options;
    PrintServicePlatform m_platform;
    // The path is spelled out because m_options is filled only in the constructor body, after this
    // member. It has to match LogFilePath, which the tests read back.
    PrintServiceLogger m_logger{m_folder.filePath("QzoLexoraPrintService.log")};
    FakeProcessStarter m_starter;
    LexoraLauncher m_launcher{m_options, m_logger, m_starter};
    // Built before the constructor body or a test sets the paths, so the tests rely on the watcher
    // seeing changes made to the options after this point.
    PrintJobWatcher m_watcher{m_options, m_launcher, m_logger, m_platform};
    CancellationSource m_cancellation;
    std::thread m_thread;
};

} // namespace

TEST_F(PrintJobWatcherIntegrationTest, AJobWrittenInPiecesIsCopiedOnceDeletedAndOpened)
{
    StartRun();
    std::this_thread::sleep_for(100ms);
    {
        // The writer keeps the file open between its pieces; the first piece already ends like a
        // PDF, so only the open-elsewhere test keeps the watcher from taking half a job.
        QFile writer(m_options.PortFilePath);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write(kFirstRevision);
        writer.flush();
        std::this_thread::sleep_for(300ms);  // half a minute for the watcher
        EXPECT_TRUE(m_starter.Calls().empty());
        writer.write(kUpdate);
        writer.flush();
        // About 20 s on the fast clock, again more than the nine one-second tries that a fresh,
        // closed file needs.
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(m_starter.Calls().empty());
    }
    ASSERT_TRUE(WaitForLaunch(10s));
    std::this_thread::sleep_for(300ms);  // time for a second, wrong copy to show up
    // The thread is joined first, so that the log ends with the stop message and nothing changes
    // the files while they are checked.
    Stop();

    ASSERT_EQ(Copies().size(), 1) << Copies().join(", ").toStdString();
    const QString copy = QDir(m_options.DataDirectory).filePath(Copies().front());
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), kFirstRevision + kUpdate);
    EXPECT_FALSE(QFile::exists(m_options.PortFilePath));

    ASSERT_EQ(m_starter.Calls().size(), 1u);
    const FakeProcessStarter::Call call = m_starter.Calls().front();
    EXPECT_EQ(call.Program, m_options.LexoraExecutablePath);
    EXPECT_EQ(call.Arguments, QStringList({"--source", copy}));
    EXPECT_EQ(call.WorkingDirectory, m_folder.path());

    const QStringList log = LogMessages(m_options.LogFilePath);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.front(), "Print service started. Directory=" + m_options.DataDirectory + " Port="
                               + m_options.PortFilePath + " Exe=" + m_options.LexoraExecutablePath);
    EXPECT_THAT(log, Contains("Detected printed PDF: " + m_options.PortFilePath + " Copied=" + copy + " Bytes="
                              + QString::number(kFirstRevision.size() + kUpdate.size())));
    EXPECT_THAT(log, Contains("Opened Lexora for: " + copy));
    EXPECT_EQ(log.back(), QStringLiteral("Print service stopped."));
}

TEST_F(PrintJobWatcherIntegrationTest, APortPathWithoutAFileNameEndsTheWatchAfterTheFirstPass)
{
    m_options.PortFilePath = m_folder.path() + "/";
    // At a hundredfold speed the 120 tries take a little over a second of real time.
    m_watcher.Run(m_cancellation.Token());  // returns by itself after 120 quick tries
    EXPECT_EQ(LogMessages(m_options.LogFilePath).back(),
              QStringLiteral("Print service stopped because the print port file name could not be resolved."));
}

TEST_F(PrintJobWatcherIntegrationTest, AMissingPortFolderFailsTheWatch)
{
    m_options.PortFilePath = m_folder.filePath("absent/QzoLexoraPrint.pdf");
    // Run is called on the test's own thread, since an exception leaving a std::thread would end
    // the process instead of reaching this check.
    EXPECT_THROW(m_watcher.Run(m_cancellation.Token()), std::system_error);
}
