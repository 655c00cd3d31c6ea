/*
 * Assembles the variables in a fixed order: account fields and path first, then the runtime folder
 * and bus, the display, and the session's own fields. Values that are empty or cannot be found are
 * mostly left out instead of being passed on as empty entries. The session's display is preferred,
 * and the leader process is consulted only without one.
 */
#include "platform/UserEnvironmentBuilder.h"

#include <QFile>
#include <QFileInfo>

namespace qzo {

namespace {

QString Entry(const char* name, const QString& value)
{
    return QLatin1String(name) + QLatin1Char('=') + value;
}

} // namespace

UserEnvironmentBuilder::UserEnvironmentBuilder(QString runtimeRoot, QString processRoot)
    : m_runtimeRoot(std::move(runtimeRoot))
    , m_processRoot(std::move(processRoot))
{
}

QStringList UserEnvironmentBuilder::Build(const UnixUserAccount& account, const LogindSession& session) const
{
    QStringList environment{
        Entry("HOME", account.Home),    Entry("USER", account.Name),   Entry("LOGNAME", account.Name),
        Entry("SHELL", account.Shell), Entry("PATH", StandardPath),
    };
    // For user id 1000 and the default root this gives /run/user/1000.
    const QString runtimeFolder = m_runtimeRoot + QLatin1Char('/') + QString::number(account.UserId);
    environment.push_back(Entry("XDG_RUNTIME_DIR", runtimeFolder));
    const QString sessionBus = runtimeFolder + QStringLiteral("/bus");
    // The bus address is given only when its socket exists, so programs are not pointed at a bus
    // that is not there.
    if (QFileInfo::exists(sessionBus)) {
        environment.push_back(Entry("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + sessionBus));
    }
    if (!session.Display.isEmpty()) {
        environment.push_back(Entry("DISPLAY", session.Display));
    } else {
        // A session without a DISPLAY value of its own may still have one, or a Wayland display,
        // in its leader's environment.
        environment += LeaderDisplayVariables(session.Leader);
    }
    environment.push_back(Entry("XDG_SESSION_ID", session.Id));
    if (!session.Seat.isEmpty()) {
        environment.push_back(Entry("XDG_SEAT", session.Seat));
    }
    if (!session.Type.isEmpty()) {
        environment.push_back(Entry("XDG_SESSION_TYPE", session.Type));
    }
    return environment;
}

QStringList UserEnvironmentBuilder::LeaderDisplayVariables(unsigned int leader) const
{
    if (leader == 0) {
        return {};
    }
    QFile file(m_processRoot + QLatin1Char('/') + QString::number(leader) + QStringLiteral("/environ"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList found;
    // The entries in environ are separated by NUL bytes and already have the "NAME=value" form, so
    // matches are taken whole. The empty piece after the last NUL matches neither prefix.
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.startsWith("DISPLAY=") || entry.startsWith("WAYLAND_DISPLAY=")) {
            found.push_back(QString::fromLocal8Bit(entry));
        }
    }
    return found;
}

} // namespace qzo
