#pragma once

#include "pdf/kvd/KvdEnums.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"

#include <QString>

namespace qzo {

// Whether a line begins with a list marker, which kind of list the marker belongs to and the
// item's text without it. Numbers, letters and roman numerals are ordered; bullets, dashes and
// check boxes unordered. A bullet drawn as a separate glyph (often from a symbol font) is found
// from the line's first word when the text alone shows no marker.
class PdfLexoraListParser
{
public:
    PdfLexoraListParser() = delete;

    struct Result
    {
        bool Accepted = false;
        KvdListKind Kind = KvdListKind::Unordered;
        QString ItemText;
        // An ordered item's ordinal without its punctuation ("4" of "4.", "b" of "(b)").
        QString Marker;
    };

    static Result TryParse(const QString& text);
    // The text form first, then the first word of a positioned line.
    static Result TryParse(const PdfLexoraTextLine& line);

    // Whether one word is a list marker by itself, and of which kind.
    static bool TryGetMarkerKind(const PdfLexoraWord& word, KvdListKind& kind);

    // 1 to 3 decimal digits.
    static bool IsBareNumberMarker(const QString& text);
    // The next word starts clearly apart from the marker (a tab stop, not a word space).
    static bool HasDetachedMarkerSpacing(const PdfLexoraWord& marker, const PdfLexoraWord& next);
    static bool IsSymbolFont(const QString& fontName);

    // The 32 characters that are a bullet when they stand alone.
    static bool IsMarkerCharacter(QChar character);

private:
    static Result TryParseWords(const PdfLexoraTextLine& line);
};

} // namespace qzo
