#include "pdf/tables/PdfLexoraHeaderRunPlacer.h"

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
                                               std::size_t columns)
{
    std::vector<Extent> extents(columns);
    std::vector<bool> filled(columns, false);
    const std::size_t first = std::size_t(std::max(0, table.StartLineIndex()));
    const std::size_t last = std::min(lines.size(), std::size_t(std::max(0, table.EndLineIndex())) + 1);
    for (const PdfLexoraTableRow& row : table.Rows()) {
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

} // namespace

PdfLexoraTablePtr PdfLexoraHeaderRunPlacer::Place(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table)
{
    if (!table || table->Rows().size() < 2 || !table->Rows()[0].IsHeader() || table->Rows()[1].IsHeader()
        || table->StartLineIndex() < 0 || std::size_t(table->StartLineIndex()) >= lines.size())
        return table;
    const PdfLexoraTextLinePtr& line = lines[std::size_t(table->StartLineIndex())];
    const PdfLexoraTableRow& header = table->Rows()[0];
    const std::size_t columns = header.Cells().size();
    if (!IsPlaced(line) || columns < 2)
        return table;
    QString headerText;
    for (const PdfLexoraTableCell& cell : header.Cells())
        headerText += Squeezed(cell.Text());
    if (headerText != Squeezed(line->Text()))
        return table;
    for (const PdfLexoraTableRow& row : table->Rows())
        if (row.Cells().size() != columns)
            return table;

    const auto extents = BodyExtents(lines, *table, columns);
    if (!extents)
        return table;
    const std::vector<PdfLexoraWord> words = LeftToRight(*line);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i == 0 || PartsRuns(words[i - 1], words[i], *extents))
            runs.emplace_back();
        runs.back().Words << words[i].Text;
        runs.back().Place.Widen(words[i]);
    }
    std::vector<QStringList> texts(columns);
    for (const Run& run : runs) {
        const std::size_t column = ColumnOf(run.Place, *extents);
        if (column >= columns)
            return table;
        texts[column] << run.Words.join(u' ');
    }
    std::vector<PdfLexoraTableCell> cells;
    bool changed = false;
    for (std::size_t c = 0; c < columns;) {
        // A header cell that spans the columns its words were placed in keeps its span: the
        // columns under it may be one column cut in two.
        const PdfLexoraTableCell& old = header.Cells()[c];
        const std::size_t span = std::min<std::size_t>(std::size_t(old.ColumnSpan()), columns - c);
        QString placed;
        for (std::size_t k = c; k < c + span; ++k)
            placed += Squeezed(texts[k].join(QString()));
        if (!old.IsCovered() && span > 1 && placed == Squeezed(old.Text())) {
            for (std::size_t k = c; k < c + span; ++k)
                cells.push_back(header.Cells()[k]);
            c += span;
            continue;
        }
        const QString text = texts[c].join(u' ');
        changed = changed || old.IsCovered() || old.ColumnSpan() > 1 || old.Text().simplified() != text;
        cells.emplace_back(text, 1, 1, false);
        ++c;
    }
    if (!changed)
        return table;
    std::vector<PdfLexoraTableRow> rows = table->Rows();
    rows[0] = PdfLexoraTableRow(std::move(cells), true);
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex(), table->IsFramed());
}

} // namespace qzo
