#include "pdf/tables/PdfLexoraHeaderWeightBand.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace qzo {
namespace {

constexpr std::size_t MostHeaderRows = 3;
constexpr std::size_t LeastBodyRows = 2;
// Rows read back from the lines: enough to judge the body's weight.
constexpr std::size_t MostRowsRead = 40;
// A body may hold a bold row now and then (a total, a group's name), no more.
constexpr double MostBoldBodyShare = 0.25;

QStringList SplitWords(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

QStringList RowWords(const PdfLexoraTableRow& row)
{
    QStringList words;
    for (const PdfLexoraTableCell& cell : row.Cells())
        if (!cell.IsCovered())
            words << SplitWords(cell.Text());
    words.sort();
    return words;
}

// Whether each row, from the first, is set in bold throughout: the lines of the table's range,
// taken in order, must hold the row's words and nothing else. The list ends at the first row that
// does not read back so.
std::vector<bool> ReadBoldRows(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table)
{
    std::vector<bool> bold;
    std::size_t next = std::size_t(table.StartLineIndex());
    const std::size_t end = std::min(lines.size(), std::size_t(std::max(0, table.EndLineIndex())) + 1);
    for (const PdfLexoraTableRow& row : table.Rows()) {
        if (bold.size() >= MostRowsRead)
            break;
        const QStringList wanted = RowWords(row);
        if (wanted.isEmpty())
            break;
        QStringList read;
        bool allBold = true;
        while (read.size() < wanted.size() && next < end) {
            const PdfLexoraTextLinePtr& line = lines[next++];
            if (!line || !line->HasPosition())
                return bold;
            for (const PdfLexoraWord& word : line->Words()) {
                const QStringList parts = SplitWords(word.Text);
                read << parts;
                allBold = allBold && (word.IsBold || parts.isEmpty());
            }
        }
        read.sort();
        if (read != wanted)
            break;
        bold.push_back(allBold);
    }
    return bold;
}

std::size_t LeadingHeaderRows(const PdfLexoraTable& table)
{
    std::size_t count = 0;
    while (count < table.Rows().size() && table.Rows()[count].IsHeader())
        ++count;
    return count;
}

// Whether a cell of the first `count` rows spans down past them.
bool ReachesBelow(const PdfLexoraTable& table, std::size_t count)
{
    for (std::size_t r = 0; r < count && r < table.Rows().size(); ++r)
        for (const PdfLexoraTableCell& cell : table.Rows()[r].Cells())
            if (!cell.IsCovered() && r + std::size_t(cell.RowSpan()) > count)
                return true;
    return false;
}

} // namespace

PdfLexoraTablePtr PdfLexoraHeaderWeightBand::Mark(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table)
{
    if (!table || table->IsFramed() || table->StartLineIndex() < 0
        || std::size_t(table->StartLineIndex()) >= lines.size())
        return table;
    const std::vector<bool> bold = ReadBoldRows(lines, *table);
    std::size_t header = 0;
    while (header < bold.size() && bold[header])
        ++header;
    if (header == 0 || header > MostHeaderRows || bold.size() < header + LeastBodyRows)
        return table;
    const auto boldBody = std::count(bold.begin() + std::ptrdiff_t(header), bold.end(), true);
    if (double(boldBody) > MostBoldBodyShare * double(bold.size() - header))
        return table;
    const std::size_t was = LeadingHeaderRows(*table);
    if (was == header || ReachesBelow(*table, header))
        return table;
    std::vector<PdfLexoraTableRow> rows;
    rows.reserve(table->Rows().size());
    for (std::size_t r = 0; r < table->Rows().size(); ++r) {
        const PdfLexoraTableRow& row = table->Rows()[r];
        const bool isHeader = r < header || (r >= was && row.IsHeader());
        rows.emplace_back(row.Cells(), isHeader);
    }
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex(),
                                  table->IsFramed());
}

} // namespace qzo
