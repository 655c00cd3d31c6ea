/*
 * Moves the last line of a wrapped column header out of the first body row and back into its
 * label. Lift matches the header rows' words against the table's first lines to find where the
 * header ends on the page, and takes the next line as the candidate. It looks for the one body
 * cell that begins with that line's text, then climbs the header rows to the label above. Both
 * cells are rewritten in a copy of the rows, while the table's line range stays the same.
 */
#include "pdf/tables/PdfLexoraHeaderLastLineLifter.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace qzo {
namespace {


bool IsPlaced(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// The line's words left to right, one space apart.
QString LineText(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    QStringList texts;
    for (const PdfLexoraWord& word : words)
        texts << word.Text;
    return texts.join(u' ');
}

} // namespace

PdfLexoraTablePtr PdfLexoraHeaderLastLineLifter::Lift(const PdfLexoraTextLineList& lines,
                                                     const PdfLexoraTablePtr& table)
{
    if (!table || table->IsFramed() || table->StartLineIndex() < 0)
        return table;
    std::vector<PdfLexoraTableRow> rows = table->Rows();
    std::size_t header = 0;
    QStringList cells;
    while (header < rows.size() && rows[header].IsHeader()) {
        for (const PdfLexoraTableCell& cell : rows[header].Cells())
            if (!cell.IsCovered())
                cells << cell.Text();
        ++header;
    }
    const std::size_t first = std::size_t(table->StartLineIndex());
    // Asks for at least one header row and two rows after it.
    if (header == 0 || header + 1 >= rows.size())
        return table;
    // The header rows hold the words of the table's first lines, each set bold throughout.
    const QStringList headerWords = PdfLexoraTableRowWords::SortedWords(cells);
    QStringList texts;
    std::size_t next = first;
    // Takes lines until they hold as many words as the header rows. Four header words set as two
    // lines of two words leave next on the third line. A line that overshoots the count fails the
    // comparison that follows.
    while (next < lines.size() && PdfLexoraTableRowWords::SortedWords(texts).size() < headerWords.size()) {
        if (!IsPlaced(lines[next]) || !PdfLexoraTextLineMetrics::IsAllBold(*lines[next]))
            return table;
        texts << LineText(*lines[next]);
        ++next;
    }
    // A header without words reads no line at all, and lines[next - 1] below would then not be a
    // header line.
    if (next == first || next >= lines.size() || PdfLexoraTableRowWords::SortedWords(texts) != headerWords)
        return table;
    const PdfLexoraTextLinePtr& tail = lines[next];
    if (!IsPlaced(tail) || !PdfLexoraTextLineMetrics::IsAllBold(*tail)
        || !PdfLexoraTextLineMetrics::SetsOneCell(*lines[next - 1], *tail))
        return table;
    // The line's words begin exactly one cell of the first body row and leave words of the row's
    // own after them.
    const QString text = LineText(*tail);
    const std::vector<PdfLexoraTableCell>& body = rows[header].Cells();
    // The size of the row stands for no column found yet.
    std::size_t column = body.size();
    for (std::size_t c = 0; c < body.size(); ++c) {
        // The added space asks for a whole word with more text after it: "kg" begins "kg 12", but
        // not "kgs 12" or a cell holding just "kg".
        if (body[c].IsCovered() || !body[c].Text().simplified().startsWith(text + u' '))
            continue;
        // A second cell with the same beginning leaves it open which column the line belongs to,
        // so nothing is moved.
        if (column != body.size())
            return table;
        column = c;
    }
    if (column == body.size())
        return table;
    // The label of that column nearest above takes the line as its last.
    std::size_t labelRow = header;
    // Climbs from the header row next to the body, passing over covered and blank cells. The test
    // lowers r before the body uses it, so the unsigned index ends cleanly after row 0.
    for (std::size_t r = header; r-- > 0;) {
        const std::vector<PdfLexoraTableCell>& above = rows[r].Cells();
        if (column >= above.size())
            return table;
        if (!above[column].IsCovered() && !above[column].Text().trimmed().isEmpty()) {
            labelRow = r;
            break;
        }
    }
    // No label was found, or the label heads several columns and the line cannot be its ending.
    if (labelRow == header || rows[labelRow].Cells()[column].ColumnSpan() != 1)
        return table;
    std::vector<PdfLexoraTableCell> labels = rows[labelRow].Cells();
    const PdfLexoraTableCell& label = labels[column];
    labels[column] = PdfLexoraTableCell(label.Text().trimmed() + u' ' + text, 1, label.RowSpan(), false);
    rows[labelRow] = PdfLexoraTableRow(std::move(labels), true);
    // body and cell refer into rows[header], so that row is replaced last, once everything needed
    // has been read from it.
    std::vector<PdfLexoraTableCell> rest = body;
    const PdfLexoraTableCell& cell = body[column];
    // Cuts off the line's text and the space after it: "kg 12" without "kg" is mid(3), which
    // leaves "12".
    rest[column] = PdfLexoraTableCell(cell.Text().simplified().mid(text.size() + 1), cell.ColumnSpan(),
                                      cell.RowSpan(), false);
    rows[header] = PdfLexoraTableRow(std::move(rest), false);
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex(), table->IsFramed());
}

} // namespace qzo
