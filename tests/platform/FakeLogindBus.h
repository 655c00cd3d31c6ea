/*
 * Runs a dbus-daemon as a child process and answers logind calls on it from maps that a test
 * fills, so code that talks to logind can be tested apart from the machine's own sessions. AddSeat
 * and AddSession write the maps on the test's thread; a call from the bus reaches the virtual
 * object on m_thread, which sends back what Answer finds in them, and m_mutex guards both sides. A
 * test checks Error first, then calls ServeLogind to make the name known, and queries through the
 * connection from Client.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QVariantMap>

#include <map>
#include <memory>

// The (so) and (uo) pairs logind hands out for seats' sessions and sessions' users.
struct FakeLogindSessionRef
{
    QString Id;
    QDBusObjectPath Path;
};
// Lets QVariant::fromValue hold the struct; the constructor's qDBusRegisterMetaType then ties it
// to the stream operators below. Without both, a reply with such a value could not be marshalled.
Q_DECLARE_METATYPE(FakeLogindSessionRef)

struct FakeLogindUserRef
{
    uint UserId = 0;
    QDBusObjectPath Path;
};
Q_DECLARE_METATYPE(FakeLogindUserRef)

inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeLogindSessionRef& ref)
{
    // The order of the fields between beginStructure and endStructure is the wire signature: a
    // string, then an object path, gives (so). The reading operator must take them in the same
    // order.
    argument.beginStructure();
    argument << ref.Id << ref.Path;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeLogindSessionRef& ref)
{
    argument.beginStructure();
    argument >> ref.Id >> ref.Path;
    argument.endStructure();
    return argument;
}
inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeLogindUserRef& ref)
{
    argument.beginStructure();
    // UserId is a uint so that it goes out as D-Bus type u, which makes the pair (uo).
    argument << ref.UserId << ref.Path;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeLogindUserRef& ref)
{
    argument.beginStructure();
    argument >> ref.UserId >> ref.Path;
    argument.endStructure();
    return argument;
}

// A private message bus (a dbus-daemon of its own) on which a scripted systemd-logind answers the
// questions about seats and sessions. Its objects run on a thread of their own, so blocking calls
// from the test's thread get their answers.
class FakeLogindBus
{
public:
    // The defaults describe an active, local x11 user session on seat0, so a test names just what
    // differs. Tests fill it with designated initializers, which must follow the order of
    // declaration here; moving a field breaks them.
    struct Session
    {
        QString Id;
        uint UserId = 0;
        QString Name;
        QString Seat = QStringLiteral("seat0");
        QString Type = QStringLiteral("x11");
        QString Class = QStringLiteral("user");
        QString Display;
        uint Leader = 0;
        bool Remote = false;
        bool Active = true;
    };

    // Starts the daemon, reads its address, connects the service side and registers the objects. A
    // failure sets m_error instead of throwing, and the first two return early with no thread or
    // object made, a state the destructor can handle too.
    FakeLogindBus()
    {
        qDBusRegisterMetaType<FakeLogindSessionRef>();
        qDBusRegisterMetaType<FakeLogindUserRef>();
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        // With --nofork the daemon stays the process that QProcess started, so the destructor can
        // end it. --print-address=1 writes the address to standard output, where it is read below.
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start(QIODevice::ReadOnly);
        if (!m_daemon.waitForStarted(10000)) {
            m_error = QStringLiteral("dbus-daemon could not be started (Debian package dbus): ") + m_daemon.errorString();
            return;
        }
        // Waits until a whole line has come, as the address may arrive in pieces. The loop ends
        // when a wait brings no data within 10 seconds or the daemon exits; the address is then
        // empty or cut short.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty()) {
            m_error = QStringLiteral("dbus-daemon told no address");
            return;
        }
        // Qt keeps connection names for the whole process, so each instance needs its own pair:
        // the first gets fake-logind-service-1 and fake-logind-client-1. These are Qt's names, not
        // names on the bus.
        static int instances = 0;
        m_serviceName = QStringLiteral("fake-logind-service-%1").arg(++instances);
        m_clientName = QStringLiteral("fake-logind-client-%1").arg(instances);
        m_thread.start();
        m_object = std::make_unique<Object>(*this);
        QDBusConnection service = QDBusConnection::connectToBus(m_address, m_serviceName);
        // SubPath makes the one object answer for the login1 path and for whatever lies below it,
        // so seats and sessions need no registration of their own.
        if (!service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), m_object.get(),
                                           QDBusConnection::SubPath)) {
            m_error = QStringLiteral("the login1 objects could not be registered");
        }
        m_object->moveToThread(&m_thread);  // with what registering hung on it; no client knows it yet
    }

    ~FakeLogindBus()
    {
        // The connections go first, so that no further call is delivered. The object is deleted
        // once its thread has finished, because a QObject must not be deleted from outside while
        // its thread still runs.
        QDBusConnection::disconnectFromBus(m_clientName);
        QDBusConnection::disconnectFromBus(m_serviceName);
        m_thread.quit();
        m_thread.wait();
        m_object.reset();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(10000);
        }
    }

    // Empty when the bus runs; else why not.
    QString Error() const { return m_error; }

    // Takes the well-known name of logind, so that clients find it.
    bool ServeLogind()
    {
        // Looks up the connection the constructor opened, by its Qt name. False when the bus does
        // not grant the name.
        return QDBusConnection(m_serviceName).registerService(QStringLiteral("org.freedesktop.login1"));
    }

    // Adding a seat again replaces its active session; without a second argument the seat then has
    // nobody at it.
    void AddSeat(const QString& seat, const QString& activeSessionId = {})
    {
        const QMutexLocker lock(&m_mutex);
        m_seats[seat] = activeSessionId;
    }
    void AddSession(const Session& session)
    {
        const QMutexLocker lock(&m_mutex);
        // Replaces the whole record of the same Id, so fields left out the second time fall back
        // to their defaults.
        m_sessions[session.Id] = session;
    }

    // Repeated calls give the same connection, since Qt returns the open one for a name it already
    // knows.
    QDBusConnection Client() const { return QDBusConnection::connectToBus(m_address, m_clientName); }

private:
    // The id goes into the path unescaped: "7" gives /org/freedesktop/login1/session/_7. Ids must
    // therefore keep to letters, digits and underscores, which are what an object path element may
    // hold.
    static QString SessionPath(const QString& id) { return QStringLiteral("/org/freedesktop/login1/session/_") + id; }
    static QString SeatPath(const QString& seat) { return QStringLiteral("/org/freedesktop/login1/seat/") + seat; }

    class Object final : public QDBusVirtualObject
    {
    public:
        explicit Object(FakeLogindBus& bus)
            : m_bus(bus)
        {
        }
        QString introspect(const QString&) const override { return {}; }
        // Runs on m_thread. Returning true tells QtDBus that the message has been dealt with,
        // errors included, so it sends no reply of its own.
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
        {
            connection.send(m_bus.Answer(message));
            return true;
        }

    private:
        FakeLogindBus& m_bus;
    };

    // A property's Get must answer with a D-Bus variant, so the value is wrapped in a
    // QDBusVariant; a plain QVariant would go out as its bare content.
    static QVariant Variant(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

    // Matches on path and member alone; the interface is not checked. Whatever matches nothing, an
    // unknown member on a known path included, ends in the UnknownObject error at the bottom.
    QDBusMessage Answer(const QDBusMessage& message)
    {
        const QMutexLocker lock(&m_mutex);
        const QVariantList arguments = message.arguments();
        const QString path = message.path();
        const QString member = message.member();
        if (path == QLatin1String("/org/freedesktop/login1") && member == QLatin1String("GetSeat")) {
            const QString seat = arguments.value(0).toString();
            if (!m_seats.contains(seat)) {
                return message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSeat"), seat);
            }
            return message.createReply(QVariant::fromValue(QDBusObjectPath(SeatPath(seat))));
        }
        for (const auto& [seat, activeId] : m_seats) {
            // The arguments of Get are the interface and then the property, hence index 1.
            if (path == SeatPath(seat) && member == QLatin1String("Get")
                && arguments.value(1).toString() == QLatin1String("ActiveSession")) {
                // An object path may not be empty, so a seat without a session answers with an
                // empty id and the path "/".
                const FakeLogindSessionRef ref{activeId, QDBusObjectPath(activeId.isEmpty() ? QStringLiteral("/")
                                                                                            : SessionPath(activeId))};
                return message.createReply(Variant(QVariant::fromValue(ref)));
            }
        }
        for (const auto& [id, session] : m_sessions) {
            if (path == SessionPath(id) && member == QLatin1String("GetAll")) {
                const FakeLogindUserRef user{
                    session.UserId, QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/user/_%1").arg(session.UserId))};
                const FakeLogindSessionRef seat{session.Seat, QDBusObjectPath(SeatPath(session.Seat))};
                // A QVariantMap is marshalled as a{sv}, the type GetAll returns, so the map itself
                // needs no further wrapping.
                const QVariantMap properties{
                    {QStringLiteral("Id"), session.Id},
                    {QStringLiteral("User"), QVariant::fromValue(user)},
                    {QStringLiteral("Name"), session.Name},
                    {QStringLiteral("Seat"), QVariant::fromValue(seat)},
                    {QStringLiteral("Type"), session.Type},
                    {QStringLiteral("Class"), session.Class},
                    {QStringLiteral("Display"), session.Display},
                    {QStringLiteral("Leader"), session.Leader},
                    {QStringLiteral("Remote"), session.Remote},
                    {QStringLiteral("Active"), session.Active},
                };
                return message.createReply(QVariant::fromValue(properties));
            }
        }
        return message.createErrorReply(QDBusError::UnknownObject, path);
    }

    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QString m_serviceName;
    QString m_clientName;
    QThread m_thread;
    std::unique_ptr<Object> m_object;
    // Guards m_seats and m_sessions, which the test's thread writes while Answer reads them on
    // m_thread.
    QMutex m_mutex;
    std::map<QString, QString> m_seats;  // seat -> id of its active session, empty for none
    std::map<QString, Session> m_sessions;
};
