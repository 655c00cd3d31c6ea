/*
 * Answers small questions about a piece of text by looking at its ends, its first letter or its
 * parts between separators. Both sentence tests share one helper, which trims white space off the
 * end before looking at the last character. Nothing is kept between calls, and the text passed in
 * is left unchanged.
 */
#include "pdf/blocks/PdfLexoraLineText.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <QStringList>

namespace qzo {

namespace {

// Narrower than the white space the trimming uses: a no-break space does not separate tokens.
bool IsSpaceOrTab(QChar character)
{
    return character == u' ' || character == u'\t';
}

} // namespace

QString PdfLexoraLineText::TrimStart(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && PdfLexoraTextStructureAnalyzer::IsWhiteSpace(text.at(start)))
        ++start;
    return text.mid(start);
}

QString PdfLexoraLineText::TrimEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && PdfLexoraTextStructureAnalyzer::IsWhiteSpace(text.at(end - 1)))
        --end;
    return text.left(end);
}

bool PdfLexoraLineText::FirstLetterIsLowercase(const QString& text)
{
    for (const QChar character : text) {
        // Digits, quotes and brackets before the first letter are skipped, so "3) apple" counts as
        // lower case.
        if (PdfLexoraTextStructureAnalyzer::IsLetter(character))
            return character.category() == QChar::Letter_Lowercase;
    }
    return false;
}

bool PdfLexoraLineText::EndsWithAnyOf(const QString& text, QStringView characters)
{
    const QString trimmed = TrimEnd(text);
    // The empty test must come first, because back() needs at least one character.
    return !trimmed.isEmpty() && characters.contains(trimmed.back());
}

bool PdfLexoraLineText::EndsLikeSentence(const QString& text)
{
    return EndsWithAnyOf(text, u".!?,;:");
}

bool PdfLexoraLineText::EndsParagraphSentence(const QString& text)
{
    return EndsWithAnyOf(text, u".!?");
}

QString PdfLexoraLineText::LastToken(const QString& text)
{
    for (qsizetype index = text.size() - 1; index >= 0; --index) {
        // A text that ends in a space gives an empty token, not the word before the space.
        if (IsSpaceOrTab(text.at(index)))
            return text.mid(index + 1);
    }
    return text;
}

QString PdfLexoraLineText::FirstToken(const QString& text)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (IsSpaceOrTab(text.at(index)))
            return text.left(index);
    }
    return text;
}

bool PdfLexoraLineText::LooksLikeDomain(const QString& token, qsizetype maxLastPartLength)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() < 2 || parts.front().size() < 2)
        return false;
    const QString& last = parts.back();
    if (last.size() < 2 || last.size() > maxLastPartLength)
        return false;
    // Parts between the first and the last are not looked at. With a limit of 6, "ab.c.org"
    // passes, while "3.14" fails on its one-character first part.
    for (const QChar character : last) {
        if (!PdfLexoraTextStructureAnalyzer::IsLetter(character))
            return false;
    }
    return true;
}

bool PdfLexoraLineText::StartsWithIgnoringCase(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool PdfLexoraLineText::ContainsAnyOf(const QString& text, QStringView characters)
{
    for (const QChar character : characters) {
        if (text.contains(character))
            return true;
    }
    return false;
}

} // namespace qzo
