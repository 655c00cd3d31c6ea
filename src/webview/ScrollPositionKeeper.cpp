/*
 * Asks the page for its scroll offsets, stores them with the page's address, and scrolls back
 * after a later navigation. A capture fills m_position, and the pending flag, set from outside,
 * stops ResetScrollPosition from dropping it. The first successful navigation with a loaded page
 * uses up that flag, and the restore goes on only if the addresses match, ignoring case.
 */
#include "webview/ScrollPositionKeeper.h"

#include "webview/HostAwaiters.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/ScriptRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <cmath>

namespace qzo {

namespace {

const QString CaptureExpression = QStringLiteral(
    "JSON.stringify([Number(window.scrollX || window.pageXOffset || 0), "
    "Number(window.scrollY || window.pageYOffset || 0)])");

} // namespace

ScrollPositionKeeper::ScrollPositionKeeper(IHostClock& clock, IWebViewSurfaceHost& host, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_host(host)
{
}

ScrollPositionKeeper::~ScrollPositionKeeper()
{
    m_waits.Abandon();
}

void ScrollPositionKeeper::Abandon()
{
    m_waits.Abandon();
}

std::optional<std::pair<double, double>> ScrollPositionKeeper::ParseOffsets(const QString& text)
{
    // The text "[0,350.5]" gives the pair 0 and 350.5. Empty text, as from a late answer, does not
    // parse to an array and gives none.
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed().toUtf8());
    if (!document.isArray())
        return std::nullopt;
    const QJsonArray offsets = document.array();
    if (offsets.size() != 2 || !offsets.at(0).isDouble() || !offsets.at(1).isDouble())
        return std::nullopt;
    const double x = offsets.at(0).toDouble();
    const double y = offsets.at(1).toDouble();
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return std::make_pair(x, y);
}

QCoro::Task<bool> ScrollPositionKeeper::CaptureScrollPositionAsync()
{
    if (!m_host.IsPageLoaded())
        co_return false;
    // Read before the wait, so the offsets are stored under the address the script was sent to.
    const QString address = m_host.CurrentAddressString();
    if (address.trimmed().isEmpty())
        co_return false;
    QPointer<ScrollPositionKeeper> guard(this);
    const QString answer = co_await m_host.EvaluateScriptAsync(CaptureExpression, CaptureTimeout);
    if (!guard)
        co_return false;
    const std::optional<std::pair<double, double>> offsets = ParseOffsets(answer);
    if (!offsets)
        co_return false;
    m_position = Position{address, offsets->first, offsets->second};
    co_return true;
}

void ScrollPositionKeeper::ResetScrollPosition()
{
    if (!m_restorePending)
        m_position.reset();
}

QCoro::Task<> ScrollPositionKeeper::RestoreRuntimeHealthScrollAfterNavigationAsync(bool succeeded)
{
    if (!m_restorePending || !succeeded || !m_host.IsPageLoaded())
        co_return;
    // Cleared before the address test, so a successful navigation to another address uses up the
    // request too.
    m_restorePending = false;
    if (!m_position || m_position->Address.compare(m_host.CurrentAddressString(), Qt::CaseInsensitive) != 0)
        co_return;
    // Copied because m_position may be reset or replaced during the delay.
    const Position position = *m_position;
    co_await AbandonableDelay{m_clock, RestoreDelay, m_waits, this};
    co_await m_host.InvokeScriptAsync(RuntimeWebViewScripts::RestoreScroll(position.X, position.Y),
                                      ScriptRunner::DefaultScriptTimeout);
}

} // namespace qzo
