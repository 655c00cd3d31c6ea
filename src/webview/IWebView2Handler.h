#pragma once

#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

namespace qzo {

// How page manipulators, site patches and reading drivers reach the page.
class IWebView2Handler
{
public:
    virtual ~IWebView2Handler() = default;
    // Runs the script for its effect once a page is loaded (2 s at most); no result, no failure.
    virtual QCoro::Task<> ExecuteScriptAsync(QString script) = 0;
    // Installs the page engine once for the current page generation; callers in one generation
    // share the running installation. Completes when the attempt has ended, successful or not.
    virtual QCoro::Task<> EnsureQzoEngineAsync(QString engineScript) = 0;
    // The value of the expression as text; the empty text while no page is loaded,
    // on failure and on time-out (5 s unless given; the inner 2 s limit still applies).
    virtual QCoro::Task<QString> EvaluateScriptAsync(
        QString expression, std::optional<std::chrono::milliseconds> timeout = std::nullopt) = 0;
};

} // namespace qzo
