#pragma once

#include "platform/LogindSession.h"

#include <QDBusConnection>

#include <optional>

namespace qzo {

// Asks systemd-logind (org.freedesktop.login1 on the system bus) which session a seat shows.
class LogindSessionQuery
{
public:
    explicit LogindSessionQuery(QDBusConnection bus);

    // The session in front of the seat; nullopt when the bus or logind cannot be reached, the seat
    // is unknown or no session is active on it.
    std::optional<LogindSession> ActiveSession(const QString& seat) const;

private:
    std::optional<LogindSession> ReadSession(const QString& sessionPath) const;

    QDBusConnection m_bus;
};

} // namespace qzo
