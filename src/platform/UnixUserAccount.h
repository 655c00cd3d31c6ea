#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace qzo {

// A Unix account as a process started for it needs it: its ids, every group it belongs to and the
// fields of its passwd entry that a sign-in session gets.
struct UnixUserAccount
{
    uid_t UserId = 0;
    gid_t GroupId = 0;
    std::vector<gid_t> Groups;  // the supplementary groups, the primary group among them
    QString Name;
    QString Home;
    QString Shell;

    // The account of a user id from the system's user and group databases; nullopt with `error`
    // set to the system's error number (ENOENT when the id has no account).
    static std::optional<UnixUserAccount> Find(uid_t userId, int& error);
};

} // namespace qzo
