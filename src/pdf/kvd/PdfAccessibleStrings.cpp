/*
 * Builds short label texts by filling numbered placeholders in templates with numbers and cell
 * texts. ForLanguage fetches a translation table and hands it to ForTranslations, which makes the
 * object; after that the label methods only read its templates. Format does the filling through
 * TryFormat and falls back on the template itself, while TableCaption joins its text directly. Row
 * and column indexes come in counted from zero and are raised by one for the reader; page and
 * image numbers are used as given.
 */
#include "pdf/kvd/PdfAccessibleStrings.h"

#include <optional>

namespace qzo {

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Fills "{index[,alignment][:format]}" items; none when the pattern is malformed or an index is out
// of range. Format strings are accepted and ignored: the arguments are texts already.
std::optional<QString> TryFormat(const QString& pattern, const QStringList& arguments)
{
    QString result;
    const qsizetype length = pattern.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = pattern.at(i);
        // Outside an item a closing brace must be doubled: "}}" gives one "}", and a single one
        // makes the whole pattern malformed.
        if (c == u'}') {
            if (i + 1 < length && pattern.at(i + 1) == u'}') {
                result += u'}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != u'{') {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 < length && pattern.at(i + 1) == u'{') {
            result += u'{';
            i += 2;
            continue;
        }

        ++i;
        qsizetype digitsStart = i;
        // isDigit also accepts digits of other scripts, so the test below 128 keeps the index to 0
        // to 9.
        while (i < length && pattern.at(i).isDigit() && pattern.at(i).unicode() < 128)
            ++i;
        if (i == digitsStart)
            return std::nullopt;
        bool indexOk = false;
        const int index = pattern.mid(digitsStart, i - digitsStart).toInt(&indexOk);
        // Fails on a number too large for int as well as on "{2}" with two arguments. A minus sign
        // is not taken as a digit above, so index cannot be negative.
        if (!indexOk || index >= arguments.size())
            return std::nullopt;
        while (i < length && pattern.at(i) == u' ')
            ++i;

        // Zero means no padding. A positive width pads on the left, a negative one on the right:
        // for the argument "ab", "{0,5}" gives three spaces and then ab, and "{0,-5}" gives ab and
        // then three spaces. A longer text is not cut.
        int alignment = 0;
        if (i < length && pattern.at(i) == u',') {
            ++i;
            while (i < length && pattern.at(i) == u' ')
                ++i;
            const qsizetype alignmentStart = i;
            if (i < length && pattern.at(i) == u'-')
                ++i;
            const qsizetype alignmentDigits = i;
            while (i < length && pattern.at(i).isDigit() && pattern.at(i).unicode() < 128)
                ++i;
            if (i == alignmentDigits)
                return std::nullopt;
            bool alignmentOk = false;
            alignment = pattern.mid(alignmentStart, i - alignmentStart).toInt(&alignmentOk);
            if (!alignmentOk)
                return std::nullopt;
            while (i < length && pattern.at(i) == u' ')
                ++i;
        }
        // Everything from the colon up to the next closing brace is skipped, so a format cannot
        // itself contain a closing brace.
        if (i < length && pattern.at(i) == u':') {
            while (i < length && pattern.at(i) != u'}')
                ++i;
        }
        if (i >= length || pattern.at(i) != u'}')
            return std::nullopt;
        ++i;

        // The argument goes straight to the result and is not scanned again, so braces in a cell's
        // text stay as they are.
        const QString& argument = arguments.at(index);
        if (alignment > 0)
            result += argument.rightJustified(alignment, u' ');
        else if (alignment < 0)
            result += argument.leftJustified(-alignment, u' ');
        else
            result += argument;
    }
    return result;
}

} // namespace

PdfAccessibleStrings::PdfAccessibleStrings(QString pageLabel, QString imageLabel, QString tableCaptionPrefix,
                                           QString tableCaptionWithoutHeaders, QString tableDescription,
                                           QString headerCellLabel, QString bodyCellLabelWithoutHeaders,
                                           QString bodyCellLabelWithHeaders)
    : m_pageLabel(std::move(pageLabel)),
      m_imageLabel(std::move(imageLabel)),
      m_tableCaptionPrefix(std::move(tableCaptionPrefix)),
      m_tableCaptionWithoutHeaders(std::move(tableCaptionWithoutHeaders)),
      m_tableDescription(std::move(tableDescription)),
      m_headerCellLabel(std::move(headerCellLabel)),
      m_bodyCellLabelWithoutHeaders(std::move(bodyCellLabelWithoutHeaders)),
      m_bodyCellLabelWithHeaders(std::move(bodyCellLabelWithHeaders))
{
}

PdfAccessibleStrings PdfAccessibleStrings::ForLanguage(const QString& languageId,
                                                       const TranslationsProvider& translationsForLanguage)
{
    // An unset provider gives an empty table, which leads ForTranslations to its fixed page label.
    return ForTranslations(translationsForLanguage ? translationsForLanguage(languageId) : TranslationTable());
}

PdfAccessibleStrings PdfAccessibleStrings::ForTranslations(const TranslationTable& translations)
{
    const auto pageLabel = translations.constFind(PageLabelKey);
    return PdfAccessibleStrings(pageLabel != translations.constEnd() ? pageLabel.value() : QStringLiteral("Page {0}"),
                                QStringLiteral("Image {0}, {1}"), QStringLiteral("Table: "), QStringLiteral("Table"),
                                QStringLiteral("Table with {0} rows and {1} columns."),
                                QStringLiteral("Column {0} header: {1}"), QStringLiteral("Row {0}, column {1}: {2}"),
                                QStringLiteral("Row {0}, {1}: {2}"));
}

QString PdfAccessibleStrings::Format(const QString& pattern, const QStringList& arguments)
{
    // One bad item discards what was filled before it, so a half-filled text is not returned.
    return TryFormat(pattern, arguments).value_or(pattern);
}

QString PdfAccessibleStrings::PageLabel(int pageNumber) const
{
    return Format(m_pageLabel, {QString::number(pageNumber)});
}

QString PdfAccessibleStrings::ImageLabel(int pageNumber, int imageNumber) const
{
    // The page label is filled first and then used as an argument: page 3, image 2 with the
    // default texts gives "Image 2, Page 3".
    return Format(m_imageLabel, {QString::number(imageNumber), PageLabel(pageNumber)});
}

QString PdfAccessibleStrings::TableCaption(const QStringList& headerTexts) const
{
    if (headerTexts.isEmpty())
        return m_tableCaptionWithoutHeaders;
    return m_tableCaptionPrefix + headerTexts.join(QStringLiteral(", "));
}

QString PdfAccessibleStrings::TableDescription(int rowCount, int columnCount) const
{
    return Format(m_tableDescription, {QString::number(rowCount), QString::number(columnCount)});
}

QString PdfAccessibleStrings::TableHeaderCellLabel(const QString& cellText, int columnIndex) const
{
    if (IsBlank(cellText))
        return QString();
    return Format(m_headerCellLabel, {QString::number(columnIndex + 1), cellText.trimmed()});
}

QString PdfAccessibleStrings::TableBodyCellLabel(const QString& cellText, int rowIndex, int columnIndex,
                                                 const QStringList& headerTexts) const
{
    if (IsBlank(cellText))
        return QString();
    // Blank headers are dropped before the template is chosen, so headers that are all blank count
    // as none. For row index 1, column index 2 and text "42", the headers "Age" and " " give "Row
    // 2, Age: 42" with the default texts; without a usable header the result is "Row 2, column 3:
    // 42".
    QStringList headers;
    for (const QString& header : headerTexts) {
        if (!IsBlank(header))
            headers.append(header.trimmed());
    }
    if (!headers.isEmpty()) {
        return Format(m_bodyCellLabelWithHeaders,
                      {QString::number(rowIndex + 1), headers.join(QStringLiteral(", ")), cellText.trimmed()});
    }
    return Format(m_bodyCellLabelWithoutHeaders,
                  {QString::number(rowIndex + 1), QString::number(columnIndex + 1), cellText.trimmed()});
}

} // namespace qzo
