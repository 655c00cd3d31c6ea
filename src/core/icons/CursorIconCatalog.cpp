/*
 * Checks icon values in two stages, first by their shape and then by a lookup in the catalogue
 * that the source supplies. IsValidIconValue caches both outcomes by the exact text, and
 * NormalizeIcon and the fallback search build on it. The full list is built on a worker thread,
 * which also fills the validity cache, so values picked from the list need no further lookup.
 */
#include "core/icons/CursorIconCatalog.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace qzo {

namespace {

// Tests the shape alone: "FA-Solid fa-gear" matches because case is ignored, whether or not such
// an icon exists.
const QRegularExpression& IconPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^fa-(solid|regular|brands)\\s+fa-[a-z0-9-]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

CursorIconCatalog::CursorIconCatalog(CatalogueSource source) : m_source(std::move(source)) {}

CursorIconCatalog& CursorIconCatalog::Shared()
{
    static CursorIconCatalog shared([] { return FontAwesomeCatalogue::Shared(); });
    return shared;
}

const QStringList& CursorIconCatalog::FallbackCandidates()
{
    static const QStringList candidates{
        QStringLiteral("fa-solid fa-arrow-pointer"),
        QStringLiteral("fa-solid fa-mouse-pointer"),
        QStringLiteral("fa-solid fa-computer-mouse"),
        QStringLiteral("fa-solid fa-circle"),
    };
    return candidates;
}

bool CursorIconCatalog::MatchesIconPattern(const QString& value)
{
    return IconPattern().match(value).hasMatch();
}

std::optional<QString> CursorIconCatalog::GetStylePrefix(const QString& style)
{
    const QString lower = style.toLower();
    if (lower == u"solid")
        return QStringLiteral("fa-solid");
    if (lower == u"regular")
        return QStringLiteral("fa-regular");
    if (lower == u"brands")
        return QStringLiteral("fa-brands");
    return std::nullopt;
}

QString CursorIconCatalog::NormalizeIcon(const QString& value)
{
    const QString trimmed = value.trimmed();
    return IsValidIconValue(trimmed) ? trimmed : GetFallbackIconValue();
}

// Keeps a well-formed value even when the catalogue lacks it; a malformed one cannot be valid, so
// NormalizeIcon turns it into the fallback.
QString CursorIconCatalog::CreateDisplayName(const QString& value)
{
    const QString trimmed = value.trimmed();
    return MatchesIconPattern(trimmed) ? trimmed : NormalizeIcon(trimmed);
}

bool CursorIconCatalog::IsValidIconValue(const QString& value)
{
    if (value.trimmed().isEmpty() || !MatchesIconPattern(value))
        return false;
    {
        QMutexLocker lock(&m_lock);
        const auto cached = m_validity.constFind(value);
        if (cached != m_validity.constEnd())
            return *cached;
    }
    // Runs unlocked because the source may wait for the catalogue to load. Two threads may both
    // look up the same value, and the second insert simply replaces the first.
    const bool valid = IsIconInFontAwesomeCatalog(value);
    QMutexLocker lock(&m_lock);
    m_validity.insert(value, valid);
    return valid;
}

bool CursorIconCatalog::IsIconInFontAwesomeCatalog(const QString& value) const
{
    QString style;
    QString name;
    if (!FontAwesomeCatalogue::TryParseIconValue(value, style, name))
        return false;
    const auto catalogue = m_source();
    return catalogue && catalogue->Contains(name, style);
}

QString CursorIconCatalog::GetFallbackIconValue()
{
    {
        QMutexLocker lock(&m_fallbackLock);
        if (m_fallback)
            return *m_fallback;
    }
    // Stays empty when no candidate is in the catalogue. That empty result is remembered too, as
    // the optional tells "not worked out" from "nothing found".
    QString fallback;
    for (const QString& candidate : FallbackCandidates()) {
        if (IsValidIconValue(candidate)) {
            fallback = candidate;
            break;
        }
    }
    QMutexLocker lock(&m_fallbackLock);
    m_fallback = fallback;
    return fallback;
}

QFuture<QStringList> CursorIconCatalog::GetFullIconOptionsAsync()
{
    QMutexLocker lock(&m_lock);
    if (m_fullList)
        return QtFuture::makeReadyFuture(*m_fullList);
    // Check and start share one lock, so concurrent callers cannot start two builds.
    if (!m_buildTask)
        m_buildTask = QtConcurrent::run([this] { return BuildIconOptions(); });
    return *m_buildTask;
}

QStringList CursorIconCatalog::BuildIconOptions()
{
    const auto catalogue = m_source();
    QStringList values;
    if (catalogue) {
        QSet<QString> seen;
        for (const FontAwesomeCatalogue::Entry& entry : catalogue->Entries()) {
            for (const QString& style : entry.Styles) {
                const auto prefix = GetStylePrefix(style);
                if (!prefix)
                    continue;
                const QString value = *prefix + QStringLiteral(" fa-") + entry.Name;
                if (seen.contains(value))
                    continue;
                seen.insert(value);
                values.append(value);
            }
        }
        // This locker ends with the block, before the same non-recursive mutex is taken again
        // below.
        QMutexLocker lock(&m_lock);
        for (const QString& value : values)
            m_validity.insert(value, true);
    }
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Published after sorting, so callers that find the list get it in its final order.
    QMutexLocker lock(&m_lock);
    m_fullList = values;
    return values;
}

} // namespace qzo
