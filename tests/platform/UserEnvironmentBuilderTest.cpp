/*
 * Checks the list of variables that the builder makes from an account, a session and two folder
 * trees. The fixture keeps both trees under one temporary folder, "run" for the users' runtime
 * folders and "proc" for the processes, so a test decides what exists there. Each test changes the
 * session or writes files, calls Build and compares the whole list, in which order counts.
 */
#include "platform/UserEnvironmentBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qzo;
using ::testing::ElementsAre;

namespace {

// A runtime folder root and a process folder root of a scripted machine.
class UserEnvironmentBuilderTest : public ::testing::Test
{
protected:
    // Gives each test the same user 1000 and a Wayland session without a Display. Leader 321 is
    // why the tests write to proc/321/environ.
    UserEnvironmentBuilderTest()
    {
        m_account.UserId = 1000;
        m_account.GroupId = 1000;
        m_account.Name = QStringLiteral("alice");
        m_account.Home = QStringLiteral("/home/alice");
        m_account.Shell = QStringLiteral("/bin/bash");
        m_session.Id = QStringLiteral("4");
        m_session.Seat = QStringLiteral("seat0");
        m_session.UserId = 1000;
        m_session.Type = QStringLiteral("wayland");
        m_session.Leader = 321;
    }

    QString Runtime() const { return m_root.filePath(QStringLiteral("run")); }
    void WriteFile(const QString& path, const QByteArray& content)
    {
        // QFile creates no folders, so the missing ones are made first.
        QDir().mkpath(QFileInfo(m_root.filePath(path)).absolutePath());
        QFile file(m_root.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The data reaches the disk at the latest when file closes at the end of this method,
        // before a test calls Build.
        file.write(content);
    }
    QStringList Build() const
    {
        // Makes a new builder for each call, from the members as they are at that moment.
        return UserEnvironmentBuilder(Runtime(), m_root.filePath(QStringLiteral("proc"))).Build(m_account, m_session);
    }

    QTemporaryDir m_root;
    UnixUserAccount m_account;
    LogindSession m_session;
};

} // namespace

TEST_F(UserEnvironmentBuilderTest, TheSessionDisplayAndTheUserBusAreTaken)
{
    // An empty ordinary file is enough for the bus address to appear in the list.
    WriteFile(QStringLiteral("run/1000/bus"), {});
    // The length is given because the entries are separated by NUL bytes, at which a plain C
    // string would end: 11 bytes for the first entry and 26 for the second, each with its NUL,
    // make 37.
    WriteFile(QStringLiteral("proc/321/environ"), QByteArray("DISPLAY=:9\0WAYLAND_DISPLAY=wayland-9\0", 37));
    m_session.Type = QStringLiteral("x11");
    m_session.Display = QStringLiteral(":0");
    // The session's own :0 wins over the leader's :9, and the leader's WAYLAND_DISPLAY is then
    // left out as well.
    EXPECT_THAT(Build(), ElementsAre("HOME=/home/alice", "USER=alice", "LOGNAME=alice", "SHELL=/bin/bash",
                                     "PATH=/usr/local/bin:/usr/bin:/bin", "XDG_RUNTIME_DIR=" + Runtime() + "/1000",
                                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + Runtime() + "/1000/bus", "DISPLAY=:0",
                                     "XDG_SESSION_ID=4", "XDG_SEAT=seat0", "XDG_SESSION_TYPE=x11"));
}

TEST_F(UserEnvironmentBuilderTest, WithoutASessionDisplayTheLeadersDisplaysAreTakenAndNothingElseOfIt)
{
    WriteFile(QStringLiteral("proc/321/environ"),
              QByteArray("PATH=/leader/bin\0WAYLAND_DISPLAY=wayland-0\0SECRET=1\0DISPLAY=:1\0", 63));
    EXPECT_THAT(Build(), ElementsAre("HOME=/home/alice", "USER=alice", "LOGNAME=alice", "SHELL=/bin/bash",
                                     "PATH=/usr/local/bin:/usr/bin:/bin", "XDG_RUNTIME_DIR=" + Runtime() + "/1000",
                                     "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1", "XDG_SESSION_ID=4", "XDG_SEAT=seat0",
                                     "XDG_SESSION_TYPE=wayland"));
}

// No environ file is written, so the leader offers no display. XDG_RUNTIME_DIR is still expected
// although run/1000 does not exist here, so it does not depend on the folder.
TEST_F(UserEnvironmentBuilderTest, AnUnreadableLeaderAndASeatlessSessionLeaveTheirVariablesOut)
{
    m_session.Seat.clear();
    m_session.Type.clear();
    EXPECT_THAT(Build(), ElementsAre("HOME=/home/alice", "USER=alice", "LOGNAME=alice", "SHELL=/bin/bash",
                                     "PATH=/usr/local/bin:/usr/bin:/bin", "XDG_RUNTIME_DIR=" + Runtime() + "/1000",
                                     "XDG_SESSION_ID=4"));
}
