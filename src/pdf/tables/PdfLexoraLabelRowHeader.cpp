/*
 * Judges a table's first row by cell text alone and flags it as the header when it passes. Mark
 * first turns away framed tables, tables with too few rows and those that have a header row, then
 * sorts the cells of the first row into labels and blanks, then scans the body column by column. A
 * failed test hands back the table it was given; success builds a new one with the same cells and
 * line range.
 */
#include "pdf/tables/PdfLexoraLabelRowHeader.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace qzo {
namespace {

// Also the least number of filled cells a column needs before its figures count.
constexpr std::size_t LeastBodyRows = 3;
constexpr qsizetype MostLabelWords = 4;
// Figures under a label: in this share of the body rows that fill the column, and the column
// filled in this share of the body rows.
constexpr double LeastFigureShare = 0.8;
constexpr double LeastFilledShare = 0.6;

bool HasFigure(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// "Net amount due" is a label, while "Q1 sales" is not, for its digit.
bool IsLabel(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && !HasFigure(trimmed)
           && trimmed.split(space, Qt::SkipEmptyParts).size() <= MostLabelWords;
}

} // namespace

PdfLexoraTablePtr PdfLexoraLabelRowHeader::Mark(const PdfLexoraTablePtr& table)
{
    if (!table || table->IsFramed() || table->Rows().size() < LeastBodyRows + 1)
        return table;
    const std::vector<PdfLexoraTableRow>& rows = table->Rows();
    if (std::any_of(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) { return row.IsHeader(); }))
        return table;
    const std::vector<PdfLexoraTableCell>& first = rows.front().Cells();
    const std::size_t columns = first.size();
    if (columns < 2)
        return table;
    // One blank is let through, such as an empty corner over the row names.
    std::size_t labels = 0;
    std::size_t blanks = 0;
    for (const PdfLexoraTableCell& cell : first) {
        if (cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1)
            return table;
        if (cell.Text().trimmed().isEmpty())
            ++blanks;
        else if (IsLabel(cell.Text()))
            ++labels;
        else
            return table;
    }
    if (labels < 2 || blanks > 1)
        return table;
    bool figures = false;
    const std::size_t body = rows.size() - 1;
    for (std::size_t c = 0; c < columns; ++c) {
        const QString label = first[c].Text().simplified();
        std::size_t filled = 0;
        std::size_t withFigure = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // The cell at c is read below, so a row of another length must end the attempt first.
            if (rows[r].Cells().size() != columns)
                return table;
            const QString text = rows[r].Cells()[c].Text().simplified();
            if (text.isEmpty())
                continue;
            if (!label.isEmpty() && text.compare(label, Qt::CaseInsensitive) == 0)
                return table;
            ++filled;
            withFigure += HasFigure(text) ? 1 : 0;
        }
        // With 10 body rows a labelled column needs 6 filled cells, and 5 of those 6 with a figure
        // (0.8 of 6 is 4.8). A column under the blank cell does not count.
        figures = figures
                  || (!label.isEmpty() && filled >= LeastBodyRows && double(filled) >= LeastFilledShare * double(body)
                      && double(withFigure) >= LeastFigureShare * double(filled));
    }
    if (!figures)
        return table;
    std::vector<PdfLexoraTableRow> marked;
    marked.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        marked.emplace_back(rows[r].Cells(), r == 0);
    return PdfLexoraTable::Create(std::move(marked), table->StartLineIndex(), table->EndLineIndex(),
                                  table->IsFramed());
}

} // namespace qzo
