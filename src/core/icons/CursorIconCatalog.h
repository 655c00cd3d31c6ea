#pragma once

#include "core/icons/FontAwesomeCatalogue.h"

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qzo {

// Decides which icon values ("fa-solid fa-arrow-pointer") name an icon of the icon set, replaces
// an unknown value by a fallback, and builds once the sorted list of every icon value for the
// cursor-icon picker. Safe on any thread; one lock guards the validity cache, the full list and
// the build, and it is never held while the catalogue is read.
class CursorIconCatalog
{
public:
    using CatalogueSource = std::function<std::shared_ptr<const FontAwesomeCatalogue>()>;

    // The source yields the indexed icon-set catalogue, or null when there is none.
    explicit CursorIconCatalog(CatalogueSource source);

    // The process-wide catalogue over the built-in icon set.
    static CursorIconCatalog& Shared();

    static const QStringList& FallbackCandidates();

    QString NormalizeIcon(const QString& value);
    QString CreateDisplayName(const QString& value);
    bool IsValidIconValue(const QString& value);
    bool IsIconInFontAwesomeCatalog(const QString& value) const;
    QString GetFallbackIconValue();

    // Every icon value of the icon set, sorted without regard to letter case. Built once on a
    // worker thread; every caller before the end of the build gets the same future, later callers
    // a finished one. An error while reading the catalogue becomes the future's exception.
    QFuture<QStringList> GetFullIconOptionsAsync();

    static bool MatchesIconPattern(const QString& value);
    static std::optional<QString> GetStylePrefix(const QString& style);

private:
    QStringList BuildIconOptions();

    CatalogueSource m_source;
    QMutex m_lock;
    QHash<QString, bool> m_validity;
    std::optional<QStringList> m_fullList;
    std::optional<QFuture<QStringList>> m_buildTask;
    QMutex m_fallbackLock;  // the fallback is worked out outside it; every thread reaches the same value
    std::optional<QString> m_fallback;
};

} // namespace qzo
