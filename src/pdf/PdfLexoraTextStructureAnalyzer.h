#pragma once

#include <QString>
#include <QStringList>

namespace qzo {

// Token-level text helpers shared by the table detectors, the table-building kit and the
// document output of the PDF conversion. Every length, index and character test works per
// UTF-16 code unit; a surrogate half is neither letter nor digit. A null text counts as empty.
class PdfLexoraTextStructureAnalyzer
{
public:
    PdfLexoraTextStructureAnalyzer() = delete;

    // Splits at space, tab, CR and LF only; cleans every part and drops the empty ones.
    // Within a PdfLexoraPageTokenCache, each text is split once and the work is counted.
    static QStringList Tokenize(const QString& text);
    // Trims white space, then the cleaning set (, . ; : ( ) [ ] { } " ') from both ends.
    static QString CleanToken(const QString& token);

    static bool IsValueLikeToken(const QString& token);
    // The tokens Tokenize finds in a text and how many of them IsValueLikeToken accepts, without
    // making a string of each token.
    struct TokenCounts
    {
        int Tokens = 0;
        int ValueLike = 0;
    };
    static TokenCounts CountTokens(const QString& text);
    static bool IsProseLikeToken(const QString& token);
    static bool HasSentencePunctuation(const QString& text);
    // True when the text holds a comma, full stop, colon or semicolon; without one,
    // HasSentencePunctuation is false for it and for any text joined from it.
    static bool HasSentencePunctuationMark(const QString& text);
    static bool HasInternalSeparator(const QString& token);

    static QString GetTextShapeSignature(const QString& text);
    static bool IsStructurallyConsistentTextSet(const QStringList& texts, double threshold);
    static double CalculateBestShapeClusterRatio(const QStringList& signatures);
    static double CalculateShapeSimilarity(const QString& first, const QString& second);

    // Character terms the analyzer is built on; other PDF stages use the same definitions.
    static bool IsDecimalDigit(QChar character);
    static bool IsLetter(QChar character);
    static bool IsLetterOrDigit(QChar character);
    static bool IsWhiteSpace(QChar character);
    static QString TrimWhiteSpace(const QString& text);
    // True for a null or empty text and for one made of white space only.
    static bool IsBlank(const QString& text);

private:
    static QStringView CleanTokenView(QStringView token);
    // Calls `visit(cleaned)` for every part of the text between breaks that stays non-empty
    // when cleaned, in order.
    template <typename Visit>
    static void ForEachCleanedToken(const QString& text, Visit&& visit);
    static bool HasInternalSeparatorView(QStringView token);
    static bool IsValueLikeTokenView(QStringView token);
    static QStringView TrimWhiteSpaceView(QStringView text);
    static bool IsCleaningCharacter(QChar character);
    static bool IsSentencePunctuationMark(QChar character);
    static bool IsSentencePunctuation(const QString& text, qsizetype index);
    static bool IsMeasurementTrailingPunctuation(const QString& text, qsizetype index);
    static bool EndsWithNumericValuePunctuation(const QString& text);
    static QString GetTokenShapeSignature(const QString& token);
    static QChar GetCharacterClass(QChar character);
    static int CalculateLevenshteinDistance(const QString& first, const QString& second);

private:
    static QStringList TokenizeOnce(const QString& text);
};

} // namespace qzo
