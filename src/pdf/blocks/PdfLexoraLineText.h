#pragma once

#include <QString>

namespace qzo {

// Character-level text tests shared by the heading, paragraph, list and address stages that turn
// text lines into document blocks. White space is PdfLexoraTextStructureAnalyzer's definition.
class PdfLexoraLineText
{
public:
    PdfLexoraLineText() = delete;

    static QString TrimStart(const QString& text);
    static QString TrimEnd(const QString& text);

    // The first letter of the text is lower case; false when the text has no letter.
    static bool FirstLetterIsLowercase(const QString& text);
    // The text trimmed at its end ends with one of . ! ? , ; :
    static bool EndsLikeSentence(const QString& text);
    // The text trimmed at its end ends with one of . ! ?
    static bool EndsParagraphSentence(const QString& text);

    // The text after its last space or tab (all of it when there is none).
    static QString LastToken(const QString& text);
    // The text before its first space or tab (all of it when there is none).
    static QString FirstToken(const QString& text);

    // Split at full stops: at least two parts, the first of at least 2 characters and the last of
    // 2 to maxLastPartLength characters, all of them letters.
    static bool LooksLikeDomain(const QString& token, qsizetype maxLastPartLength);

    static bool StartsWithIgnoringCase(const QString& text, const char* prefix);
    static bool ContainsAnyOf(const QString& text, QStringView characters);

private:
    static bool EndsWithAnyOf(const QString& text, QStringView characters);
};

} // namespace qzo
