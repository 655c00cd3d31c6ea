/*
 * Supplies the tracker script with the message prefix and parses the messages that come back under
 * it. A message that ParseMessage rejects raises no signal.
 */
#include "webview/manipulators/CursorManipulator.h"

#include "webview/RuntimeWebViewScripts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Text such as "nan" or "inf" can convert successfully, hence the extra finiteness test.
double ParseNumber(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);  // invariant: "." and an exponent, never grouping
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace

std::optional<QString> CursorManipulator::GetScript() const
{
    return RuntimeWebViewScripts::CursorTracker(QString::fromLatin1(MessagePrefix));
}

std::optional<CursorHoverChangedEventArgs> CursorManipulator::ParseMessage(const QString& message)
{
    const QLatin1String prefix(MessagePrefix);
    if (message.size() <= 10 || !message.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    // "QZO_Cursor_link_12.5_40_800_600_inside" yields a link at (12.5, 40) in an 800 by 600
    // viewport. Empty parts are kept so that a blank number falls back without shifting the later
    // fields.
    const QStringList parts = message.mid(prefix.size()).split(u'_', Qt::KeepEmptyParts);
    if (parts.size() < 5)
        return std::nullopt;
    CursorHoverChangedEventArgs args;
    args.IsText = parts[0] == QLatin1String("text");
    args.IsLink = parts[0] == QLatin1String("link");
    args.X = ParseNumber(parts[1], 0.0);
    args.Y = ParseNumber(parts[2], 0.0);
    args.ViewportWidth = std::max(1.0, ParseNumber(parts[3], 1.0));
    args.ViewportHeight = std::max(1.0, ParseNumber(parts[4], 1.0));
    // The sixth field is optional; a report without it counts as inside.
    args.IsInside = parts.size() > 5 ? parts[5] == QLatin1String("inside") : true;
    return args;
}

void CursorManipulator::OnJavascriptMessage(const QString& message)
{
    if (const std::optional<CursorHoverChangedEventArgs> args = ParseMessage(message))
        Q_EMIT CursorModeChanged(this, *args);
}

} // namespace qzo
