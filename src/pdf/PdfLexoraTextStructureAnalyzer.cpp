/*
 * Breaks text into tokens, strips edge punctuation and judges the pieces by the kinds of
 * characters they hold. Nearly every test rests on the four character predicates at the top, so a
 * change there shifts token, prose and shape results together. The shape path runs from text to
 * tokens to run-length signatures, which are then compared by edit distance and clustered. Work is
 * done on views into the caller's string, and a new string is made only when something was cut
 * off. The sole state outside the arguments is the current page token cache, if there is one.
 */
#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include "pdf/PdfLexoraPageTokenCache.h"

#include <algorithm>
#include <vector>

namespace qzo {

namespace {

// Signatures are short, so a single edit weighs heavily: "U1L4" and "U1L5" differ in one of four
// characters, giving 0.75 and a match, while "D2" and "D3" reach only 0.5 and do not match.
constexpr double kShapeNeighbourSimilarity = 0.68;
// Keeps each run length to one digit, so a signature is made of fixed pairs of class and length.
// Runs of 9 and of 14 characters look the same.
constexpr int kMaxShapeRunLength = 9;

// Narrower than IsWhiteSpace on purpose of splitting: a no-break space does not end a token,
// though CleanTokenView still trims it from the token's ends.
bool IsTokenBreak(QChar character)
{
    const char16_t unit = character.unicode();
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

} // namespace

// The ASCII shortcuts below give the same answers as the character categories, only sooner:
// tokens are tested many times over while tables are searched.
bool PdfLexoraTextStructureAnalyzer::IsDecimalDigit(QChar character)
{
    const char16_t unit = character.unicode();
    if (unit < 0x80)
        return unit >= u'0' && unit <= u'9';
    return character.category() == QChar::Number_DecimalDigit;
}

bool PdfLexoraTextStructureAnalyzer::IsLetter(QChar character)
{
    const char16_t unit = character.unicode();
    if (unit < 0x80)
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    switch (character.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

bool PdfLexoraTextStructureAnalyzer::IsLetterOrDigit(QChar character)
{
    return IsLetter(character) || IsDecimalDigit(character);
}

bool PdfLexoraTextStructureAnalyzer::IsWhiteSpace(QChar character)
{
    const char16_t unit = character.unicode();
    // These control characters do not belong to the separator categories tested below, so they
    // have to be matched by code.
    if ((unit >= 0x0009 && unit <= 0x000D) || unit == 0x0085)
        return true;
    if (unit < 0x80)
        return unit == u' ';
    switch (character.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString PdfLexoraTextStructureAnalyzer::TrimWhiteSpace(const QString& text)
{
    const QStringView trimmed = TrimWhiteSpaceView(text);
    // An unchanged size means nothing was trimmed, so the original string is returned and shares
    // its data instead of being copied.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QStringView PdfLexoraTextStructureAnalyzer::TrimWhiteSpaceView(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsWhiteSpace(text.at(start)))
        ++start;
    // Stopping at start matters for blank text: the first loop has already moved start to the end,
    // and the slice is then empty rather than negative in length.
    while (end > start && IsWhiteSpace(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

bool PdfLexoraTextStructureAnalyzer::IsBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), IsWhiteSpace);
}

// Signs such as '-', '%' and '$' are not in the set, so "(-5%)," is cleaned to "-5%" and keeps its
// meaning as a value.
bool PdfLexoraTextStructureAnalyzer::IsCleaningCharacter(QChar character)
{
    switch (character.unicode()) {
    case u',':
    case u'.':
    case u';':
    case u':':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'"':
    case u'\'':
        return true;
    default:
        return false;
    }
}

bool PdfLexoraTextStructureAnalyzer::IsSentencePunctuationMark(QChar character)
{
    const char16_t unit = character.unicode();
    return unit == u',' || unit == u'.' || unit == u':' || unit == u';';
}

template <typename Visit>
void PdfLexoraTextStructureAnalyzer::ForEachCleanedToken(const QString& text, Visit&& visit)
{
    qsizetype tokenStart = 0;
    const qsizetype length = text.size();
    // The loop runs one step past the last character so that the end of the text closes the final
    // token just as a break would. The index < length test must come first, or that step would
    // read out of range.
    for (qsizetype index = 0; index <= length; ++index) {
        if (index < length && !IsTokenBreak(text.at(index)))
            continue;
        // Two breaks in a row leave an empty span, which is skipped here. A part made of
        // punctuation alone, such as "()", is dropped after cleaning instead.
        if (index > tokenStart) {
            const QStringView cleaned = CleanTokenView(QStringView(text).sliced(tokenStart, index - tokenStart));
            if (!cleaned.isEmpty())
                visit(cleaned);
        }
        tokenStart = index + 1;
    }
}

QStringList PdfLexoraTextStructureAnalyzer::Tokenize(const QString& text)
{
    // The splitter is handed to the cache, so tokens are produced by the same code with or without
    // one.
    if (PdfLexoraPageTokenCache* cache = PdfLexoraPageTokenCache::Current())
        return cache->Tokens(text, &TokenizeOnce);
    return TokenizeOnce(text);
}

QStringList PdfLexoraTextStructureAnalyzer::TokenizeOnce(const QString& text)
{
    QStringList tokens;
    ForEachCleanedToken(text, [&](QStringView cleaned) {
        // Equal sizes mean the whole text is one token and can be shared. Otherwise the view is
        // copied, because it points into text and must not outlive it.
        tokens.append(cleaned.size() == text.size() ? text : cleaned.toString());
    });
    return tokens;
}

QString PdfLexoraTextStructureAnalyzer::CleanToken(const QString& token)
{
    const QStringView cleaned = CleanTokenView(token);
    return cleaned.size() == token.size() ? token : cleaned.toString();
}

QStringView PdfLexoraTextStructureAnalyzer::CleanTokenView(QStringView token)
{
    // White space is trimmed once, before the punctuation, so space uncovered by the second step
    // stays: "( 12 )" becomes " 12 " and needs another cleaning to become "12". Cleaning twice can
    // therefore give a different result from cleaning once.
    const QStringView trimmed = TrimWhiteSpaceView(token);
    qsizetype start = 0;
    qsizetype end = trimmed.size();
    while (start < end && IsCleaningCharacter(trimmed.at(start)))
        ++start;
    while (end > start && IsCleaningCharacter(trimmed.at(end - 1)))
        --end;
    return trimmed.sliced(start, end - start);
}

PdfLexoraTextStructureAnalyzer::TokenCounts PdfLexoraTextStructureAnalyzer::CountTokens(const QString& text)
{
    // Nothing from this call feeds the counts; the text is walked again below whether or not a
    // cache is active.
    if (PdfLexoraPageTokenCache* cache = PdfLexoraPageTokenCache::Current())
        cache->Read(text);
    TokenCounts counts;
    // The token Tokenize keeps is the cleaned part; IsValueLikeToken cleans it once more.
    ForEachCleanedToken(text, [&counts](QStringView cleaned) {
        ++counts.Tokens;
        // For "Total 12.50 kg" this ends with three tokens, one of them value-like.
        if (IsValueLikeTokenView(cleaned))
            ++counts.ValueLike;
    });
    return counts;
}

bool PdfLexoraTextStructureAnalyzer::IsValueLikeToken(const QString& token)
{
    return IsValueLikeTokenView(token);
}

// One digit anywhere is enough, so "A4" counts. Without a digit, a character inside the token that
// is neither letter nor digit also counts, as in "n/a" or a lone "-".
bool PdfLexoraTextStructureAnalyzer::IsValueLikeTokenView(QStringView token)
{
    const QStringView cleaned = CleanTokenView(token);
    if (cleaned.isEmpty())
        return false;
    if (std::any_of(cleaned.cbegin(), cleaned.cend(), IsDecimalDigit))
        return true;
    // As HasInternalSeparator of the cleaned token, which cleans it once more.
    return HasInternalSeparatorView(cleaned);
}

// Accepts words of three or more letters that are not all capitals: "the" passes, while "kg" is
// too short, "USD" is all upper case and "don't" holds an apostrophe. Letters of scripts without
// case pass, since they are not in the upper-case category.
bool PdfLexoraTextStructureAnalyzer::IsProseLikeToken(const QString& token)
{
    const QStringView cleaned = CleanTokenView(token);
    if (cleaned.size() < 3)
        return false;
    if (!std::all_of(cleaned.cbegin(), cleaned.cend(), IsLetter))
        return false;
    return !std::all_of(cleaned.cbegin(), cleaned.cend(),
                        [](QChar c) { return c.category() == QChar::Letter_Uppercase; });
}

bool PdfLexoraTextStructureAnalyzer::HasInternalSeparator(const QString& token)
{
    return HasInternalSeparatorView(token);
}

bool PdfLexoraTextStructureAnalyzer::HasInternalSeparatorView(QStringView token)
{
    const QStringView cleaned = CleanTokenView(token);
    return std::any_of(cleaned.cbegin(), cleaned.cend(), [](QChar c) { return !IsLetterOrDigit(c); });
}

// Looks for two sentence marks anywhere, or a closing full stop that does not follow a digit.
// "One, two, three" and "Done." pass; "Red, blue" has just one mark and "Total 12." ends in a
// number, so both fail. Question and exclamation marks play no part.
bool PdfLexoraTextStructureAnalyzer::HasSentencePunctuation(const QString& text)
{
    int count = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (IsSentencePunctuation(text, index) && ++count >= 2)
            return true;
    }

    // Trailing white space is skipped so that "Done. " is judged by its full stop.
    qsizetype end = text.size();
    while (end > 0 && IsWhiteSpace(text.at(end - 1)))
        --end;
    if (end == 0)
        return false;
    const QString head = text.left(end);
    return head.back() == u'.' && !EndsWithNumericValuePunctuation(head);
}

bool PdfLexoraTextStructureAnalyzer::HasSentencePunctuationMark(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), IsSentencePunctuationMark);
}

bool PdfLexoraTextStructureAnalyzer::IsSentencePunctuation(const QString& text, qsizetype index)
{
    if (!IsSentencePunctuationMark(text.at(index)))
        return false;
    // A mark with no digit before it counts at once. After a digit it may belong to a number:
    // "3,5" and "10:30" are ruled out by the digit that follows, and the other cases depend on
    // what comes next.
    const bool previousIsDigit = index > 0 && IsDecimalDigit(text.at(index - 1));
    if (!previousIsDigit)
        return true;
    const bool nextIsDigit = index + 1 < text.size() && IsDecimalDigit(text.at(index + 1));
    if (nextIsDigit)
        return false;
    return !IsMeasurementTrailingPunctuation(text, index);
}

// Decides whether a mark after a number merely closes it. Symbols are passed over until white
// space, a letter, a digit or the end is met, so the full stop in "(12.)" trails the number,
// whereas the one in "12.a" does not.
bool PdfLexoraTextStructureAnalyzer::IsMeasurementTrailingPunctuation(const QString& text, qsizetype index)
{
    for (qsizetype next = index + 1; next < text.size(); ++next) {
        const QChar character = text.at(next);
        if (IsWhiteSpace(character))
            return true;
        if (IsLetterOrDigit(character))
            return false;
    }
    return true;
}

bool PdfLexoraTextStructureAnalyzer::EndsWithNumericValuePunctuation(const QString& text)
{
    const qsizetype length = text.size();
    return length >= 2 && text.at(length - 1) == u'.' && IsDecimalDigit(text.at(length - 2));
}

// Digits give D, upper-case letters U, other letters L and the rest S. Title-case letters and
// letters without case fall under L.
QChar PdfLexoraTextStructureAnalyzer::GetCharacterClass(QChar character)
{
    if (IsDecimalDigit(character))
        return u'D';
    if (character.category() == QChar::Letter_Uppercase)
        return u'U';
    if (IsLetter(character))
        return u'L';
    return u'S';
}

// Encodes the cleaned token as runs of character class and length, so that different values of the
// same format compare equal: "INV-2041" and "ABC-7730" both give "U3S1D4".
QString PdfLexoraTextStructureAnalyzer::GetTokenShapeSignature(const QString& token)
{
    const QString cleaned = CleanToken(token);
    QString signature;
    if (cleaned.isEmpty())
        return signature;

    auto appendRun = [&signature](QChar characterClass, int run) {
        signature.append(characterClass);
        signature.append(QChar(u'0' + std::min(run, kMaxShapeRunLength)));
    };
    QChar current = GetCharacterClass(cleaned.at(0));
    int run = 1;
    for (qsizetype index = 1; index < cleaned.size(); ++index) {
        const QChar characterClass = GetCharacterClass(cleaned.at(index));
        if (characterClass == current) {
            ++run;
            continue;
        }
        appendRun(current, run);
        current = characterClass;
        run = 1;
    }
    // The loop writes a run only when the class changes, so the last run is still pending here.
    appendRun(current, run);
    return signature;
}

QString PdfLexoraTextStructureAnalyzer::GetTextShapeSignature(const QString& text)
{
    QString signature;
    // Token signatures are joined by single spaces, so "Net 12.50" gives "U1L2 D2S1D2". The spaces
    // take part in the later edit distance.
    for (const QString& token : Tokenize(text)) {
        if (!signature.isEmpty())
            signature.append(u' ');
        signature.append(GetTokenShapeSignature(token));
    }
    return signature;
}

// Texts without tokens are left out and do not lower the ratio. At least two signatures must
// remain, since a single one would match itself and reach a ratio of 1.
bool PdfLexoraTextStructureAnalyzer::IsStructurallyConsistentTextSet(const QStringList& texts, double threshold)
{
    QStringList signatures;
    for (const QString& text : texts) {
        QString signature = GetTextShapeSignature(text);
        if (!signature.isEmpty())
            signatures.append(std::move(signature));
    }
    if (signatures.size() < 2)
        return false;
    return CalculateBestShapeClusterRatio(signatures) >= threshold;
}

double PdfLexoraTextStructureAnalyzer::CalculateBestShapeClusterRatio(const QStringList& signatures)
{
    if (signatures.isEmpty())
        return 0.0;
    qsizetype best = 1;
    // Each signature is tried as the centre of a cluster and counts itself as a neighbour. Members
    // need to resemble the centre, not one another. With three signatures of which two are alike,
    // the result is 2/3. The cost grows with the square of the list size.
    for (const QString& signature : signatures) {
        const auto neighbours = std::count_if(signatures.cbegin(), signatures.cend(), [&](const QString& other) {
            return CalculateShapeSimilarity(signature, other) >= kShapeNeighbourSimilarity;
        });
        best = std::max<qsizetype>(best, neighbours);
    }
    return static_cast<double>(best) / static_cast<double>(signatures.size());
}

double PdfLexoraTextStructureAnalyzer::CalculateShapeSimilarity(const QString& first, const QString& second)
{
    if (first == second)
        return 1.0;
    // The edit distance cannot exceed the longer length, so dividing by it keeps the similarity
    // between 0 and 1.
    const qsizetype longer = std::max(first.size(), second.size());
    if (longer == 0)
        return 1.0;
    const double distance = CalculateLevenshteinDistance(first, second);
    return std::max(0.0, 1.0 - distance / static_cast<double>(longer));
}

int PdfLexoraTextStructureAnalyzer::CalculateLevenshteinDistance(const QString& first, const QString& second)
{
    // Two rows of the classic edit-distance table are enough to reach its last cell.
    const qsizetype columns = second.size();
    // The extra cell stands for the empty prefix of second, which lets row and column zero hold
    // plain insert and delete costs.
    std::vector<int> previous(static_cast<std::size_t>(columns) + 1);
    std::vector<int> current(previous.size());
    for (qsizetype column = 0; column <= columns; ++column)
        previous[static_cast<std::size_t>(column)] = static_cast<int>(column);
    for (qsizetype row = 1; row <= first.size(); ++row) {
        current[0] = static_cast<int>(row);
        for (qsizetype column = 1; column <= columns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            const int substitution = first.at(row - 1) == second.at(column - 1) ? 0 : 1;
            // The three choices are dropping a character of first, inserting one of second, and
            // replacing or keeping the current one.
            current[c] = std::min({previous[c] + 1, current[c - 1] + 1, previous[c - 1] + substitution});
        }
        // After the swap the finished row is in previous, which is why the result is read from
        // there. With an empty first the loop never runs, and the initial row already gives the
        // length of second.
        std::swap(previous, current);
    }
    return previous[static_cast<std::size_t>(columns)];
}

} // namespace qzo
