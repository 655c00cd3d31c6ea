/*
 * Reads a page's text in two independent ways. The positioned way turns the parser's words into
 * PdfLexoraWord records, orders them from the top of the page down, removes duplicates and lets
 * the page builder group them; an exception there becomes an empty result and a message. The
 * fallback way tries up to three plain-text sources and cuts the first non-blank one into lines
 * without position. Neither way calls the other, so the choice is the caller's. Both pass their
 * text through NormalizeExtractedText, so that character references and no-break spaces come out
 * alike.
 */
#include "pdf/extraction/PdfLexoraTextExtractor.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/extraction/PdfLexoraDuplicateWordFilter.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcTextExtractor, "qzo.pdf.text")

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The named references that occur in extracted text; numeric references cover the rest.
QString DecodeNamedEntity(const QString& name)
{
    // Names are looked up with their case, so "AMP" is unknown. The table is built on the first
    // call and kept.
    static const QHash<QString, QChar> entities = {
        {QStringLiteral("amp"), QChar(u'&')},     {QStringLiteral("lt"), QChar(u'<')},
        {QStringLiteral("gt"), QChar(u'>')},      {QStringLiteral("quot"), QChar(u'"')},
        {QStringLiteral("apos"), QChar(u'\'')},   {QStringLiteral("nbsp"), QChar(0x00A0)},
        {QStringLiteral("shy"), QChar(0x00AD)},   {QStringLiteral("copy"), QChar(0x00A9)},
        {QStringLiteral("reg"), QChar(0x00AE)},   {QStringLiteral("trade"), QChar(0x2122)},
        {QStringLiteral("hellip"), QChar(0x2026)}, {QStringLiteral("ndash"), QChar(0x2013)},
        {QStringLiteral("mdash"), QChar(0x2014)}, {QStringLiteral("lsquo"), QChar(0x2018)},
        {QStringLiteral("rsquo"), QChar(0x2019)}, {QStringLiteral("ldquo"), QChar(0x201C)},
        {QStringLiteral("rdquo"), QChar(0x201D)}, {QStringLiteral("bull"), QChar(0x2022)},
        {QStringLiteral("euro"), QChar(0x20AC)},  {QStringLiteral("deg"), QChar(0x00B0)},
        {QStringLiteral("sect"), QChar(0x00A7)},  {QStringLiteral("para"), QChar(0x00B6)},
        {QStringLiteral("middot"), QChar(0x00B7)}, {QStringLiteral("times"), QChar(0x00D7)},
        {QStringLiteral("divide"), QChar(0x00F7)},
    };
    const auto found = entities.constFind(name);
    // A null string means an unknown name; the caller tells it apart by isNull.
    return found == entities.constEnd() ? QString() : QString(*found);
}

// Works in a single pass and does not scan its own output again: "&amp;lt;" becomes "&lt;" and not
// "<".
QString DecodeCharacterReferences(const QString& text)
{
    if (!text.contains(QLatin1Char('&'))) {
        return text;
    }
    // The digit limits keep the number within a uint: at most 9999999 in decimal or FFFFFF in
    // hexadecimal. The closing semicolon is required, so a bare "&" in running text does not
    // match.
    static const QRegularExpression reference(QStringLiteral("&(?:#([0-9]{1,7})|#[xX]([0-9a-fA-F]{1,6})|([A-Za-z][A-Za-z0-9]{1,31}));"));
    QString result;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString replacement;
        // Group 1 is a decimal number, group 2 a hexadecimal one and group 3 a name. For example,
        // "&#8211;" gives code 8211, which is U+2013.
        if (match.hasCaptured(1) || match.hasCaptured(2)) {
            bool ok = false;
            const uint code = match.hasCaptured(1) ? match.captured(1).toUInt(&ok, 10) : match.captured(2).toUInt(&ok, 16);
            // Zero, lone surrogates and values past the end of Unicode leave the replacement null,
            // so that "&#55296;" (U+D800) stays in the text as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            replacement = DecodeNamedEntity(match.captured(3));
        }
        if (replacement.isNull()) {
            continue; // not a reference we know: keep the text as it is
        }
        // `last` has not moved past references that were skipped, so this piece carries them along
        // unchanged.
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += replacement;
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

// One value of each of the word's letters.
std::vector<double> LetterValues(const PdfParserWord& word, double PdfParserLetter::*value)
{
    std::vector<double> values;
    values.reserve(word.Letters.size());
    for (const PdfParserLetter& letter : word.Letters) {
        values.push_back(letter.*value);
    }
    return values;
}

} // namespace

double PdfLexoraTextExtractor::Median(const std::vector<double>& values)
{
    return PdfLexoraTableStatistics::Median(values, 0.0);
}

// Decoding comes first because "A&nbsp;B" holds no U+00A0 before it; the replacement then gives "A
// B".
QString PdfLexoraTextExtractor::NormalizeExtractedText(const QString& text)
{
    QString decoded = DecodeCharacterReferences(text);
    decoded.replace(QChar(0x00A0), QLatin1Char(' '));
    return decoded.trimmed();
}

// The median keeps one odd letter from setting the word's size: 10, 10 and 24 give 10.
double PdfLexoraTextExtractor::GetPointSize(const PdfParserWord& word)
{
    return PdfLexoraTextExtractor::Median(LetterValues(word, &PdfParserLetter::PointSize));
}

double PdfLexoraTextExtractor::GetBaselineY(const PdfParserWord& word)
{
    // A baseline set below the page's bottom edge lies under 0, and is kept as it is.
    return PdfLexoraTableStatistics::MedianOfPositions(LetterValues(word, &PdfParserLetter::OriginY), 0.0);
}

// The weight is judged by the font's name alone, in any case of letters; an empty name counts as
// not bold.
bool PdfLexoraTextExtractor::IsBold(const QString& fontName)
{
    for (const char* marker : {"bold", "black", "heavy", "demi"}) {
        if (fontName.contains(QLatin1String(marker), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

std::vector<PdfLexoraWord> PdfLexoraTextExtractor::RemoveDuplicateWords(const std::vector<PdfLexoraWord>& words)
{
    return PdfLexoraDuplicateWordFilter::Filter(words);
}

// An empty list is not a failure by itself: a page without words gives no lines and no warning.
PdfLexoraTextLineList PdfLexoraTextExtractor::TryExtractPositionedLines(const IPdfParserPage& page) const
{
    QString failure;
    PdfLexoraTextLineList lines = ExtractPositionedLines(page, failure);
    if (!failure.isEmpty())
        LogPositionedFailure(failure);
    return lines;
}

void PdfLexoraTextExtractor::LogPositionedFailure(const QString& failure)
{
    // Without noquote the message would be logged in quotation marks, with special characters
    // escaped.
    qCWarning(lcTextExtractor).noquote() << failure;
}

PdfLexoraTextLineList PdfLexoraTextExtractor::ExtractPositionedLines(const IPdfParserPage& page,
                                                                    QString& failure) const
{
    // Cleared first, so that a caller reusing the string does not take an earlier page's message
    // for this one's.
    failure.clear();
    try {
        std::vector<PdfParserWord> parserWords = page.NearestNeighbourWords();
        std::vector<PdfLexoraWord> words;
        words.reserve(parserWords.size());
        qint32 index = 0;
        for (const PdfParserWord& parserWord : parserWords) {
            PdfLexoraWord word;
            word.Text = NormalizeExtractedText(parserWord.Text);
            word.FontName = parserWord.FontName.isNull() ? QString() : parserWord.FontName;
            word.Left = parserWord.Box.Left;
            word.Right = parserWord.Box.Right;
            word.Top = parserWord.Box.Top;
            word.Bottom = parserWord.Box.Bottom;
            word.PointSize = GetPointSize(parserWord);
            word.IsBold = IsBold(word.FontName);
            word.BaselineY = GetBaselineY(parserWord);
            // Counts blank words as well, though they are dropped below: "A", " ", "B" leave the
            // indexes 0 and 2. Later sorting uses the index to settle ties and the pool uses it to
            // recognise a word.
            word.SourceIndex = index++;
            // Tested after normalization, so a word made up only of no-break spaces is dropped
            // too.
            if (!IsBlank(word.Text)) {
                words.push_back(std::move(word));
            }
        }
        // The parser's words hold copies of their letters: a long page's lines are built without them.
        std::vector<PdfParserWord>().swap(parserWords);
        // y grows upwards, so the greater centre comes first; words of equal centre go from left
        // to right, and full ties keep the parser's order.
        std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
            const int byCentre = PdfLexoraNumerics::CompareDoubles(a.CenterY(), b.CenterY());
            if (byCentre != 0) {
                return byCentre > 0;
            }
            return PdfLexoraNumerics::IsLess(a.Left, b.Left);
        });
        const std::vector<PdfLexoraWord> kept = RemoveDuplicateWords(words);
        // The swap gives the memory back before the lines are built; clear() would keep the
        // capacity.
        std::vector<PdfLexoraWord>().swap(words);
        return m_pageBuilder.BuildLines(kept);
    } catch (const std::exception& error) {
        // The error text is filled in last, so that a "%1" inside it is not taken for a
        // placeholder.
        failure = QStringLiteral("Page %1: positioned text failed (%2); using plain text.")
                      .arg(page.Number())
                      .arg(QString::fromUtf8(error.what()));
        // The plain text the message speaks of is not read here; calling ExtractFallbackLines is
        // left to the caller.
        return {};
    }
}

QString PdfLexoraTextExtractor::TryExtractContentOrderText(const IPdfParserPage& page)
{
    try {
        return page.ContentOrderText();
    } catch (const std::exception&) {
        // A failure looks like a blank text to ExtractFallbackLines, which then goes on to the
        // next source.
        return {};
    }
}

// The words are joined by spaces without line breaks, so the whole page becomes one line unless a
// word holds a break itself. Words that normalize to nothing are skipped, as they would double the
// spaces.
QString PdfLexoraTextExtractor::TryExtractWordText(const IPdfParserPage& page)
{
    try {
        QStringList texts;
        for (const PdfParserWord& word : page.DefaultWords()) {
            const QString text = NormalizeExtractedText(word.Text);
            if (!text.isEmpty()) {
                texts << text;
            }
        }
        return texts.join(QLatin1Char(' '));
    } catch (const std::exception&) {
        return {};
    }
}

QStringList PdfLexoraTextExtractor::SplitLines(const QString& text)
{
    QString unified = text;
    // Must come before the lone "\r" is replaced, or a "\r\n" would turn into two breaks and add
    // an empty line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Blank lines survive as empty pieces. Even an empty text gives one empty piece, so
    // ExtractFallbackLines returns at least one line.
    QStringList pieces = unified.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (QString& piece : pieces) {
        piece = NormalizeExtractedText(piece);
    }
    return pieces;
}

PdfLexoraTextLineList PdfLexoraTextExtractor::ExtractFallbackLines(const IPdfParserPage& page) const
{
    QString text = TryExtractContentOrderText(page);
    if (IsBlank(text)) {
        // Unlike the two other sources this one is not guarded: when it throws, the words are not
        // tried.
        text = page.RawText();
    }
    if (IsBlank(text)) {
        text = TryExtractWordText(page);
    }
    PdfLexoraTextLineList lines;
    for (const QString& piece : SplitLines(text)) {
        lines.push_back(PdfLexoraTextLine::FromText(piece));
    }
    return lines;
}

} // namespace qzo
