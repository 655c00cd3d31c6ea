/*
 * Scans a text once from left to right with one address pattern and emits runs in source order.
 * The gaps between matches become text runs, and each match becomes a link run whose target comes
 * from BuildHref. Joined together, the visible texts of the runs give back the input exactly.
 */
#include "pdf/kvd/KvdInlineRunBuilder.h"

#include "pdf/kvd/KvdLinkRun.h"
#include "pdf/kvd/KvdTextRun.h"
#include "pdf/kvd/KvdWebArchive.h"

#include <QRegularExpression>

namespace qzo {

namespace {

// Compiled once, on first use. Alternatives are tried in order at each position, and the last one,
// for bare host names, needs at least three dotted parts, so "file.txt" stays plain text.
const QRegularExpression& AddressExpression()
{
    static const QRegularExpression expression(
        QStringLiteral(R"(https?://[^\s<>()]+)"
                       R"(|www\.[^\s<>()]+)"
                       R"(|%1/web/[0-9]+/https?://[^\s<>()]+)"
                       R"(|[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,})"
                       R"(|[A-Z0-9][A-Z0-9-]{1,61}(?:\.[A-Z0-9][A-Z0-9-]{1,61})+\.[A-Z]{2,}(?:[/#?][^\s<>()]*)?)")
            .arg(KvdWebArchive::HostPattern()),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

} // namespace

bool KvdInlineRunBuilder::IsTrailingLinkPunctuation(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u')' || c == u']';
}

KvdInlineRunList KvdInlineRunBuilder::Build(const QString& text) const
{
    KvdInlineRunList runs;
    qsizetype position = 0;
    auto matches = AddressExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > position)
            runs.append(std::make_shared<KvdTextRun>(text.mid(position, match.capturedStart() - position)));

        QString link = match.captured();
        qsizetype linkLength = link.size();
        // The pattern lets characters such as a full stop or "]" into a match, so they are cut off
        // here and put back as a text run of their own after the link.
        while (linkLength > 0 && IsTrailingLinkPunctuation(link.at(linkLength - 1)))
            --linkLength;
        const QString trailing = link.mid(linkLength);
        link.truncate(linkLength);

        const QString href = BuildHref(link);
        // The target is added in brackets only where it differs from the visible text, as when a
        // scheme was supplied.
        const QString label = link == href ? link : link + QStringLiteral(" (") + href + u')';
        runs.append(std::make_shared<KvdLinkRun>(link, href, label));
        if (!trailing.isEmpty())
            runs.append(std::make_shared<KvdTextRun>(trailing));
        position = match.capturedEnd();
    }
    if (position < text.size())
        runs.append(std::make_shared<KvdTextRun>(text.mid(position)));
    // Reached with no runs only for the empty text.
    if (runs.isEmpty())
        runs.append(std::make_shared<KvdTextRun>(text));
    return runs;
}

QString KvdInlineRunBuilder::BuildHref(const QString& address)
{
    // The scheme test keeps a full web address with "@" in its path from becoming a mail link.
    if (address.contains(u'@') && !address.contains(QStringLiteral("://")))
        return QStringLiteral("mailto:") + address;
    if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QStringLiteral("https://") + address;
    if (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        return QStringLiteral("http://") + address.mid(7);
    if (address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + address.mid(8);
    return QStringLiteral("https://") + address;
}

} // namespace qzo
