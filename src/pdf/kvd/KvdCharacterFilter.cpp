/*
 * Filters text one code point at a time, reading surrogate pairs as one character and asking a
 * single predicate what may stay.
 */
#include "pdf/kvd/KvdCharacterFilter.h"

namespace qzo {

bool KvdCharacterFilter::IsAllowed(char32_t codePoint)
{
    if (codePoint < 0x20)
        return codePoint == u'\t' || codePoint == u'\n' || codePoint == u'\r';
    if (codePoint >= 0x7F && codePoint <= 0x9F)
        return false;
    if (codePoint >= 0xFDD0 && codePoint <= 0xFDEF)
        return false;
    // Ignoring the lowest bit catches the last two code points of every plane, such as U+FFFE,
    // U+FFFF and U+1FFFE.
    if ((codePoint & 0xFFFE) == 0xFFFE)
        return false;
    return codePoint <= 0x10FFFF;
}

QString KvdCharacterFilter::Clean(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1));
            if (IsAllowed(codePoint)) {
                cleaned.append(unit);
                cleaned.append(text.at(i + 1));
            }
            // The pair is kept or dropped whole, so its low half must be skipped or it would be
            // taken for an unpaired surrogate.
            ++i;
            continue;
        }
        if (unit.isSurrogate()) {
            cleaned.append(QChar(QChar::ReplacementCharacter));
            continue;
        }
        if (IsAllowed(unit.unicode()))
            cleaned.append(unit);
    }
    return cleaned;
}

} // namespace qzo
