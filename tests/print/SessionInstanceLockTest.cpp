/*
 * Tests the lock that lets one print service run at a time, between real processes as well as
 * within one. The test executable starts itself again as the other process, filtered to a single
 * holder test that takes the lock, reports it on standard output and keeps it until its input
 * closes. The parent waits for that report before it tries the lock, and for the child's end
 * before it expects to get it.
 */
#include "platform/SessionInstanceLock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

using namespace qzo;

namespace {

// Set only for the child; in a normal run it is empty and the holder test skips itself.
const char* const kChildFolderVariable = "QZO_LOCK_CHILD_FOLDER";
const QString kLockName = QStringLiteral("Local\\QzoLexoraPrintService");

// This test executable started again to run only the holder below, with the lock in `folder`.
std::unique_ptr<QProcess> StartHolder(const QString& folder)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolderVariable), folder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(environment);
    // The filter has to name the holder test exactly, or the child runs no test and never reports
    // the lock.
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SessionInstanceLockHolder.HoldsTheLockUntilItsInputEnds")});
    return child;
}

bool WaitForLine(QProcess& child, const QByteArray& line)
{
    // Output can arrive in pieces and mixed with the test framework's own lines, so it is gathered
    // before the search. The 30 s apply to each read, not to the whole wait.
    QByteArray seen;
    while (child.waitForReadyRead(30000)) {
        seen += child.readAllStandardOutput();
        if (seen.contains(line)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Runs only inside the child process that the tests below start.
TEST(SessionInstanceLockHolder, HoldsTheLockUntilItsInputEnds)
{
    const QString folder = qEnvironmentVariable(kChildFolderVariable);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "started by the lock contention tests only";
    }
    SessionInstanceLock lock(folder, kLockName);
    ASSERT_TRUE(lock.TryEnter());
    // std::endl flushes; in a pipe the line could otherwise stay in the buffer while the child
    // blocks on its input.
    std::cout << "LOCK-HELD" << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
}

TEST(SessionInstanceLockTest, OnlyOneProcessHoldsTheLockAndItPassesOnWhenReleased)
{
    QTemporaryDir folder;
    const std::unique_ptr<QProcess> holder = StartHolder(folder.path());
    ASSERT_TRUE(WaitForLine(*holder, "LOCK-HELD")) << holder->readAllStandardError().toStdString();

    SessionInstanceLock second(folder.path(), kLockName);
    EXPECT_EQ(second.FilePath(), folder.filePath("QzoLexoraPrintService.lock"));
    EXPECT_FALSE(second.TryEnter());

    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(30000));
    EXPECT_EQ(holder->exitCode(), 0);
    // The object that was refused above can try again; a failed attempt does not spoil it.
    EXPECT_TRUE(second.TryEnter());

    // Now the other way round: a holder started meanwhile finds it taken and fails its test.
    const std::unique_ptr<QProcess> late = StartHolder(folder.path());
    ASSERT_TRUE(late->waitForFinished(30000));
    EXPECT_NE(late->exitCode(), 0);
}

TEST(SessionInstanceLockTest, ALockLeftByAKilledProcessIsTakenOver)
{
    QTemporaryDir folder;
    const std::unique_ptr<QProcess> holder = StartHolder(folder.path());
    ASSERT_TRUE(WaitForLine(*holder, "LOCK-HELD"));
    // The child gets no chance to release anything; the system drops the lock when it closes the
    // dead process's files.
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(30000));

    SessionInstanceLock next(folder.path(), kLockName);
    EXPECT_TRUE(next.TryEnter());
}

TEST(SessionInstanceLockTest, ReleaseLetsAnotherHolderInWithinOneProcess)
{
    QTemporaryDir folder;
    SessionInstanceLock first(folder.path(), kLockName);
    SessionInstanceLock second(folder.path(), kLockName);
    ASSERT_TRUE(first.TryEnter());
    EXPECT_FALSE(second.TryEnter());  // flock is per open file, so this holds inside one process too
    first.Release();
    EXPECT_TRUE(second.TryEnter());
}
