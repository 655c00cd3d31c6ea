/*
 * Turns script calls that answer through a callback into awaitable ones with a time limit. The
 * running methods all go through InvokeScriptOnUiThreadAsync, which records a completion in
 * m_pending, posts the call to this object's thread and resumes with the raw answer. Evaluations
 * and debug runs then pass that answer through NormalizeScriptResult. Abandon, which the
 * destructor also runs, cancels what is pending and makes later calls throw WindowClosedError.
 */
#include "webview/ScriptRunner.h"

#include "core/json/AotJsonUtilities.h"
#include "core/json/JsonContractError.h"
#include "webview/RuntimeWebViewScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaObject>

namespace qzo {

namespace {

// Completes the source with the task's text once the task finishes.
QCoro::Task<> ForwardResult(QCoro::Task<QString> task, CompletionSource<std::optional<QString>> source)
{
    try {
        source.TrySetResult(co_await std::move(task));
    } catch (const WindowClosedError&) {
        // Passing the cancellation on ends the waiter at once with WindowClosedError; otherwise it
        // would see an ordinary time-out.
        source.Cancel();
    }
}

} // namespace

ScriptRunner::ScriptRunner(IHostClock& clock, ScriptCall scriptCall, std::function<bool()> isPageLoaded,
                           EvaluationWrapper evaluationWrapper, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scriptCall(std::move(scriptCall))
    , m_isPageLoaded(std::move(isPageLoaded))
    , m_evaluationWrapper(std::move(evaluationWrapper))
{
}

QCoro::Task<QString> ScriptRunner::InvokeScriptOnUiThreadAsync(QString script)
{
    return InvokeScriptOnUiThreadAsync(std::move(script), DefaultScriptTimeout);
}

QCoro::Task<QString> ScriptRunner::InvokeScriptOnUiThreadAsync(QString script, std::chrono::milliseconds timeout)
{
    if (m_abandoned)
        throw WindowClosedError();
    CompletionSource<QString> completion;
    const quint64 call = ++m_nextCall;
    // Recorded before posting, so Abandon can also end a call whose lambda has not run yet.
    m_pending.emplace(call, completion);
    // Always posted, also from the UI thread, so that the caller never runs the page call inline.
    QMetaObject::invokeMethod(
        this,
        [this, script = std::move(script), timeout, completion] {
            try {
                // The answer and the timer below share one completion and the first to arrive
                // wins. A time-out gives an empty text, which the caller cannot tell from an empty
                // answer.
                m_scriptCall(script, [completion](QString raw) { completion.TrySetResult(std::move(raw)); });
                m_clock.Schedule(timeout, [completion] { completion.TrySetResult(QString()); });
            } catch (...) {
                completion.TrySetResult(QString());
            }
        },
        Qt::QueuedConnection);
    QString answer = co_await completion;
    // A cancelled call throws at the co_await and skips this line; Abandon has already removed its
    // entry, and this object may be gone.
    m_pending.erase(call);
    co_return answer;
}

ScriptRunner::~ScriptRunner()
{
    Abandon();
}

void ScriptRunner::Abandon()
{
    // Set before the loop, so code that unwinds and asks for another script is refused instead of
    // adding a new entry.
    m_abandoned = true;
    // A call that unwinds may end others: take one at a time.
    while (!m_pending.empty()) {
        const CompletionSource<QString> completion = m_pending.begin()->second;
        m_pending.erase(m_pending.begin());
        completion.Cancel();
    }
}

QCoro::Task<> ScriptRunner::ExecuteScriptAsync(QString script)
{
    if (!m_isPageLoaded())
        co_return;
    co_await InvokeScriptOnUiThreadAsync(std::move(script), DefaultScriptTimeout);
}

QCoro::Task<QString> ScriptRunner::EvaluateScriptAsync(QString expression,
                                                       std::optional<std::chrono::milliseconds> timeout)
{
    if (!m_isPageLoaded())
        co_return QString();
    CompletionSource<std::optional<QString>> race;
    // Not awaited: it runs on by itself and reports into the race. If the timer below wins, its
    // nullopt becomes an empty text and the late answer is ignored.
    ForwardResult(InvokeScriptOnUiThreadAsync(m_evaluationWrapper(expression), DefaultScriptTimeout), race);
    m_clock.Schedule(timeout.value_or(EvaluationTimeout), [race] { race.TrySetResult(std::nullopt); });
    const std::optional<QString> raw = co_await race;
    co_return raw ? NormalizeScriptResult(*raw) : QString();
}

QCoro::Task<QString> ScriptRunner::EvaluateStringAsync(QString expression,
                                                       std::optional<std::chrono::milliseconds> timeout)
{
    try {
        co_return co_await EvaluateScriptAsync(std::move(expression), timeout);
    } catch (const WindowClosedError&) {
        // A closing window must still reach the caller, so that it does not carry on with an empty
        // text as it does after other failures.
        throw;
    } catch (...) {
        co_return QString();
    }
}

QCoro::Task<QString> ScriptRunner::RunDebugJavaScriptAsync(std::optional<QString> code)
{
    if (!m_isPageLoaded())
        co_return QStringLiteral("No document is available.");
    const QString raw = co_await InvokeScriptOnUiThreadAsync(BuildDebugScript(code), DebugTimeout);
    co_return NormalizeScriptResult(raw);
}

QString ScriptRunner::NormalizeScriptResult(const std::optional<QString>& raw)
{
    if (!raw || raw->isEmpty())
        return QString();
    const QString trimmed = raw->trimmed();
    // The length check keeps a lone quote from counting as both opening and closing. The quoted
    // answer "null" becomes the text null, while a bare null becomes empty further down.
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"'))) {
        try {
            return AotJsonUtilities::Deserialize<QString>(trimmed).value_or(QString());
        } catch (const JsonContractError&) {
            return *raw;
        }
    }
    if (trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("undefined"), Qt::CaseInsensitive) == 0) {
        return QString();
    }
    // Other answers, such as numbers, go back untrimmed.
    return *raw;
}

QString ScriptRunner::EncodeNativeResult(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    // A QJsonDocument takes only an array or object at its top, so the value is wrapped in an
    // array and the brackets are cut off again: 5 becomes [5] and then 5.
    const QByteArray json =
        QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString ScriptRunner::BuildDebugScript(const std::optional<QString>& code)
{
    // The code is passed to eval as a string literal, so even a syntax error is caught and comes
    // back as an "Error: " text. No code gives eval an empty string, whose undefined value is
    // returned as an empty text. An object that JSON.stringify refuses, such as a cyclic one,
    // falls through to String(value).
    return QStringLiteral(
               "(function () {\n"
               "  try {\n"
               "    var value = eval(%1);\n"
               "    if (value === null || value === undefined) { return ''; }\n"
               "    if (typeof value === 'object') {\n"
               "      try { return JSON.stringify(value); } catch (jsonError) { }\n"
               "    }\n"
               "    return String(value);\n"
               "  } catch (error) {\n"
               "    return 'Error: ' + ((error && error.message) ? error.message : String(error));\n"
               "  }\n"
               "})();")
        .arg(RuntimeWebViewScripts::ScriptString(code.value_or(QString())));
}

} // namespace qzo
