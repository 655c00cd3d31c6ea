#pragma once

#include "core/Color.h"

#include <QList>
#include <QString>

#include <optional>

namespace qzo {

// The known colour names: the SVG colour keywords with the "gray" spellings, plus Transparent.
class NamedColors
{
public:
    struct Entry
    {
        const char* Name;
        quint32 Argb;
    };

    // Every name in alphabetical order, in the letter case it is written in.
    static const QList<Entry>& All();

    // The colour of a name, letter case ignored.
    static std::optional<Color> Find(const QString& name);

    // The name written for a colour: the alphabetically first name with that exact value.
    static std::optional<QString> NameOf(Color color);
};

}  // namespace qzo
