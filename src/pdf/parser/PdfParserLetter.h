#pragma once

#include "pdf/parser/PdfParserRect.h"

#include <QString>

namespace qzo {

// One glyph as the parser reads it: its character, the index of its font's name in the font
// table of its page (-1 when the parser reports no font), its box, the start of its baseline (the
// origin the glyph is drawn from) and its point size. A letter drawn on a rotated baseline keeps
// the box around its quad. Plain data: a page's letters are held and copied without strings.
// FontIndex means something only beside the PdfParserPageText of the letter's page.
struct PdfParserLetter
{
    char32_t Code = 0;
    int FontIndex = -1;
    PdfParserRect Box;
    double OriginX = 0.0;
    double OriginY = 0.0;
    double PointSize = 0.0;

    // The letter's text: its character in UTF-16, as QString::fromUcs4 reads the one code.
    QString Text() const;
    // Appends the letter's text to `text`.
    void AppendTextTo(QString& text) const;
    // True when the letter's texts are equal.
    bool HasSameText(const PdfParserLetter& other) const;
    // True when the text is empty or white space only (what trimming would leave empty).
    bool IsWhiteSpace() const;

private:
    // A code in Unicode's range other than the byte order mark: its text is its own UTF-16 (a
    // lone surrogate stays one unit). Reading the other codes as one is left to QString.
    static bool IsPlainCode(char32_t code) { return code <= 0x10FFFF && code != 0xFEFF; }
};

inline QString PdfParserLetter::Text() const
{
    QString text;
    AppendTextTo(text);
    return text;
}

inline void PdfParserLetter::AppendTextTo(QString& text) const
{
    if (!IsPlainCode(Code)) {
        text += QString::fromUcs4(&Code, 1);
    } else if (Code <= 0xFFFF) {
        text += QChar(char16_t(Code));
    } else {
        const QChar pair[2] = {QChar(QChar::highSurrogate(Code)), QChar(QChar::lowSurrogate(Code))};
        text.append(pair, 2);
    }
}

inline bool PdfParserLetter::HasSameText(const PdfParserLetter& other) const
{
    if (Code == other.Code)
        return true;
    // Distinct plain codes spell distinct texts; other codes may read as the same text.
    if (IsPlainCode(Code) && IsPlainCode(other.Code))
        return false;
    return Text() == other.Text();
}

inline bool PdfParserLetter::IsWhiteSpace() const
{
    if (IsPlainCode(Code))
        return Code <= 0xFFFF && QChar(char16_t(Code)).isSpace(); // a surrogate pair is no space
    const QString text = Text();
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace qzo
