/*
 * Rates how much a line looks like a heading, from 0 upwards to at most 1. Score first rejects
 * text that cannot be a heading, then adds and subtracts fixed weights, using size and spacing for
 * positioned lines and the surrounding breaks for the others. The text predicates below serve both
 * branches, and CanBeHeadingText offers the same kind of gate for plain text without a line.
 * Numbered headings are recognised before the sentence tests, so a numbered title is not discarded
 * for ending like a sentence.
 */
#include "pdf/blocks/PdfLexoraHeadingClassifier.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraLineText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

constexpr qsizetype MaxHeadingCharacters = 95;
constexpr qint32 MaxHeadingWords = 10;

QStringList SplitWords(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t]"));
    // Skipping empty parts guarantees that each word has a first character, which
    // LooksLikeTitleCase reads without checking.
    return text.split(separators, Qt::SkipEmptyParts);
}

bool IsUppercaseLetter(QChar character)
{
    return character.category() == QChar::Letter_Uppercase;
}

} // namespace

double PdfLexoraHeadingClassifier::Score(const PdfLexoraTextLine& line, const PdfLexoraTextLine* previous,
                                         const PdfLexoraTextLine* next, bool afterBreak, bool followedByBreak,
                                         double h) const
{
    const QString& text = line.Text();
    if (!HasLetters(text) || IsSentenceLike(text) || text.size() > MaxHeadingCharacters
        || line.WordCount() > MaxHeadingWords)
        return 0.0;
    if (!line.HasPosition())
        return ScoreWithoutPosition(line, afterBreak, followedByBreak);
    return ScorePositioned(line, previous, next, afterBreak, h);
}

double PdfLexoraHeadingClassifier::ScorePositioned(const PdfLexoraTextLine& line, const PdfLexoraTextLine* previous,
                                                   const PdfLexoraTextLine* next, bool afterBreak, double h)
{
    const QString& text = line.Text();
    const qint32 n = line.WordCount();
    const double height = line.Height();
    const bool large = height >= 1.28 * h;
    const bool prominent = line.IsBold() || (line.FontSize() > 0.0 && line.FontSize() >= 0.95 * h);

    double score = 0.1;
    // Size adds gradually: a height of 15 with h = 10 gives 0.5 * 0.45 = 0.225. The cap of 0.35 is
    // reached at about 1.78 times h.
    if (large)
        score += std::min(0.35, (height / std::max(1.0, h) - 1.0) * 0.45);

    if (line.IsBold() && n <= 8)
        score += 0.16;
    if (prominent && n <= 4)
        score += 0.08;

    // A missing neighbour gets a gap just large enough for the spacing tests, so the first or last
    // line is treated as standing free.
    const double gapAbove = previous ? PdfLexoraTextLineMetrics::VerticalGap(*previous, line) : 1.35 * h;
    const double gapBelow = next ? PdfLexoraTextLineMetrics::VerticalGap(line, *next) : h;
    if (gapAbove >= 1.35 * h && gapBelow >= 0.45 * h)
        score += 0.25;
    if (afterBreak)
        score += 0.1;
    // The word-count bonuses add up: a line of four words or fewer collects both, 0.18 in total.
    if (n <= 8)
        score += 0.12;
    if (n <= 4)
        score += 0.06;
    if (LooksLikeTitleCase(text) || LooksLikeAllCapsHeading(text))
        score += 0.1;
    if (LooksLikeNumberedHeading(text))
        score += 0.16;
    if (gapBelow >= 0.7 * h && n <= 12)
        score += 0.08;
    // Spacing is rewarded in steps that stack. A gap above of 1.5 h and one below of 0.8 h bring
    // 0.25 + 0.08 + 0.06 = 0.39 before any bonus for prominence.
    if (gapAbove >= 0.9 * h) {
        if (n <= 12)
            score += 0.06;
        if (prominent && n <= 3)
            score += 0.08;
    }

    if (StartsWithLowercase(text))
        score -= 0.25;
    if (text.size() > 70)
        score -= 0.18;
    if (n > 8 && !large)
        score -= 0.2;
    // Sharing the left edge of the line above is typical of running text, so it counts against the
    // line unless its size already sets it apart.
    if (previous && previous->HasPosition() && std::abs(previous->Left() - line.Left()) <= 0.75 * h && !large)
        score -= 0.12;

    // The bonuses can add up to more than 1 and the penalties can push the sum below 0, so the
    // clamp is needed.
    return std::clamp(score, 0.0, 1.0);
}

double PdfLexoraHeadingClassifier::ScoreWithoutPosition(const PdfLexoraTextLine& line, bool afterBreak,
                                                        bool followedByBreak)
{
    const QString& text = line.Text();
    // Without geometry the break before the line weighs most. The highest possible sum is 0.45 +
    // 0.2 + 0.15 + 0.12 = 0.92, so no clamp is needed.
    double score = afterBreak ? 0.45 : 0.2;
    if (followedByBreak)
        score += 0.2;
    if (PdfLexoraTextLineMetrics::CountWords(text) <= 7)
        score += 0.15;
    if (LooksLikeTitleCase(text) || LooksLikeAllCapsHeading(text))
        score += 0.12;
    return score;
}

bool PdfLexoraHeadingClassifier::CanBeHeadingText(const QString& text)
{
    return HasLetters(text) && !IsSentenceLike(text) && text.size() <= MaxHeadingCharacters
        && PdfLexoraTextLineMetrics::CountWords(text) <= MaxHeadingWords;
}

bool PdfLexoraHeadingClassifier::HasLetters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), PdfLexoraTextStructureAnalyzer::IsLetter);
}

bool PdfLexoraHeadingClassifier::StartsWithLowercase(const QString& text)
{
    return PdfLexoraLineText::FirstLetterIsLowercase(text);
}

bool PdfLexoraHeadingClassifier::EndsLikeSentence(const QString& text)
{
    return PdfLexoraLineText::EndsLikeSentence(text);
}

bool PdfLexoraHeadingClassifier::LooksLikeTitleCase(const QString& text)
{
    const QStringList words = SplitWords(text);
    if (words.isEmpty())
        return false;
    const auto capitalised = std::count_if(words.cbegin(), words.cend(),
                                           [](const QString& word) { return IsUppercaseLetter(word.front()); });
    // Up to three words need one capitalised word. Beyond that half are needed, rounded down: two
    // of four, three of seven.
    const qsizetype needed = words.size() > 3 ? words.size() / 2 : 1;
    return capitalised >= needed;
}

bool PdfLexoraHeadingClassifier::LooksLikeAllCapsHeading(const QString& text)
{
    qsizetype letters = 0;
    qsizetype upper = 0;
    for (const QChar character : text) {
        // Digits and punctuation are left out of the ratio, so "SECTION 2b" has 7 capitals among 8
        // letters, 0.875, and passes.
        if (!PdfLexoraTextStructureAnalyzer::IsLetter(character))
            continue;
        ++letters;
        if (IsUppercaseLetter(character))
            ++upper;
    }
    if (letters == 0)
        return false;
    return static_cast<double>(upper) / static_cast<double>(letters) >= 0.75
        && PdfLexoraTextLineMetrics::CountWords(text) <= 10;
}

bool PdfLexoraHeadingClassifier::LooksLikeNumberedHeading(const QString& text)
{
    const QString trimmed = PdfLexoraTextStructureAnalyzer::TrimWhiteSpace(text);
    const qsizetype space = trimmed.indexOf(u' ');
    // Also catches text without a space, where indexOf returns -1. The number may take up to eight
    // characters, dots included.
    if (space < 1 || space > 8)
        return false;

    QString number = trimmed.left(space);
    // Turns "2.1." into "2.1"; a prefix made only of dots becomes empty and is rejected next.
    while (number.endsWith(u'.'))
        number.chop(1);
    if (number.isEmpty())
        return false;
    for (const QChar character : number) {
        if (character != u'.' && !PdfLexoraTextStructureAnalyzer::IsDecimalDigit(character))
            return false;
    }

    const QString rest = PdfLexoraTextStructureAnalyzer::TrimWhiteSpace(trimmed.mid(space + 1));
    // The lower-case test tells "2.1 Scope" from a quantity such as "12 apples".
    return !rest.isEmpty() && PdfLexoraTextLineMetrics::CountWords(rest) <= 8 && !StartsWithLowercase(rest);
}

bool PdfLexoraHeadingClassifier::IsSentenceLike(const QString& text)
{
    const QString trimmed = PdfLexoraTextStructureAnalyzer::TrimWhiteSpace(text);
    // Numbered headings leave here, so "3. Results are shown." is not treated as a sentence
    // despite its full stop.
    if (trimmed.isEmpty() || LooksLikeNumberedHeading(trimmed))
        return false;
    if (EndsLikeSentence(trimmed))
        return true;
    const qint32 words = PdfLexoraTextLineMetrics::CountWords(trimmed);
    if (words > 8 && (trimmed.contains(u',') || trimmed.contains(u';')))
        return true;
    // A long line without a closing mark counts as a sentence if few of its words are capitalised.
    // One that starts in lower case is not caught here; the scoring penalises that start
    // separately.
    return words > 10 && !StartsWithLowercase(trimmed) && !LooksLikeTitleCase(trimmed);
}

} // namespace qzo
