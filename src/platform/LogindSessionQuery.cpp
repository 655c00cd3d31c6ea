/*
 * Finds the session in front of a seat with three blocking D-Bus calls, each needing the answer of
 * the one before. The manager turns the seat name into an object path, the seat's ActiveSession
 * property gives the session's path, and one GetAll on that path fetches its properties. Failure
 * at any step ends the query with nullopt, so the caller cannot tell an unreachable bus from an
 * empty seat.
 */
#include "platform/LogindSessionQuery.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace qzo {

namespace {

const QString LogindService = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SeatInterface = QStringLiteral("org.freedesktop.login1.Seat");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The limit holds for each call, so a query of three calls can block its thread for up to about 15
// seconds.
constexpr int CallTimeoutMilliseconds = 5000;

// Returns the first value of the reply. An error reply, a time-out and a reply without values all
// become nullopt.
std::optional<QVariant> Call(const QDBusConnection& bus, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(LogindService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, CallTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return reply.arguments().first();
}

// A value that came inside a D-Bus variant.
QVariant Unwrap(const QVariant& value)
{
    // Properties.Get returns its value wrapped in a variant, which has to come off before the
    // structure inside can be read. Other values pass through unchanged.
    if (value.canConvert<QDBusVariant>()) {
        return value.value<QDBusVariant>().variant();
    }
    return value;
}

// A two-member structure such as (so) or (uo).
template <typename First, typename Second>
bool ReadPair(const QVariant& value, First& first, Second& second)
{
    // Qt leaves structures it has no registered type for as an unread QDBusArgument. For anything
    // else the outputs keep their values.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return false;
    }
    // It must be const: the const overload of beginStructure reads, while the other one starts
    // writing a structure.
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType) {
        return false;
    }
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return true;
}

} // namespace

LogindSessionQuery::LogindSessionQuery(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

std::optional<LogindSession> LogindSessionQuery::ActiveSession(const QString& seat) const
{
    if (!m_bus.isConnected()) {
        return std::nullopt;
    }
    const std::optional<QVariant> seatPath =
        Call(m_bus, ManagerPath, ManagerInterface, QStringLiteral("GetSeat"), {seat});
    if (!seatPath || !seatPath->canConvert<QDBusObjectPath>()) {
        return std::nullopt;
    }
    const std::optional<QVariant> active = Call(m_bus, seatPath->value<QDBusObjectPath>().path(), PropertiesInterface,
                                                QStringLiteral("Get"), {SeatInterface, QStringLiteral("ActiveSession")});
    QString sessionId;
    QDBusObjectPath sessionPath;
    // The property is a pair of session id and object path, and logind fills it with an empty id
    // and "/" when no session is active.
    if (!active || !ReadPair(Unwrap(*active), sessionId, sessionPath) || sessionId.isEmpty()
        || sessionPath.path() == QLatin1String("/")) {
        return std::nullopt;  // nobody at the seat
    }
    return ReadSession(sessionPath.path());
}

std::optional<LogindSession> LogindSessionQuery::ReadSession(const QString& sessionPath) const
{
    const std::optional<QVariant> all =
        Call(m_bus, sessionPath, PropertiesInterface, QStringLiteral("GetAll"), {SessionInterface});
    if (!all) {
        return std::nullopt;
    }
    // The property map normally arrives as an unread QDBusArgument and has to be converted; a map
    // that is already decoded is taken as it is.
    const QVariantMap properties = all->userType() == qMetaTypeId<QDBusArgument>()
                                       ? qdbus_cast<QVariantMap>(all->value<QDBusArgument>())
                                       : all->toMap();
    // A missing property gives an invalid QVariant, which the conversions below turn into an empty
    // string, 0 or false.
    const auto property = [&properties](const char* name) { return Unwrap(properties.value(QLatin1String(name))); };

    LogindSession session;
    session.Id = property("Id").toString();
    QDBusObjectPath objectPath;
    // The user is required, because an unread one would leave UserId at 0, which is root.
    if (!ReadPair(property("User"), session.UserId, objectPath) || session.Id.isEmpty()) {
        return std::nullopt;
    }
    // The seat may be missing, so the result is ignored and Seat then stays empty. The object path
    // is read only to get past it.
    ReadPair(property("Seat"), session.Seat, objectPath);
    session.UserName = property("Name").toString();
    session.Type = property("Type").toString();
    session.Class = property("Class").toString();
    session.Display = property("Display").toString();
    session.Leader = property("Leader").toUInt();
    session.Remote = property("Remote").toBool();
    session.Active = property("Active").toBool();
    return session;
}

} // namespace qzo
