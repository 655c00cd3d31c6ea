/*
 * Answers the launcher's questions from fields that a test fills in beforehand. Handles are plain
 * numbers kept in one set until they are closed or destroyed, so an empty set at the end proves
 * that everything was released. Most failures return 0 or false and leave a number for LastError;
 * only the identity fails by throwing.
 */
#pragma once

#include "platform/IUserSessionServices.h"

#include <map>
#include <set>
#include <stdexcept>

// A scripted machine: the current identity, a console session with its user, and a record of
// every handle opened, closed and every process created.
class FakeUserSessionServices final : public qzo::IUserSessionServices
{
public:
    Identity CurrentIdentity() override
    {
        if (identityFails) {
            throw std::runtime_error("identity unavailable");
        }
        return identity;
    }
    QString CurrentExecutablePath() override { return executable; }
    std::uint32_t ActiveConsoleSessionId() override { return consoleSession; }

    Handle QueryUserToken(std::uint32_t sessionId) override
    {
        queriedSessions.push_back(sessionId);
        // Checked before the lookup below, since indexing the map would add an empty user for an
        // unknown session.
        if (!sessionUsers.contains(sessionId)) {
            lastError = 1008;
            return 0;
        }
        const Handle token = Open();
        tokenUsers[token] = sessionUsers[sessionId];
        return token;
    }
    QString TokenUserSid(Handle token) override { return tokenUsers.contains(token) ? tokenUsers[token] : QString(); }

    Handle CreateEnvironmentBlock(Handle) override
    {
        if (environmentFails) {
            lastError = 5;
            return 0;
        }
        return environment = Open();
    }
    void DestroyEnvironmentBlock(Handle block) override
    {
        destroyedEnvironments.insert(block);
        open.erase(block);
    }

    bool CreateProcessAsUser(const ProcessLaunch& launch, StartedProcess& started) override
    {
        // Recorded before the failure check, so a start that fails is listed too.
        launches.push_back(launch);
        if (processFails) {
            lastError = 2;
            return false;
        }
        started.Process = Open();
        started.Thread = Open();
        return true;
    }

    // Erasing an unknown handle does nothing, so closing one twice goes unnoticed.
    void CloseHandle(Handle handle) override { open.erase(handle); }
    std::uint32_t LastError() const override { return lastError; }

    Identity identity{QStringLiteral("alice"), QStringLiteral("S-1-22-1-1000")};
    bool identityFails = false;
    QString executable = QStringLiteral("/opt/qzo/qzolexora");
    std::uint32_t consoleSession = NoConsoleSession;
    std::map<std::uint32_t, QString> sessionUsers;  // console session -> user SID
    bool environmentFails = false;
    bool processFails = false;

    std::vector<std::uint32_t> queriedSessions;
    std::vector<ProcessLaunch> launches;
    std::set<Handle> open;  // handles opened and not yet closed or destroyed
    std::set<Handle> destroyedEnvironments;
    Handle environment = 0;
    std::uint32_t lastError = 0;

private:
    Handle Open()
    {
        // Counts up first, so the first handle is 101 and 0 remains free to mean failure.
        const Handle handle = ++m_next;
        open.insert(handle);
        return handle;
    }
    std::map<Handle, QString> tokenUsers;
    Handle m_next = 100;
};
