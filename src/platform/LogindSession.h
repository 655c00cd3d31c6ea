#pragma once

#include <QString>

namespace qzo {

// What systemd-logind tells about one sign-in session.
struct LogindSession
{
    QString Id;
    QString Seat;  // empty when the session has no seat
    unsigned int UserId = 0;
    QString UserName;
    QString Type;   // "x11", "wayland", "tty", ...
    QString Class;  // "user", "greeter", "lock-screen", "background", ...
    QString Display;
    unsigned int Leader = 0;  // process id of the session leader, 0 when unknown
    bool Remote = false;
    bool Active = false;
};

} // namespace qzo
