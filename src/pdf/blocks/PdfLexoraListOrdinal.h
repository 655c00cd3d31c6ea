#pragma once

#include "pdf/kvd/KvdEnums.h"

#include <QString>

#include <optional>

namespace qzo {

// The number an ordered list's marker stands for and how it counts: "4" is 4, "c" 3, "IV" 4. A
// single letter that is also a roman numeral (i, v, x, l, c, d, m) counts as the list it continues
// counts; a list that begins with it counts in letters, except one beginning with i or I, which
// counts in roman numerals.
class PdfLexoraListOrdinal
{
public:
    PdfLexoraListOrdinal() = delete;

    struct Ordinal
    {
        KvdListNumberStyle Style = KvdListNumberStyle::Decimal;
        int Value = 0;
    };

    // `marker` is the ordinal without its punctuation ("4", "c", "IV"); `listStyle` the style of
    // the list it would continue, none when it begins one. None when the marker counts in no way.
    static std::optional<Ordinal> Read(const QString& marker, std::optional<KvdListNumberStyle> listStyle);

private:
    static int RomanValue(const QString& lowerCaseMarker);
};

} // namespace qzo
