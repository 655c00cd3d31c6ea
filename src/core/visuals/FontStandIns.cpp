/*
 * One fixed table pairs Windows font families with free ones; StandInFor looks a name up in it,
 * and RegisterForWidgets enters every pair in Qt's font substitutions.
 */
#include "core/visuals/FontStandIns.h"

#include <QFont>

namespace qzo {

const QList<QPair<QString, QString>>& FontStandIns::Table()
{
    // Debian: fonts-liberation2, fonts-comic-neue, fonts-open-sans, fonts-dejavu-core.
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")},
        {QStringLiteral("Segoe UI"), QStringLiteral("Open Sans")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
    };
    return table;
}

std::optional<QString> FontStandIns::StandInFor(const QString& family)
{
    const QString name = family.trimmed();
    for (const auto& [windowsFamily, standIn] : Table()) {
        // The whole name must match: " arial " finds Liberation Sans, "Arial Black" finds nothing.
        if (name.compare(windowsFamily, Qt::CaseInsensitive) == 0)
            return standIn;
    }
    return std::nullopt;
}

void FontStandIns::RegisterForWidgets()
{
    for (const auto& [windowsFamily, standIn] : Table()) {
        // The check keeps repeated calls from entering a pair twice.
        if (!QFont::substitutes(windowsFamily).contains(standIn))
            QFont::insertSubstitution(windowsFamily, standIn);
    }
}

} // namespace qzo
