/*
 * Builds text lines, cells and tables from short strings and prints tables back as text, so that
 * tests can state both input and result compactly. Lines come from items with positions, tables
 * from grids of cell notation; GridCell reads that notation and the Dump overloads write it, each
 * calling the next smaller one from table to rows to cell. A change to the notation has to be made
 * on both sides, or expected strings stop matching.
 */
#include "tables/TableKit.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"
#include "support/PdfRecordBuilders.h"

#include <QRegularExpression>

#include <stdexcept>

namespace qzo::test {

PdfLexoraTextLinePtr TableLine(const QStringList& items, double baseline, double height)
{
    std::vector<Segment> segments;
    for (const QString& item : items) {
        // The last @ divides text from position, so the text may hold one itself: "a@b@40" is
        // "a@b" at 40.
        const qsizetype at = item.lastIndexOf(u'@');
        bool ok = false;
        const double x = at < 0 ? 0.0 : item.mid(at + 1).toDouble(&ok);
        if (!ok)
            throw std::invalid_argument("table line items are \"text@x\": " + item.toStdString());
        segments.push_back({item.left(at), x});
    }
    return TextLine(segments, baseline, height);
}

// Baselines fall from row to row because PDF heights grow upwards: from 700 with a pitch of 20 the
// rows stand at 700, 680 and 660.
PdfLexoraTextLineList TableLines(const std::vector<QStringList>& rows, double firstBaseline, double pitch)
{
    PdfLexoraTextLineList lines;
    for (std::size_t i = 0; i < rows.size(); ++i)
        lines.push_back(TableLine(rows[i], firstBaseline - pitch * double(i)));
    return lines;
}

// Each item is text@left-right, and spaces separate items, so a word cannot contain one. Both
// edges are required and cannot be negative, as the dash divides them. A dash in the text is fine:
// "Pre-tax@40-90" runs from 40 to 90.
PdfLexoraTextLineList BoxedLines(const std::vector<BoxedLine>& rows)
{
    PdfLexoraTextLineList lines;
    for (const BoxedLine& row : rows) {
        std::vector<PdfLexoraWord> words;
        for (const QString& item : QString::fromUtf8(row.Words).split(u' ')) {
            const qsizetype at = item.lastIndexOf(u'@');
            const QStringList edges = item.mid(at + 1).split(u'-');
            words.push_back(Word(item.left(at), edges[0].toDouble(), row.Bottom, edges[1].toDouble(), row.Top));
        }
        lines.push_back(Line(words));
    }
    return lines;
}

// Lines are shared and constant, so this copies the words, flags the copies and builds a new line.
// The argument stays as it was; callers must store the result.
PdfLexoraTextLinePtr Bold(const PdfLexoraTextLinePtr& line)
{
    std::vector<PdfLexoraWord> words = line->Words();
    for (PdfLexoraWord& word : words)
        word.IsBold = true;
    return std::make_shared<const PdfLexoraTextLine>(line->Text(), std::move(words), line->Left(), line->Top(),
                                                     line->Bottom(), line->FontSize(), line->WordCount(), true);
}

PdfLexoraTableCell GridCell(const QString& notation)
{
    // The text part is lazy so that a closing {c2r3} is read as spans and not as text. The column
    // span must come first: "{r3c2}" does not fit and stays in the text.
    static const QRegularExpression pattern(QStringLiteral(R"(^(~?)(.*?)(?:\{(?:c(\d+))?(?:r(\d+))?\})?$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(notation);
    // An absent span means 1, so "Site{r2}" gives one column and two rows.
    const int columnSpan = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    const int rowSpan = match.captured(4).isEmpty() ? 1 : match.captured(4).toInt();
    return PdfLexoraTableCell(match.captured(2), columnSpan, rowSpan, !match.captured(1).isEmpty());
}

std::vector<PdfLexoraTableRow> GridRows(const std::vector<QStringList>& grid, int headerCount)
{
    std::vector<PdfLexoraTableRow> rows;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        std::vector<PdfLexoraTableCell> cells;
        for (const QString& notation : grid[i])
            cells.push_back(GridCell(notation));
        rows.emplace_back(std::move(cells), int(i) < headerCount);
    }
    return rows;
}

PdfLexoraTablePtr GridTable(const std::vector<QStringList>& grid, int headerCount, qint32 first, qint32 last)
{
    return PdfLexoraTable::Create(GridRows(grid, headerCount), first, last);
}

// Spans of 1 are left out, matching what GridCell assumes. Text left in a covered cell prints
// after the ~, so it cannot go unnoticed.
std::string Dump(const PdfLexoraTableCell& cell)
{
    QString text = (cell.IsCovered() ? QStringLiteral("~") : QString()) + cell.Text();
    if (cell.ColumnSpan() > 1 || cell.RowSpan() > 1) {
        text += u'{';
        if (cell.ColumnSpan() > 1)
            text += QStringLiteral("c") + QString::number(cell.ColumnSpan());
        if (cell.RowSpan() > 1)
            text += QStringLiteral("r") + QString::number(cell.RowSpan());
        text += u'}';
    }
    return text.toStdString();
}

std::string Dump(const PdfLexoraTableRow& row)
{
    std::string text = row.IsHeader() ? "H" : "B";
    for (const PdfLexoraTableCell& cell : row.Cells())
        text += " [" + Dump(cell) + "]";
    return text;
}

std::string Dump(const std::vector<PdfLexoraTableRow>& rows)
{
    std::string text;
    for (const PdfLexoraTableRow& row : rows) {
        // Every row prints at least H or B, so empty text can only mean that no row has been
        // written yet.
        if (!text.empty())
            text += '\n';
        text += Dump(row);
    }
    return text;
}

std::string Dump(const PdfLexoraTable& table)
{
    std::string text = "lines " + std::to_string(table.StartLineIndex()) + '-' + std::to_string(table.EndLineIndex());
    if (!table.Rows().empty())
        text += '\n' + Dump(table.Rows());
    return text;
}

// A null pointer becomes text, so a comparison fails with a readable message instead of crashing.
std::string Dump(const PdfLexoraTablePtr& table)
{
    return table ? Dump(*table) : std::string("no table");
}

// Only std::invalid_argument is turned into text; any other exception passes on to the test.
std::string ConstructionError(const std::function<void()>& construct)
{
    try {
        construct();
    } catch (const std::invalid_argument& error) {
        return std::string(error.what());
    }
    return std::string("no error");
}

void ExpectOneRuledTableKeptWhole(const std::vector<PdfLexoraTableRuling>& rulings, const PdfLexoraTextLineList& lines,
                                  const std::string& expected)
{
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(rulings, lines);
    // Stops before ruled[0] is read from an empty list. The assertion leaves just this helper, so
    // the calling test runs on after a failure.
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), expected);
    // The general detector gets the same rulings and lines and must keep the ruled table
    // unchanged, neither splitting it nor adding a second one.
    const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(rulings, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), expected);
}

} // namespace qzo::test
