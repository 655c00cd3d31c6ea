/*
 * Reads an account's passwd entry with getpwuid_r and then its groups with getgrouplist, enlarging
 * each buffer until the answer fits. The text fields of the entry point into the local buffer, so
 * they are copied into strings before it goes away. Either lookup can end the search with an error
 * number and no account.
 */
#include "platform/UnixUserAccount.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace qzo {

std::optional<UnixUserAccount> UnixUserAccount::Find(uid_t userId, int& error)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when it knows no limit; 16384 bytes is then the start, doubled to 32768
    // and so on while ERANGE comes back.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int result = 0;
    while ((result = ::getpwuid_r(userId, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    // A missing id is no failure to getpwuid_r: it returns 0 with a null result, hence ENOENT
    // here.
    if (found == nullptr) {
        error = result != 0 ? result : ENOENT;
        return std::nullopt;
    }

    UnixUserAccount account;
    account.UserId = entry.pw_uid;
    account.GroupId = entry.pw_gid;
    account.Name = QString::fromLocal8Bit(entry.pw_name);
    account.Home = QString::fromLocal8Bit(entry.pw_dir);
    account.Shell = QString::fromLocal8Bit(entry.pw_shell);
    if (account.Shell.isEmpty()) {
        account.Shell = QStringLiteral("/bin/sh");  // what an empty shell field stands for
    }

    int count = 16;
    std::vector<gid_t> groups;
    for (;;) {
        groups.resize(static_cast<size_t>(count));
        const int wanted = count;
        // A short array gives -1 and the needed size in `count`: with 20 groups, 16 becomes 20 and
        // the second pass fits.
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            break;
        }
        if (count <= wanted) {  // no larger size asked for: the list cannot be read
            error = EIO;
            return std::nullopt;
        }
    }
    account.Groups = std::move(groups);
    return account;
}

} // namespace qzo
