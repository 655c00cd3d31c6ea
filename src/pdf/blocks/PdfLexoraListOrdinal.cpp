/*
 * Turns a list marker into a number and a counting style. Plain numbers are tried first, then the
 * marker must be ASCII letters of one case, and those are read as a roman numeral, an alphabet
 * position or both. Where both readings are possible, the style of the list being continued
 * decides.
 */
#include "pdf/blocks/PdfLexoraListOrdinal.h"

namespace qzo {

namespace {

bool IsRomanStyle(std::optional<KvdListNumberStyle> style)
{
    return style == KvdListNumberStyle::LowerRoman || style == KvdListNumberStyle::UpperRoman;
}

} // namespace

int PdfLexoraListOrdinal::RomanValue(const QString& marker)
{
    // Ordered by falling value with each pair ahead of its smaller digit: if "i" came before "iv",
    // "iv" would leave a "v" unread.
    static constexpr struct
    {
        const char16_t* Digits;
        int Value;
    } steps[] = {{u"m", 1000}, {u"cm", 900}, {u"d", 500}, {u"cd", 400}, {u"c", 100}, {u"xc", 90}, {u"l", 50},
                 {u"xl", 40},  {u"x", 10},   {u"ix", 9},  {u"v", 5},    {u"iv", 4},  {u"i", 1}};
    // Read greedily; only a numeral written the usual way reads back to itself.
    int value = 0;
    QStringView rest(marker);
    for (const auto& step : steps) {
        const QStringView digits(step.Digits);
        int repeats = 0;
        // "xiv" takes "x" for 10 and "iv" for 4, giving 14. A fifth repeat stays in rest, so
        // "iiiii" ends as 0.
        while (rest.startsWith(digits) && repeats < 4) {
            value += step.Value;
            rest = rest.mid(digits.size());
            ++repeats;
        }
    }
    // 0 means not a numeral, which works as a signal because each step adds at least 1.
    return rest.isEmpty() ? value : 0;
}

std::optional<PdfLexoraListOrdinal::Ordinal> PdfLexoraListOrdinal::Read(const QString& marker,
                                                                       std::optional<KvdListNumberStyle> listStyle)
{
    if (marker.isEmpty())
        return std::nullopt;
    bool number = false;
    // Digits too large for an int fail here and are then refused by the letter check below.
    const int value = marker.toInt(&number);
    if (number && value >= 0)
        return Ordinal{KvdListNumberStyle::Decimal, value};

    // The alphabet position is computed by distance from "a", which holds just for ASCII letters.
    for (const QChar character : marker) {
        if (character.unicode() > 0x7F || !character.isLetter())
            return std::nullopt;
    }
    const bool upper = marker.front().isUpper();
    const QString lower = marker.toLower();
    if (lower != marker && marker.toUpper() != marker)
        return std::nullopt; // mixed case: no numbering
    const int roman = RomanValue(lower);
    const KvdListNumberStyle romanStyle = upper ? KvdListNumberStyle::UpperRoman : KvdListNumberStyle::LowerRoman;
    const KvdListNumberStyle alphaStyle = upper ? KvdListNumberStyle::UpperAlpha : KvdListNumberStyle::LowerAlpha;
    if (marker.size() == 1) {
        const int letter = lower.front().unicode() - u'a' + 1;
        if (roman == 0)
            return Ordinal{alphaStyle, letter};
        // "v" is 5 in a roman list but 22 in a lettered or decimal one.
        if (listStyle)
            return IsRomanStyle(listStyle) ? Ordinal{romanStyle, roman} : Ordinal{alphaStyle, letter};
        return lower == u"i" ? Ordinal{romanStyle, roman} : Ordinal{alphaStyle, letter};
    }
    // Several letters have no alphabet reading: "ii" is 2, "ab" is refused.
    if (roman > 0)
        return Ordinal{romanStyle, roman};
    return std::nullopt;
}

} // namespace qzo
