#pragma once

#include "platform/LogindSession.h"
#include "platform/UnixUserAccount.h"

#include <QStringList>

namespace qzo {

// The environment of a program started for a user in that user's sign-in session, built afresh
// from the account and the session ("NAME=value" entries) with nothing taken from this process.
class UserEnvironmentBuilder
{
public:
    static inline const QString StandardPath = QStringLiteral("/usr/local/bin:/usr/bin:/bin");

    // `runtimeRoot` holds the users' runtime folders by user id, `processRoot` the processes' folders.
    explicit UserEnvironmentBuilder(QString runtimeRoot = QStringLiteral("/run/user"),
                                    QString processRoot = QStringLiteral("/proc"));

    QStringList Build(const UnixUserAccount& account, const LogindSession& session) const;

private:
    // The display variables of the session leader's environment, when it can be read.
    QStringList LeaderDisplayVariables(unsigned int leader) const;

    QString m_runtimeRoot;
    QString m_processRoot;
};

} // namespace qzo
