#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qzo {

// The settings keep the Windows family names ("Arial", "Comic Sans MS", "Segoe UI", "Verdana").
// Linux has free families that look close to them; they stand in wherever a named family is not
// installed, for the window's own text and for the page.
class FontStandIns
{
public:
    // Each Windows family with the free family that stands in for it.
    static const QList<QPair<QString, QString>>& Table();

    // The stand-in for a family name (letter case ignored), or none.
    static std::optional<QString> StandInFor(const QString& family);

    // Makes the toolkit draw the stand-in when a widget asks for a family that is not installed.
    static void RegisterForWidgets();
};

} // namespace qzo
