/*
 * Takes the place of the program starter in tests: a flag decides the answer, and the calls are
 * kept in order for later comparison.
 */
#pragma once

#include "platform/IProcessStarter.h"

#include <mutex>
#include <vector>

// Records every start instead of starting anything; thread-safe.
class FakeProcessStarter final : public qzo::IProcessStarter
{
public:
    struct Call
    {
        QString Program;
        QStringList Arguments;
        QString WorkingDirectory;
    };

    Result StartDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
    {
        std::lock_guard guard(m_lock);
        m_calls.push_back({program, arguments, workingDirectory});
        return {succeed, succeed ? QString() : QStringLiteral("no such program")};
    }

    std::vector<Call> Calls() const
    {
        std::lock_guard guard(m_lock);
        // Returns a copy, so the caller can read it without the lock while further starts are
        // recorded.
        return m_calls;
    }

    // Not guarded by the lock, so set it before another thread uses the starter.
    bool succeed = true;

private:
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
};
