/*
 * Turns a display name into caption lines by trying layouts from the fullest to the shortest and
 * measuring each in pixels with the caller's font metrics. Nothing is stored, so a caller has to
 * ask again after its font or width changes. When no layout fits, the text is elided, so only a
 * blank name gives no lines.
 */
#include "settingsui/popups/IconTileCaption.h"

namespace qzo {

namespace {

QString WithoutPrefix(const QString& name)
{
    // The size check keeps a bare "fa-" from becoming an empty name.
    return name.startsWith(QLatin1String("fa-")) && name.size() > 3 ? name.mid(3) : name;
}

} // namespace

bool IconTileCaption::Fits(const QStringList& lines, const QFontMetrics& metrics, int width)
{
    if (lines.isEmpty() || lines.size() > MaximumLines)
        return false;
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > width)
            return false;
    }
    return true;
}

QStringList IconTileCaption::BreakAtHyphen(const QString& name, const QFontMetrics& metrics, int width)
{
    // The last hyphen whose first part still fits leaves the most on the first line.
    for (qsizetype at = name.lastIndexOf(QLatin1Char('-')); at > 0; at = name.lastIndexOf(QLatin1Char('-'), at - 1)) {
        const QStringList lines{name.left(at + 1), name.mid(at + 1)};
        // A trailing hyphen would leave the second line empty, so an earlier one is tried.
        if (!lines[1].isEmpty() && Fits(lines, metrics, width))
            return lines;
    }
    return {};
}

QStringList IconTileCaption::Lines(const QString& displayName, const QFontMetrics& metrics, int width)
{
    const QStringList words = displayName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    // "fa-regular fa-address-book" gives the style "fa-regular", the name "fa-address-book" and
    // the bare name "address-book"; a single word is all name.
    const QString style = words.size() > 1 ? words.first() : QString();
    const QString name = words.size() > 1 ? words.mid(1).join(QLatin1Char(' ')) : words.first();
    const QString bare = WithoutPrefix(name);
    if (!style.isEmpty()) {
        if (Fits({style, name}, metrics, width))
            return {style, name};
        if (Fits({style, bare}, metrics, width))
            return {style, bare};
    } else if (Fits({name}, metrics, width)) {
        return {name};
    }
    // From here the style is given up to keep the name whole.
    if (Fits({bare}, metrics, width))
        return {bare};
    if (const QStringList broken = BreakAtHyphen(bare, metrics, width); !broken.isEmpty())
        return broken;
    // The style returns here, since the name is cut in any case and takes just one line.
    const QString elided = metrics.elidedText(bare, Qt::ElideMiddle, width);
    QStringList lines;
    if (!style.isEmpty())
        lines.append(metrics.elidedText(style, Qt::ElideMiddle, width));
    lines.append(elided);
    return lines;
}

QString IconTileCaption::Compose(const QString& displayName, const QFontMetrics& metrics, int width)
{
    return Lines(displayName, metrics, width).join(QLatin1Char('\n'));
}

} // namespace qzo
