/*
 * Builds the links of a text in two passes: supplied ranges are cut to the text and taken first,
 * then a regular expression looks for web addresses. Each address found is checked against the
 * list so far, so a supplied link wins over a detected one. Supplied links come first in the
 * result, which is therefore not sorted by position.
 */
#include "reading/TextLinkDetector.h"

#include <QRegularExpression>

#include <algorithm>

namespace qzo {

QList<LinkRange> TextLinkDetector::UpdateDetectedLinks(const QString& text, const QList<ReadingTextLink>& explicitLinks)
{
    QList<LinkRange> links;
    if (text.trimmed().isEmpty())
        return links;

    const int textLength = int(text.size());
    for (const ReadingTextLink& link : explicitLinks) {
        // Only the part of the range inside the text counts; a range before the text is dropped.
        const qint64 end = std::clamp<qint64>(qint64(link.StartIndex) + std::max(0, link.Length), 0, textLength);
        const int start = std::clamp(link.StartIndex, 0, textLength);
        // The end was counted from the unclamped start, in 64 bits so that the sum cannot
        // overflow: start -3 with length 5 gives end 2, start 0 and length 2.
        const int length = int(std::max<qint64>(0, end - start));
        const QString url = link.Url.value_or(QString()).trimmed();
        if (length == 0 || url.isEmpty())
            continue;
        links.append({NormalizeUrl(url), start, length});
    }

    static const QRegularExpression address(
        QStringLiteral("\\b((?:https?://|www\\.)[^\\s<>()]+)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString candidate = TrimUrl(match.captured(1));
        if (candidate.trimmed().isEmpty())
            continue;
        const int start = int(match.capturedStart(1));
        // A captured address of 20 characters that ends in a full stop gets length 19, so the stop
        // stays outside the link.
        const int length = int(std::min(match.capturedLength(1), candidate.size()));
        if (HasOverlappingLink(links, start, length))
            continue;
        links.append({NormalizeUrl(candidate), start, length});
    }
    return links;
}

QString TextLinkDetector::TrimUrl(const QString& candidate)
{
    static const QString trailing = QStringLiteral(".,;:!?)]}");
    QString url = candidate.trimmed();
    qsizetype end = url.size();
    while (end > 0 && trailing.contains(url[end - 1]))
        --end;
    url.truncate(end);
    return url;
}

QString TextLinkDetector::NormalizeUrl(const QString& url)
{
    if (url.size() >= 4 && url.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QStringLiteral("https://") + url;
    return url;
}

bool TextLinkDetector::HasOverlappingLink(const QList<LinkRange>& links, int start, int length)
{
    return std::any_of(links.begin(), links.end(), [&](const LinkRange& link) {
        // Ranges are half-open: a link over 0 to 5 and one starting at 5 only touch.
        return link.Start < start + length && start < link.Start + link.Length;
    });
}

} // namespace qzo
