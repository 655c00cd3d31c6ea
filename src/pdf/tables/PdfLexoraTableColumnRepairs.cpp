#include "pdf/tables/PdfLexoraTableColumnRepairs.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableQualityMeasures.h"
#include "pdf/tables/PdfLexoraTableRowRepairs.h"

#include <algorithm>

namespace qzo {

using Repairs = PdfLexoraTableColumnRepairs;
using Measures = PdfLexoraTableQualityMeasures;
using Analyzer = PdfLexoraTextStructureAnalyzer;

namespace {

bool IsBlankCell(const Repairs::CellList& cells, qint32 index)
{
    return index < 0 || index >= qint32(cells.size()) || Analyzer::IsBlank(cells[std::size_t(index)].Text());
}

} // namespace

// --- Header bands ---

PdfLexoraTablePtr Repairs::FlattenHeaderBand(const PdfLexoraTablePtr& table)
{
    const qint32 band = Measures::InferPhysicalHeaderBandRowCount(*table);
    const qint32 rowCount = qint32(table->Rows().size());
    const qint32 columns = Measures::GetMaximumColumnCount(*table);
    if (band <= 1 || band >= rowCount || columns < 4)
        return table;
    std::vector<QStringList> lists(static_cast<std::size_t>(columns));
    for (qint32 r = 0; r < band; ++r) {
        qint32 position = 0;
        for (const PdfLexoraTableCell& cell : table->Rows()[std::size_t(r)].Cells()) {
            if (!cell.IsCovered() && !Analyzer::IsBlank(cell.Text()))
                AddHeaderTextToSpannedColumns(lists, position, std::max(1, cell.ColumnSpan()), cell.Text());
            position += cell.IsCovered() ? 1 : std::max(1, cell.ColumnSpan());
        }
    }
    CellList header;
    qint32 labelled = 0;
    for (const QStringList& list : lists) {
        header.emplace_back(JoinHeaderFragments(list), 1, 1, false);
        labelled += Analyzer::IsBlank(header.back().Text()) ? 0 : 1;
    }
    if (labelled <= 1)
        return table;
    RowList rows;
    rows.emplace_back(std::move(header), true);
    for (qint32 r = band; r < rowCount; ++r)
        rows.emplace_back(PdfLexoraTableRowRepairs::NormalizeRowCells(table->Rows()[std::size_t(r)], columns), false);
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

void Repairs::AddHeaderTextToSpannedColumns(std::vector<QStringList>& lists, qint32 start, qint32 span,
                                            const QString& text)
{
    const qint32 count = qint32(lists.size());
    if (start < 0 || start >= count)
        return;
    const QStringList tokens = Measures::SplitDisplayTokens(text);
    const qint32 spanned = std::max(1, std::min(span, count - start));
    if (spanned > 1) {
        const bool allCompact = std::all_of(tokens.begin(), tokens.end(), IsCompactHeaderToken);
        if (tokens.size() == 1 && allCompact)
            return;
        if (tokens.size() >= 2 && tokens.size() <= spanned + 1 && allCompact) {
            for (qint32 k = 0; k < std::min(qint32(tokens.size()), spanned); ++k)
                AddDistinctHeaderFragment(lists[std::size_t(start + k)], tokens[k]);
            return;
        }
    }
    for (qint32 k = start; k < start + spanned; ++k)
        AddDistinctHeaderFragment(lists[std::size_t(k)], text);
}

void Repairs::AddDistinctHeaderFragment(QStringList& list, const QString& text)
{
    const QString trimmed = Analyzer::TrimWhiteSpace(text);
    if (trimmed.isEmpty() || list.contains(trimmed, Qt::CaseInsensitive))
        return;
    list << trimmed;
}

QString Repairs::JoinHeaderFragments(const QStringList& list)
{
    QString joined;
    for (const QString& fragment : list) {
        if (Analyzer::IsBlank(joined))
            joined = fragment;
        else if (joined.endsWith(u'-'))
            joined += fragment;
        else
            joined += QLatin1Char(' ') + fragment;
    }
    return joined;
}

// --- Weak columns ---

PdfLexoraTablePtr Repairs::RemoveWeakLogicalColumns(const PdfLexoraTablePtr& table)
{
    const qint32 columns = Measures::GetMaximumColumnCount(*table);
    if (table->Rows().size() < 3 || columns < 5)
        return table;
    RowList normalized;
    RowList body;
    for (const PdfLexoraTableRow& row : table->Rows()) {
        normalized.emplace_back(PdfLexoraTableRowRepairs::NormalizeRowCells(row, columns), row.IsHeader());
        if (!row.IsHeader())
            body.push_back(normalized.back());
    }
    if (body.size() < 2)
        return table;
    std::vector<bool> removed(std::size_t(columns), false);
    qint32 left = columns;
    for (qint32 j = 1; j < columns; ++j) {
        if (left < 5)
            break;
        const LogicalColumnProfile p = CreateLogicalColumnProfile(normalized, body, j);
        const bool weak = p.BodyFill <= 0.06 || (p.BodyFill <= 0.12 && p.HeaderFill > 0.0)
            || (p.BodyFill > 0.0 && p.BodyFill <= 0.2 && p.LeftNeighbourRatio >= 0.72 && p.ShortTextRatio >= 0.7);
        if (weak) {
            removed[std::size_t(j)] = true;
            --left;
        }
    }
    if (left == columns)
        return table;
    RowList rows;
    for (const PdfLexoraTableRow& row : normalized) {
        CellList cells;
        for (std::size_t k = 0; k < row.Cells().size(); ++k) {
            const PdfLexoraTableCell& cell = row.Cells()[k];
            if (k >= removed.size() || !removed[k])
                cells.emplace_back(cell.Text(), 1, cell.RowSpan(), cell.IsCovered());
        }
        rows.emplace_back(std::move(cells), row.IsHeader());
    }
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

Repairs::LogicalColumnProfile Repairs::CreateLogicalColumnProfile(const RowList& rows, const RowList& bodyRows,
                                                                  qint32 column)
{
    LogicalColumnProfile profile;
    profile.ColumnIndex = column;
    qint32 headers = 0;
    qint32 headerFilled = 0;
    for (const PdfLexoraTableRow& row : rows) {
        if (!row.IsHeader())
            continue;
        ++headers;
        headerFilled += IsBlankCell(row.Cells(), column) ? 0 : 1;
    }
    qint32 filled = 0;
    qint32 shortTexts = 0;
    qint32 leftFilled = 0;
    for (const PdfLexoraTableRow& row : bodyRows) {
        if (IsBlankCell(row.Cells(), column))
            continue;
        ++filled;
        shortTexts += Analyzer::Tokenize(row.Cells()[std::size_t(column)].Text()).size() < 3 ? 1 : 0;
        leftFilled += column > 0 && !IsBlankCell(row.Cells(), column - 1) ? 1 : 0;
    }
    profile.HeaderFill = double(headerFilled) / double(std::max(1, headers));
    profile.BodyFill = double(filled) / double(std::max<std::size_t>(1, bodyRows.size()));
    if (filled > 0) {
        profile.ShortTextRatio = double(shortTexts) / double(filled);
        profile.LeftNeighbourRatio = double(leftFilled) / double(filled);
    }
    return profile;
}

// --- Repeated compact values ---

PdfLexoraTablePtr Repairs::SplitRepeatedCompactCellTokens(const PdfLexoraTablePtr& table)
{
    if (table->Rows().size() < 2)
        return table;
    const qint32 columns = Measures::GetMaximumColumnCount(*table);
    RowList rows;
    bool changed = false;
    for (const PdfLexoraTableRow& row : table->Rows()) {
        CellList cells = PdfLexoraTableRowRepairs::NormalizeRowCells(row, columns);
        if (!row.IsHeader())
            changed = SplitRepeatedCompactCellTokens(cells) || changed;
        rows.emplace_back(std::move(cells), row.IsHeader());
    }
    if (!changed)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

bool Repairs::SplitRepeatedCompactCellTokens(CellList& cells)
{
    bool changed = false;
    qint32 i = 0;
    while (i < qint32(cells.size()) - 1) {
        const PdfLexoraTableCell& cell = cells[std::size_t(i)];
        const QStringList tokens = Measures::SplitDisplayTokens(cell.Text());
        const qint32 count = qint32(tokens.size());
        if (cell.IsCovered() || Analyzer::IsBlank(cell.Text()) || count < 2 || count > 4
            || !Measures::IsCompactRepeatedValueSet(tokens) || CountConsecutiveEmptyCells(cells, i + 1) < count - 1) {
            ++i;
            continue;
        }
        for (qint32 k = 0; k < count; ++k)
            cells[std::size_t(i + k)] = PdfLexoraTableCell(tokens[k], 1, 1, false);
        changed = true;
        i += count;
    }
    return changed;
}

qint32 Repairs::CountConsecutiveEmptyCells(const CellList& cells, qint32 start)
{
    qint32 count = 0;
    for (qint32 i = std::max(0, start); i < qint32(cells.size()); ++i) {
        const PdfLexoraTableCell& cell = cells[std::size_t(i)];
        if (cell.IsCovered() || !Analyzer::IsBlank(cell.Text()))
            break;
        ++count;
    }
    return count;
}

bool Repairs::IsCompactHeaderToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    return cleaned.size() >= 1 && cleaned.size() <= 14 && std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsLetter)
        && std::none_of(cleaned.begin(), cleaned.end(), Analyzer::IsDecimalDigit);
}

} // namespace qzo
