#pragma once

#include "webview/SharedCompletion.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace qzo {

// Installs the page engine at most once per page generation. Every caller in one generation
// waits for the same installation; an answer that arrives after its generation has passed
// changes nothing.
class QzoEngineInstaller
{
public:
    // Runs a script in the page with the default time-out and answers its raw result.
    using ScriptCall = std::function<QCoro::Task<QString>(QString script)>;

    static constexpr const char* BootstrapProbe = "!!(window.Qzo && window.Qzo.__qzoBootstrapInstalled);";

    QzoEngineInstaller(ScriptCall runScript, std::function<bool()> isPageLoaded, std::function<int()> pageGeneration);
    ~QzoEngineInstaller();
    QzoEngineInstaller(const QzoEngineInstaller&) = delete;
    QzoEngineInstaller& operator=(const QzoEngineInstaller&) = delete;

    // Completes when the current generation's installation attempt has ended, whether or not it
    // succeeded, or at once when no page is loaded or the script is blank.
    QCoro::Task<> EnsureQzoEngineAsync(QString engineScript);
    // A new generation began: forget the confirmed and the running installation.
    void StartNewGeneration();
    // The host goes: every caller still waiting ends with WindowClosedError, now; a running
    // attempt no longer calls back.
    void Abandon();

    int InstalledGeneration() const { return m_state->installedGeneration; }
    int InstallingGeneration() const { return m_state->installingGeneration; }

private:
    struct State
    {
        ScriptCall runScript;
        std::function<bool()> isPageLoaded;
        std::function<int()> pageGeneration;
        bool detached = false;
        int installedGeneration = -1;
        int installingGeneration = -1;
        std::optional<SharedCompletion> installation;
    };

    static QCoro::Task<> InstallQzoEngineForGenerationAsync(std::shared_ptr<State> state, QString engineScript,
                                                           int generation, SharedCompletion done);

    std::shared_ptr<State> m_state;
};

} // namespace qzo
