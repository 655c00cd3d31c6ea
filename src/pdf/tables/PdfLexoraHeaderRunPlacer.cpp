#include "pdf/tables/PdfLexoraHeaderRunPlacer.h"

#include "pdf/PdfLexoraTextLineMetrics.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace qzo {
namespace {

// A word space is at most about one character wide (a monospace font's); a wider gap parts two
// column headers.
constexpr double WordSpaceToCharacter = 1.5;
constexpr std::size_t MostHeaderLines = 3;

struct Extent
{
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();
    bool Known() const { return Left <= Right; }
    void Widen(const PdfLexoraWord& word)
    {
        Left = std::min(Left, word.Left);
        Right = std::max(Right, word.Right);
    }
};

struct Run
{
    QStringList Words;
    Extent Place;
};

QString Squeezed(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

std::vector<PdfLexoraWord> LeftToRight(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    return words;
}

bool IsPlaced(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// The column of each of the line's words when the line reads back as the row's cells, in order.
std::optional<std::vector<std::size_t>> WordColumns(const std::vector<PdfLexoraWord>& words,
                                                    const PdfLexoraTableRow& row)
{
    std::vector<std::size_t> columns;
    std::size_t w = 0;
    for (std::size_t c = 0; c < row.Cells().size(); ++c) {
        const PdfLexoraTableCell& cell = row.Cells()[c];
        if (cell.IsCovered())
            continue;
        const QString wanted = Squeezed(cell.Text());
        QString read;
        while (read.size() < wanted.size() && w < words.size()) {
            read += Squeezed(words[w++].Text);
            columns.push_back(c);
        }
        if (read != wanted)
            return std::nullopt;
    }
    if (w != words.size())
        return std::nullopt;
    return columns;
}

// Where the body words of each column lie, from the body rows that stand on one line of the
// table's range; nothing when a column that holds words has no such row.
std::optional<std::vector<Extent>> BodyExtents(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                               std::size_t columns, std::size_t headerRows)
{
    std::vector<Extent> extents(columns);
    std::vector<bool> filled(columns, false);
    const std::size_t first = std::size_t(std::max(0, table.StartLineIndex()));
    const std::size_t last = std::min(lines.size(), std::size_t(std::max(0, table.EndLineIndex())) + 1);
    for (std::size_t r = headerRows; r < table.Rows().size(); ++r) {
        const PdfLexoraTableRow& row = table.Rows()[r];
        if (row.IsHeader() || row.Cells().size() != columns)
            continue;
        QString rowText;
        for (std::size_t c = 0; c < columns; ++c) {
            rowText += Squeezed(row.Cells()[c].Text());
            filled[c] = filled[c] || !row.Cells()[c].Text().trimmed().isEmpty();
        }
        if (rowText.isEmpty())
            continue;
        for (std::size_t index = first; index < last; ++index) {
            if (!IsPlaced(lines[index]) || Squeezed(lines[index]->Text()) != rowText)
                continue;
            const std::vector<PdfLexoraWord> words = LeftToRight(*lines[index]);
            const auto placed = WordColumns(words, row);
            if (!placed)
                continue;
            for (std::size_t w = 0; w < words.size(); ++w)
                extents[(*placed)[w]].Widen(words[w]);
            break;
        }
    }
    for (std::size_t c = 0; c < columns; ++c)
        if (filled[c] && !extents[c].Known())
            return std::nullopt;
    return extents;
}

std::optional<std::size_t> OverlappedColumn(const Extent& range, const std::vector<Extent>& extents);

std::size_t ColumnOf(const Extent& run, const std::vector<Extent>& extents)
{
    if (const auto overlapped = OverlappedColumn(run, extents))
        return *overlapped;
    for (std::size_t c = 0; c < extents.size(); ++c)
        if (extents[c].Known() && extents[c].Left >= run.Right)
            return c;
    for (std::size_t c = extents.size(); c-- > 0;)
        if (extents[c].Known())
            return c;
    return extents.size();
}

// The column whose body words the x range overlaps most; none when it overlaps none.
std::optional<std::size_t> OverlappedColumn(const Extent& range, const std::vector<Extent>& extents)
{
    std::optional<std::size_t> best;
    double most = 0.0;
    for (std::size_t c = 0; c < extents.size(); ++c) {
        if (!extents[c].Known())
            continue;
        const double overlap = std::min(range.Right, extents[c].Right) - std::max(range.Left, extents[c].Left);
        if (overlap > most) {
            most = overlap;
            best = c;
        }
    }
    return best;
}

double CharacterWidth(const PdfLexoraWord& word)
{
    return word.Text.isEmpty() ? 0.0 : word.Width() / double(word.Text.size());
}

Extent ExtentOf(const PdfLexoraWord& word)
{
    Extent extent;
    extent.Widen(word);
    return extent;
}

// Whether two neighbouring words of the header line belong to two column headers: they stand
// apart by more than a word space of their font (measured in their own characters, so that a
// monospace font's wide spaces part nothing), or they stand over the body words of two columns.
bool PartsRuns(const PdfLexoraWord& left, const PdfLexoraWord& right, const std::vector<Extent>& extents)
{
    const double character = std::max(CharacterWidth(left), CharacterWidth(right));
    if (right.Left - left.Right > WordSpaceToCharacter * character)
        return true;
    const auto leftColumn = OverlappedColumn(ExtentOf(left), extents);
    const auto rightColumn = OverlappedColumn(ExtentOf(right), extents);
    return leftColumn && rightColumn && *leftColumn != *rightColumn;
}

QString RowText(const PdfLexoraTableRow& row)
{
    QString text;
    for (const PdfLexoraTableCell& cell : row.Cells())
        if (!cell.IsCovered())
            text += Squeezed(cell.Text());
    return text;
}

// The words of the cells, squeezed and sorted, to compare with the lines' words whatever their
// order in the cells.
QStringList SortedWords(const std::vector<PdfLexoraTableRow>& rows, std::size_t count)
{
    QStringList words;
    for (std::size_t r = 0; r < count; ++r)
        for (const PdfLexoraTableCell& cell : rows[r].Cells())
            if (!cell.IsCovered())
                words << cell.Text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    words.sort();
    return words;
}

// One header row from one header line: its runs in their columns; a run over the body words of
// several neighbouring columns that no other run of the line heads spans them.
PdfLexoraTableRow PlaceLine(const PdfLexoraTextLine& line, const PdfLexoraTableRow& old,
                            const std::vector<Extent>& extents, bool& changed, bool& placed)
{
    const std::size_t columns = extents.size();
    const std::vector<PdfLexoraWord> words = LeftToRight(line);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i == 0 || PartsRuns(words[i - 1], words[i], extents))
            runs.emplace_back();
        runs.back().Words << words[i].Text;
        runs.back().Place.Widen(words[i]);
    }
    std::vector<QStringList> texts(columns);
    std::vector<std::size_t> spans(columns, 1);
    std::vector<int> heads(columns, 0);
    std::vector<std::pair<std::size_t, std::size_t>> reach;
    std::vector<std::size_t> runColumns;
    for (const Run& run : runs) {
        runColumns.push_back(ColumnOf(run.Place, extents));
        if (runColumns.back() >= columns) {
            placed = false;
            return old;
        }
    }
    // A run over no body words that shares its column with the next run of the line heads the
    // column on its left when no run heads that one and the run starts past its body's left edge
    // (a header centred over a text column that ends short of its cell's edge).
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        const std::size_t c = runColumns[i];
        if (c == 0 || runColumns[i + 1] != c || OverlappedColumn(runs[i].Place, extents) || !extents[c - 1].Known()
            || runs[i].Place.Left < extents[c - 1].Left || (i > 0 && runColumns[i - 1] >= c - 1))
            continue;
        runColumns[i] = c - 1;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const std::size_t column = runColumns[i];
        texts[column] << run.Words.join(u' ');
        std::size_t first = column;
        std::size_t last = column;
        for (std::size_t c = 0; c < columns; ++c) {
            if (!extents[c].Known() || std::min(run.Place.Right, extents[c].Right) <= std::max(run.Place.Left, extents[c].Left))
                continue;
            first = std::min(first, c);
            last = std::max(last, c);
        }
        reach.emplace_back(first, last);
        for (std::size_t c = first; c <= last; ++c)
            ++heads[c];
    }
    for (const auto& [first, last] : reach) {
        bool alone = last > first && !texts[first].isEmpty();
        for (std::size_t c = first; c <= last && alone; ++c)
            alone = heads[c] == 1 && (c == first || texts[c].isEmpty());
        if (alone)
            spans[first] = last - first + 1;
    }
    std::vector<PdfLexoraTableCell> cells;
    for (std::size_t c = 0; c < columns;) {
        // A header cell that spans the columns its words were placed in keeps its span: the
        // columns under it may be one column cut in two.
        const PdfLexoraTableCell& was = old.Cells()[c];
        const std::size_t wasSpan = std::min<std::size_t>(std::size_t(was.ColumnSpan()), columns - c);
        QString inside;
        for (std::size_t k = c; k < c + wasSpan; ++k)
            inside += Squeezed(texts[k].join(QString()));
        if (!was.IsCovered() && wasSpan > 1 && inside == Squeezed(was.Text())) {
            for (std::size_t k = c; k < c + wasSpan; ++k)
                cells.push_back(old.Cells()[k]);
            c += wasSpan;
            continue;
        }
        const QString text = texts[c].join(u' ');
        const std::size_t span = std::min(spans[c], columns - c);
        changed = changed || was.IsCovered() || std::size_t(was.ColumnSpan()) != span || was.RowSpan() != 1
                  || was.Text().simplified() != text;
        cells.emplace_back(text, qint32(span), 1, false);
        for (std::size_t k = c + 1; k < c + span; ++k) {
            changed = changed || !old.Cells()[k].IsCovered();
            cells.emplace_back(QString(), 1, 1, true);
        }
        c += span;
    }
    return PdfLexoraTableRow(std::move(cells), true);
}

} // namespace

PdfLexoraTablePtr PdfLexoraHeaderRunPlacer::Place(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table)
{
    if (!table || table->StartLineIndex() < 0)
        return table;
    const std::vector<PdfLexoraTableRow>& rows = table->Rows();
    std::size_t headerRows = 0;
    while (headerRows < rows.size() && rows[headerRows].IsHeader())
        ++headerRows;
    const std::size_t first = std::size_t(table->StartLineIndex());
    if (headerRows == 0 || headerRows > MostHeaderLines || headerRows >= rows.size()
        || first + headerRows > lines.size())
        return table;
    // A first body row on the line set a cell's leading below the header's last line is that
    // header's next line (the second lines of wrapped column headers).
    bool extended = false;
    while (headerRows < MostHeaderLines && headerRows + 1 < rows.size() && first + headerRows < lines.size()
           && IsPlaced(lines[first + headerRows - 1]) && IsPlaced(lines[first + headerRows])
           && PdfLexoraTextLineMetrics::SetsOneCell(*lines[first + headerRows - 1], *lines[first + headerRows])
           && RowText(rows[headerRows]) == Squeezed(lines[first + headerRows]->Text())) {
        ++headerRows;
        extended = true;
    }
    // Body rows set as closely as those lines are rows of a table set without padding: the header
    // ends at its first line.
    const std::size_t after = first + headerRows;
    if (extended && after < lines.size() && int(after) <= table->EndLineIndex() && IsPlaced(lines[after])
        && PdfLexoraTextLineMetrics::SetsOneCell(*lines[after - 1], *lines[after])) {
        while (headerRows > 0 && !rows[headerRows - 1].IsHeader())
            --headerRows;
        extended = false;
    }
    const std::size_t columns = rows[0].Cells().size();
    if (columns < 2)
        return table;
    for (const PdfLexoraTableRow& row : rows)
        if (row.Cells().size() != columns)
            return table;
    QStringList lineWords;
    for (std::size_t i = first; i < first + headerRows; ++i) {
        if (!IsPlaced(lines[i]))
            return table;
        for (const PdfLexoraWord& word : lines[i]->Words())
            lineWords << word.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    lineWords.sort();
    if (lineWords != SortedWords(rows, headerRows))
        return table;
    const auto extents = BodyExtents(lines, *table, columns, headerRows);
    if (!extents)
        return table;
    std::vector<PdfLexoraTableRow> placedRows = rows;
    bool changed = extended;
    bool placed = true;
    for (std::size_t r = 0; r < headerRows && placed; ++r)
        placedRows[r] = PlaceLine(*lines[first + r], rows[r], *extents, changed, placed);
    if (!placed || !changed)
        return table;
    return PdfLexoraTable::Create(std::move(placedRows), table->StartLineIndex(), table->EndLineIndex(),
                                  table->IsFramed());
}

} // namespace qzo
