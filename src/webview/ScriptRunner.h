#pragma once

#include "webview/CompletionSource.h"
#include "webview/HostClock.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace qzo {

// Runs scripts in the current page. Every call is posted to the UI thread, raced
// against a time-out and answered with text; a failing, missing or late answer is
// the empty text, never an error. When the view goes, Abandon ends every call still
// waiting with WindowClosedError (so the work waiting on the page unwinds while the
// view is whole), and later calls fail at once the same way.
class ScriptRunner : public QObject
{
    Q_OBJECT

public:
    // Starts the script in the web view that is current now; `done` receives the raw
    // answer as the web view encodes it (JSON text). Throws when there is no web view.
    using ScriptCall = std::function<void(const QString& script, std::function<void(QString raw)> done)>;
    // Wraps an expression so that the page answers its value as text.
    using EvaluationWrapper = std::function<QString(const QString& expression)>;

    static constexpr std::chrono::milliseconds DefaultScriptTimeout{2000};
    static constexpr std::chrono::milliseconds EvaluationTimeout{5000};
    static constexpr std::chrono::milliseconds DebugTimeout{5000};

    ScriptRunner(IHostClock& clock, ScriptCall scriptCall, std::function<bool()> isPageLoaded,
                 EvaluationWrapper evaluationWrapper, QObject* parent = nullptr);
    ~ScriptRunner() override;

    QCoro::Task<QString> InvokeScriptOnUiThreadAsync(QString script);
    QCoro::Task<QString> InvokeScriptOnUiThreadAsync(QString script, std::chrono::milliseconds timeout);
    QCoro::Task<> ExecuteScriptAsync(QString script);
    QCoro::Task<QString> EvaluateScriptAsync(QString expression,
                                             std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<QString> EvaluateStringAsync(QString expression,
                                             std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<QString> RunDebugJavaScriptAsync(std::optional<QString> code);

    void Abandon();
    bool IsAbandoned() const { return m_abandoned; }

    // The plain text of a raw answer: JSON strings decoded, null and undefined empty.
    static QString NormalizeScriptResult(const std::optional<QString>& raw);
    // The raw answer text for a value handed back by Qt WebEngine (its JSON form).
    static QString EncodeNativeResult(const QVariant& value);
    // The wrapper the debug console runs its code in.
    static QString BuildDebugScript(const std::optional<QString>& code);

private:
    IHostClock& m_clock;
    ScriptCall m_scriptCall;
    std::function<bool()> m_isPageLoaded;
    EvaluationWrapper m_evaluationWrapper;
    std::map<quint64, CompletionSource<QString>> m_pending;
    quint64 m_nextCall = 0;
    bool m_abandoned = false;
};

} // namespace qzo
