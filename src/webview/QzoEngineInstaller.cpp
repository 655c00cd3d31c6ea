#include "webview/QzoEngineInstaller.h"

#include "webview/ScriptRunner.h"

#include <utility>

namespace qzo {

QzoEngineInstaller::QzoEngineInstaller(ScriptCall runScript, std::function<bool()> isPageLoaded,
                                       std::function<int()> pageGeneration)
    : m_state(std::make_shared<State>())
{
    m_state->runScript = std::move(runScript);
    m_state->isPageLoaded = std::move(isPageLoaded);
    m_state->pageGeneration = std::move(pageGeneration);
}

QzoEngineInstaller::~QzoEngineInstaller()
{
    Abandon();
}

void QzoEngineInstaller::Abandon()
{
    // A running attempt outlives us: it must not call back into the host. Its waiters are
    // manipulators and host operations of the host that is going away: they must not take their
    // next step on that host, so they end with WindowClosedError instead.
    m_state->detached = true;
    if (const std::optional<SharedCompletion> installation = std::exchange(m_state->installation, std::nullopt))
        installation->Cancel();
}

void QzoEngineInstaller::StartNewGeneration()
{
    m_state->installedGeneration = -1;
    m_state->installingGeneration = -1;
    m_state->installation.reset();
}

QCoro::Task<> QzoEngineInstaller::EnsureQzoEngineAsync(QString engineScript)
{
    if (!m_state->isPageLoaded() || engineScript.trimmed().isEmpty())
        co_return;
    const int generation = m_state->pageGeneration();
    if (generation == m_state->installedGeneration)
        co_return;
    if (m_state->installation && m_state->installingGeneration == generation) {
        const SharedCompletion running = *m_state->installation;
        co_await running;
        co_return;
    }
    const SharedCompletion installation;
    m_state->installingGeneration = generation;
    m_state->installation = installation;
    InstallQzoEngineForGenerationAsync(m_state, std::move(engineScript), generation, installation);
    co_await installation;
}

QCoro::Task<> QzoEngineInstaller::InstallQzoEngineForGenerationAsync(std::shared_ptr<State> state,
                                                                    QString engineScript, int generation,
                                                                    SharedCompletion done)
{
    QString answer;
    try {
        answer = ScriptRunner::NormalizeScriptResult(
            co_await state->runScript(engineScript + QLatin1Char('\n') + QLatin1String(BootstrapProbe)));
    } catch (...) {
        answer.clear();
    }
    if (!state->detached) {
        if (state->isPageLoaded() && state->pageGeneration() == generation
            && answer.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            state->installedGeneration = generation;
        }
        if (state->installingGeneration == generation) {
            state->installation.reset();
            state->installingGeneration = -1;
        }
    }
    if (state->detached)
        done.Cancel();  // waiters of an earlier generation, still open when the host went
    else
        done.Complete();
}

} // namespace qzo
