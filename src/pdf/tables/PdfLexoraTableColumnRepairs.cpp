/*
 * Repairs the column structure of a detected table in four independent ways: it flattens a header
 * of several rows, parts a first column that swallowed its neighbours, drops columns with hardly
 * any body text, and spreads repeated short values over the empty cells beside them. Each repair
 * works from cheap size checks to closer tests and returns the table it was given as soon as one
 * fails; otherwise it builds a new table over the same line range. Where page lines are passed in,
 * word positions can overrule what the cell texts suggest.
 */
#include "pdf/tables/PdfLexoraTableColumnRepairs.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/PdfLexoraTableQualityMeasures.h"
#include "pdf/tables/PdfLexoraTableRowRepairs.h"
#include "pdf/tables/PdfLexoraTableRowWords.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace qzo {

using Repairs = PdfLexoraTableColumnRepairs;
using Measures = PdfLexoraTableQualityMeasures;
using Analyzer = PdfLexoraTextStructureAnalyzer;

namespace {

bool IsBlankCell(const Repairs::CellList& cells, qint32 index)
{
    // An index outside the row counts as blank, so callers may probe neighbours and short rows
    // without checking the size.
    return index < 0 || index >= qint32(cells.size()) || Analyzer::IsBlank(cells[std::size_t(index)].Text());
}

// Words set as one label: two or more, each line's words no further apart than a word space of
// their type (half their size), as a group name is set over the columns it spans.
bool SetAsOneLabel(std::vector<PdfLexoraWord> words)
{
    if (words.size() < 2)
        return false;
    // Orders the words line by line from the top, then left to right, so that the loop below meets
    // neighbours of one line in sequence.
    std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        return std::abs(a.LineY() - b.LineY()) > 0.5 * std::max(1.0, std::max(a.Height(), b.Height()))
            ? a.LineY() > b.LineY()
            : a.Left < b.Left;
    });
    for (std::size_t i = 1; i < words.size(); ++i) {
        const PdfLexoraWord& left = words[i - 1];
        const PdfLexoraWord& right = words[i];
        // The point size decides where it is known and the word's height stands in otherwise; the
        // floor of 1 keeps the limits from shrinking to nothing.
        const double size = std::max(1.0, left.PointSize > 0 ? left.PointSize : left.Height());
        // The step from one line of the label to the next is not a gap in it.
        if (std::abs(left.LineY() - right.LineY()) > 0.5 * size)
            continue;
        // At size 10 a gap of 5 still belongs to the label and a gap of 6 breaks it; one such gap
        // settles the answer.
        if (right.Left - left.Right > 0.5 * size)
            return false;
    }
    return true;
}

} // namespace

// --- Header bands ---

PdfLexoraTablePtr Repairs::FlattenHeaderBand(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines)
{
    // Gathers the texts of the band's rows column by column and writes them as a single header
    // row. Each column is read from its placed words where they can be relied on to match the
    // cells, and from the joined cell texts otherwise.
    const qint32 band = Measures::InferPhysicalHeaderBandRowCount(*table);
    const qint32 rowCount = qint32(table->Rows().size());
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    // One header row needs no flattening, and a band as tall as the table would leave no body.
    if (band <= 1 || band >= rowCount || columns < 4)
        return table;
    // The words of the band's cells where the page's lines give them; a column read from them
    // takes words of single-column cells only, each cell's once.
    std::vector<std::vector<std::vector<PdfLexoraWord>>> bandWords;
    // Without lines or baselines `bandWords` stays empty, `readable` starts out false and each
    // column uses its cell texts.
    const std::vector<double> baselines =
        lines.empty() ? std::vector<double>{} : PdfLexoraTableRowWords::FindRowBaselines(*table, lines);
    for (qint32 r = 0; r < band && !baselines.empty(); ++r)
        bandWords.push_back(PdfLexoraTableRowWords::FindCellWords(*table, std::size_t(r), lines, baselines));
    // These four lists run in parallel, indexed by column: the words found, the number of cells
    // they came from, whether words may still be used, and the distinct text fragments.
    std::vector<std::vector<PdfLexoraWord>> columnWords(static_cast<std::size_t>(columns));
    std::vector<qsizetype> sources(static_cast<std::size_t>(columns), 0);
    std::vector<bool> readable(static_cast<std::size_t>(columns), !bandWords.empty());
    std::vector<QStringList> lists(static_cast<std::size_t>(columns));
    for (qint32 r = 0; r < band; ++r) {
        qint32 position = 0;
        const std::vector<PdfLexoraTableCell>& cells = table->Rows()[std::size_t(r)].Cells();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const PdfLexoraTableCell& cell = cells[k];
            // A covered cell takes up one grid column. `position` counts grid columns while `k`
            // counts cells, and the two drift apart after a cell that spans several.
            const qint32 span = cell.IsCovered() ? 1 : std::max(1, cell.ColumnSpan());
            if (!cell.IsCovered() && !Analyzer::IsBlank(cell.Text())) {
                const bool found = std::size_t(r) < bandWords.size() && k < bandWords[std::size_t(r)].size();
                // A group name set as one label over several columns heads them together: the
                // band keeps its rows rather than hand its words out to the columns one by one.
                if (span > 1 && found && SetAsOneLabel(bandWords[std::size_t(r)][k]))
                    return table;
                AddHeaderTextToSpannedColumns(lists, position, span, cell.Text());
                for (qint32 c = position; c < std::min(columns, position + span); ++c) {
                    // Once a spanning cell, or a cell whose words were not found, reaches a
                    // column, that column stays unreadable for the rest of the band.
                    readable[std::size_t(c)] = readable[std::size_t(c)] && span == 1 && found;
                    if (readable[std::size_t(c)]) {
                        const std::vector<PdfLexoraWord>& words = bandWords[std::size_t(r)][k];
                        columnWords[std::size_t(c)].insert(columnWords[std::size_t(c)].end(), words.begin(),
                                                           words.end());
                        ++sources[std::size_t(c)];
                    }
                }
            }
            position += span;
        }
    }
    CellList header;
    qint32 labelled = 0;
    for (std::size_t c = 0; c < lists.size(); ++c) {
        // The counts differ when a repeated fragment was left out. "Total" in both band rows gives
        // two sources but one fragment, so the fragments are used and the label is not doubled. A
        // single source needs no ordering by position either.
        const bool fromWords = readable[c] && sources[c] > 1 && sources[c] == lists[c].size();
        header.emplace_back(fromWords ? PdfLexoraTableCellAssigner::BuildCellText(columnWords[c])
                                      : JoinHeaderFragments(lists[c]),
                            1, 1, false);
        labelled += Analyzer::IsBlank(header.back().Text()) ? 0 : 1;
    }
    // A header that names one column or none is no gain over the band, so the table stays as it
    // was.
    if (labelled <= 1)
        return table;
    RowList rows;
    rows.emplace_back(std::move(header), true);
    // Rows below the band become body rows, whatever mark they had.
    for (qint32 r = band; r < rowCount; ++r)
        rows.emplace_back(PdfLexoraTableRowRepairs::NormalizeRowCells(table->Rows()[std::size_t(r)], columns), false);
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

// Shares a header cell's text among the columns under it. Over several columns, one compact word
// is dropped because it names none of them in particular; short words that fit the span go out one
// by one, as "Min Max Avg" over three columns does; other text is repeated in each column.
void Repairs::AddHeaderTextToSpannedColumns(std::vector<QStringList>& lists, qint32 start, qint32 span,
                                            const QString& text)
{
    const qint32 count = qint32(lists.size());
    if (start < 0 || start >= count)
        return;
    const QStringList tokens = Measures::SplitDisplayTokens(text);
    // The span is clipped at the table's right edge: a span of 4 that starts in the last but one
    // column covers 2.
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
    // Comparison ignores case, so "Total" followed by "TOTAL" keeps the first spelling.
    const QString trimmed = Analyzer::TrimWhiteSpace(text);
    if (trimmed.isEmpty() || list.contains(trimmed, Qt::CaseInsensitive))
        return;
    list << trimmed;
}

QString Repairs::JoinHeaderFragments(const QStringList& list)
{
    // A fragment that ends in a hyphen is continued without a space, and the hyphen stays: "Re-"
    // and "gion" give "Re-gion".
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

// --- Collapsed leading columns ---

PdfLexoraTablePtr Repairs::ReconstructCollapsedLeadingColumns(const PdfLexoraTablePtr& table)
{
    // Takes column names from the first header cell, parts the first cell of each body row to fit
    // them, and keeps the result only if the table measures clearly better.
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    if (!PdfLexoraTableDetector::LooksLikeCollapsedLeadingDataColumn(*table) || table->Rows().size() < 3 || columns < 4)
        return table;
    const QStringList schema = InferLeadingColumnSchema(*table);
    if (schema.size() < 3 || CalculateLeadingSchemaSupportScore(*table, schema) < 0.62)
        return table;
    RowList rows;
    qint32 tried = 0;
    qint32 split = 0;
    for (const PdfLexoraTableRow& row : table->Rows()) {
        if (row.IsHeader()) {
            CellList labels;
            for (const QString& label : schema)
                labels.emplace_back(label, 1, 1, false);
            rows.emplace_back(std::move(labels), true);
            continue;
        }
        // `tried` counts body rows and `split` those that could be parted; a row that resists is
        // kept as it was.
        ++tried;
        const CellList cells = PdfLexoraTableRowRepairs::NormalizeRowCells(row, columns);
        const auto parts = TrySplitCollapsedLeadingCell(cells.front().Text(), schema);
        if (!parts) {
            rows.push_back(row);
            continue;
        }
        ++split;
        CellList values;
        for (const QString& part : *parts)
            values.emplace_back(part, 1, 1, false);
        rows.emplace_back(std::move(values), false);
    }
    // Five of nine rows (0.56) are enough and five of ten are not. The test for 0 also keeps a
    // table of header rows alone from dividing by zero.
    if (tried == 0 || double(split) / double(tried) < 0.55)
        return table;
    const PdfLexoraTable rebuilt(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
    // Both measures have to improve: a penalty of 0.50 must fall to about 0.42 and the quality
    // score must rise by at least 0.04. Otherwise the given table is returned.
    if (Measures::CalculateCollapsedLeadingColumnPenalty(rebuilt)
            > Measures::CalculateCollapsedLeadingColumnPenalty(*table) - 0.08
        || Measures::CalculateLogicalTableQualityScore(rebuilt) < Measures::CalculateLogicalTableQualityScore(*table) + 0.04)
        return table;
    return std::make_shared<const PdfLexoraTable>(rebuilt);
}

namespace {

// The first cell of the first header row, when there is one with cells.
std::optional<QString> FirstHeaderCellText(const PdfLexoraTable& table)
{
    for (const PdfLexoraTableRow& row : table.Rows()) {
        // The search ends at the first header row even if that row has no cells; later header rows
        // are not tried.
        if (row.IsHeader())
            return row.Cells().empty() ? std::nullopt : std::optional<QString>(row.Cells().front().Text());
    }
    return std::nullopt;
}

// The normalised compact header tokens of the first header cell.
QStringList LeadingHeaderLabels(const QString& text)
{
    QStringList labels;
    for (const QString& token : Repairs::SplitSchemaHeaderTokens(text)) {
        // The raw token is tested before it is normalised, so words with digits or of more than 14
        // characters never become labels.
        if (!Repairs::IsCompactHeaderToken(token))
            continue;
        const QString label = Repairs::NormalizeHeaderToken(token);
        if (!Analyzer::IsBlank(label))
            labels << label;
    }
    return labels;
}

} // namespace

// Collects the distinct labels of the first header cell, ignoring case. Fewer than three give an
// empty list, which the caller takes as no schema; from a longer list the first seven are kept.
QStringList Repairs::InferLeadingColumnSchema(const PdfLexoraTable& table)
{
    const std::optional<QString> text = FirstHeaderCellText(table);
    if (!text)
        return {};
    QStringList schema;
    for (const QString& label : LeadingHeaderLabels(*text)) {
        if (!schema.contains(label, Qt::CaseInsensitive))
            schema << label;
    }
    return schema.size() > 2 ? schema.mid(0, 7) : QStringList();
}

double Repairs::CalculateLeadingSchemaSupportScore(const PdfLexoraTable& table, const QStringList& schema)
{
    const std::optional<QString> text = FirstHeaderCellText(table);
    if (schema.isEmpty() || !text)
        return 0.0;
    const QStringList labels = LeadingHeaderLabels(*text);
    if (labels.isEmpty())
        return 0.0;
    // The smaller count over the larger, so the value stays at or below 1 whichever list is
    // longer: 9 labels against a schema of 7 give 0.78.
    const double coverage = double(std::min(labels.size(), schema.size())) / double(std::max(labels.size(), schema.size()));
    QStringList distinct;
    for (const QString& label : schema) {
        if (!distinct.contains(label, Qt::CaseInsensitive))
            distinct << label;
    }
    const double compact = double(std::count_if(schema.begin(), schema.end(), IsCompactHeaderToken)) / double(schema.size());
    // The weights add up to 1. A schema of 7 distinct, compact labels drawn from 9 scores 0.16 +
    // 0.34 × 0.78 + 0.26 + 0.24, about 0.92.
    return 0.16 * (Analyzer::IsBlank(*text) ? 0.0 : 1.0) + 0.34 * coverage
        + 0.26 * double(distinct.size()) / double(schema.size()) + 0.24 * compact;
}

QStringList Repairs::SplitSchemaHeaderTokens(const QString& text)
{
    QStringList tokens = SplitHeaderTokens(text);
    // "Main - Nr Name Ort" has four tokens and a hyphen at index 5, so "Main" goes and three
    // labels remain. Asking for more than three tokens leaves at least the three that a schema
    // needs.
    if (tokens.size() > 3 && text.indexOf(u'-', 4) >= 0)
        tokens.removeFirst();
    return tokens;
}

QString Repairs::NormalizeHeaderToken(const QString& token)
{
    QString cleaned = Analyzer::CleanToken(token);
    if (cleaned.endsWith(u'-'))
        cleaned.chop(1);
    return cleaned;
}

std::optional<QStringList> Repairs::TrySplitCollapsedLeadingCell(const QString& text, const QStringList& schema)
{
    const QStringList tokens = Measures::SplitDisplayTokens(text);
    // A cell with fewer tokens than the schema has columns, or fewer than four, is not taken as
    // collapsed.
    if (tokens.size() < std::max<qsizetype>(4, schema.size()))
        return std::nullopt;
    const std::vector<TokenGroup> groups = BuildStructuralTokenGroups(tokens);
    if (groups.size() < 2 || HasUnstableTokenGroupOrder(groups))
        return std::nullopt;
    const QStringList parts = DistributeStructuralGroups(groups, qint32(schema.size()));
    const auto filled = std::count_if(parts.begin(), parts.end(), [](const QString& p) { return !Analyzer::IsBlank(p); });
    // A schema of 7 needs 4 filled parts, as 0.45 × 7 rounds up to 4; for 3 to 6 columns the floor
    // of 3 decides.
    if (filled < std::max<qsizetype>(3, qsizetype(std::ceil(0.45 * double(schema.size())))))
        return std::nullopt;
    return parts;
}

// Keeps a number and its unit together so that they land in one column: "Steel 12 KG" becomes the
// groups "Steel" and "12 KG". Tokens are consumed from left to right, each into one group.
std::vector<Repairs::TokenGroup> Repairs::BuildStructuralTokenGroups(const QStringList& tokens)
{
    std::vector<TokenGroup> groups;
    const auto group = [](const QStringList& members) {
        return TokenGroup{members, members.join(QLatin1Char(' ')),
                          std::any_of(members.begin(), members.end(), IsDigitBearingToken)};
    };
    for (qsizetype i = 0; i < tokens.size();) {
        const bool hasNext = i + 1 < tokens.size();
        // Tested before the unit case, so a token such as "M3", which has a digit and capital
        // letters, starts a group as a number.
        if (IsDigitBearingToken(tokens[i])) {
            if (hasNext && IsUnitLikeToken(tokens[i + 1])) {
                groups.push_back(group({tokens[i], tokens[i + 1]}));
                i += 2;
            } else {
                groups.push_back(group({tokens[i]}));
                ++i;
            }
        } else if (IsUnitLikeToken(tokens[i]) && hasNext && IsDigitBearingToken(tokens[i + 1])) {
            // The pair is turned round, so "KG 12" and "12 KG" both read "12 KG".
            groups.push_back(group({tokens[i + 1], tokens[i]}));
            i += 2;
        } else {
            groups.push_back(group({tokens[i]}));
            ++i;
        }
    }
    return groups;
}

// Tells whether words and numbers alternate too much to be laid out as leading text followed by
// values. Word, number, word, number, word has 4 switches and two words after the first number, so
// it is refused; two words followed by two numbers switch once and pass.
bool Repairs::HasUnstableTokenGroupOrder(const std::vector<TokenGroup>& groups)
{
    if (groups.size() < 4)
        return false;
    qint32 switches = 0;
    for (std::size_t i = 1; i < groups.size(); ++i)
        switches += groups[i].HasDigit != groups[i - 1].HasDigit ? 1 : 0;
    const double ratio = double(switches) / double(std::max<std::size_t>(1, groups.size() - 1));
    const auto firstDigit = std::find_if(groups.begin(), groups.end(), [](const TokenGroup& g) { return g.HasDigit; });
    const auto tail = std::count_if(firstDigit, groups.end(), [](const TokenGroup& g) { return !g.HasDigit; });
    return switches > 2 && ratio >= 0.34 && tail > 1;
}

QStringList Repairs::DistributeStructuralGroups(const std::vector<TokenGroup>& groups, qint32 slotCount)
{
    // All groups before the first one with a digit are leading text; everything after it counts as
    // values, words included.
    const auto firstDigit = std::find_if(groups.begin(), groups.end(), [](const TokenGroup& g) { return g.HasDigit; });
    const std::vector<TokenGroup> leading(groups.begin(), firstDigit);
    const std::vector<TokenGroup> values(firstDigit, groups.end());
    QStringList slots;
    for (qint32 i = 0; i < slotCount; ++i)
        slots << QString();
    const qint32 leadingCount = qint32(leading.size());
    // Leading text gets the slots the values leave free, but at least one and no more than it has
    // groups. With 5 slots, 4 leading groups and 3 values it gets 2: the first group alone, the
    // other three joined in the second.
    const qint32 leadingSlots = std::min(slotCount, std::min(std::max(1, slotCount - qint32(values.size())),
                                                             std::max(1, leadingCount)));
    for (qint32 j = 0; j < leadingSlots && j < leadingCount; ++j) {
        if (j == leadingSlots - 1)
            slots[j] = JoinTokenGroups(std::vector<TokenGroup>(leading.begin() + j, leading.end()));
        else
            slots[j] = JoinTokenGroups({leading[std::size_t(j)]});
    }
    // With no leading text one slot is still set aside, so the first column stays empty and the
    // values start in the second.
    qint32 next = leadingSlots;
    for (const TokenGroup& value : values) {
        // Values that outnumber the slots pile up in the last one. With 4 slots, one leading group
        // and 5 values, the last slot holds values three to five.
        const qint32 slot = next < slotCount ? next++ : slotCount - 1;
        if (slot < 0)
            break;
        slots[slot] = Analyzer::IsBlank(slots[slot]) ? value.Text : slots[slot] + QLatin1Char(' ') + value.Text;
    }
    return slots;
}

QString Repairs::JoinTokenGroups(const std::vector<TokenGroup>& groups)
{
    QStringList texts;
    for (const TokenGroup& group : groups) {
        if (!Analyzer::IsBlank(group.Text))
            texts << group.Text;
    }
    return texts.join(QLatin1Char(' '));
}

// --- Weak columns ---

PdfLexoraTablePtr Repairs::RemoveWeakLogicalColumns(const PdfLexoraTablePtr& table)
{
    // Profiles each column after the first and leaves out those judged weak. The text of a dropped
    // column goes with it and is not moved to a neighbour.
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    if (table->Rows().size() < 3 || columns < 5)
        return table;
    // `normalized` holds all rows and serves for header fill and the rebuild; `body` repeats the
    // rows that are not headers, for the body ratios.
    RowList normalized;
    RowList body;
    for (const PdfLexoraTableRow& row : table->Rows()) {
        normalized.emplace_back(PdfLexoraTableRowRepairs::NormalizeRowCells(row, columns), row.IsHeader());
        if (!row.IsHeader())
            body.push_back(normalized.back());
    }
    // Fill ratios over a single body row would be either 0 or 1 and say little about a column.
    if (body.size() < 2)
        return table;
    std::vector<bool> removed(std::size_t(columns), false);
    qint32 left = columns;
    // The first column is never a candidate.
    for (qint32 j = 1; j < columns; ++j) {
        // Removal stops as soon as four columns are left. As the scan runs left to right, weak
        // columns further right can then remain.
        if (left < 5)
            break;
        const LogicalColumnProfile p = CreateLogicalColumnProfile(normalized, body, j);
        // In 20 body rows, one filled cell (0.05) is weak by itself, two (0.10) are weak if the
        // header has text, and four (0.20) are weak if at least three of them hold short text and
        // at least three have a filled cell to their left.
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
            // The kept cell gets a column span of 1, as an old span could reach over a dropped
            // column; row span and the covered mark carry on.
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
        // Short means fewer than three tokens.
        shortTexts += Analyzer::Tokenize(row.Cells()[std::size_t(column)].Text()).size() < 3 ? 1 : 0;
        leftFilled += column > 0 && !IsBlankCell(row.Cells(), column - 1) ? 1 : 0;
    }
    // The floor of 1 gives a table without header rows a header fill of 0 instead of a division by
    // zero.
    profile.HeaderFill = double(headerFilled) / double(std::max(1, headers));
    profile.BodyFill = double(filled) / double(std::max<std::size_t>(1, bodyRows.size()));
    // Both ratios are shares of the filled cells, so they are set only when there are some.
    if (filled > 0) {
        profile.ShortTextRatio = double(shortTexts) / double(filled);
        profile.LeftNeighbourRatio = double(leftFilled) / double(filled);
    }
    return profile;
}

// --- Repeated compact values ---

PdfLexoraTablePtr Repairs::SplitRepeatedCompactCellTokens(const PdfLexoraTablePtr& table,
                                                          const PdfLexoraTextLineList& lines)
{
    if (table->Rows().size() < 2)
        return table;
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    // Values printed with mere word spaces between them on a page line are one phrase and stay in
    // one cell. The check is limited to the table's own lines.
    const auto keptWhole = [&](const QStringList& tokens) {
        return StandInOneRun(tokens, lines, table->StartLineIndex(), table->EndLineIndex());
    };
    RowList rows;
    bool changed = false;
    for (const PdfLexoraTableRow& row : table->Rows()) {
        CellList cells = PdfLexoraTableRowRepairs::NormalizeRowCells(row, columns);
        // The call stands before `|| changed` on purpose: the other way round, the first changed
        // row would stop all later rows from being split.
        if (!row.IsHeader())
            changed = SplitRepeatedCompactCellTokens(cells, keptWhole) || changed;
        rows.emplace_back(std::move(cells), row.IsHeader());
    }
    // The normalised rows are thrown away when nothing was split, so the caller gets the very
    // table it passed.
    if (!changed)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

bool Repairs::SplitRepeatedCompactCellTokens(CellList& cells, const std::function<bool(const QStringList&)>& keptWhole)
{
    bool changed = false;
    qint32 i = 0;
    // The last cell has nothing to its right to spread into. The signed cast matters for an empty
    // row, where size minus one would otherwise wrap round.
    while (i < qint32(cells.size()) - 1) {
        const PdfLexoraTableCell& cell = cells[std::size_t(i)];
        // The tokens are taken out before any write, because `cell` refers to the first of the
        // cells overwritten below.
        const QStringList tokens = Measures::SplitDisplayTokens(cell.Text());
        const qint32 count = qint32(tokens.size());
        // Three values need two empty cells directly to their right, so no text is overwritten.
        // `keptWhole` may be unset, and it comes last because it can search the page lines.
        if (cell.IsCovered() || Analyzer::IsBlank(cell.Text()) || count < 2 || count > 4
            || !Measures::IsCompactRepeatedValueSet(tokens) || CountConsecutiveEmptyCells(cells, i + 1) < count - 1
            || (keptWhole && keptWhole(tokens))) {
            ++i;
            continue;
        }
        for (qint32 k = 0; k < count; ++k)
            cells[std::size_t(i + k)] = PdfLexoraTableCell(tokens[k], 1, 1, false);
        changed = true;
        // Jumps over the cells just filled, so they are not looked at again.
        i += count;
    }
    return changed;
}

bool Repairs::StandInOneRun(const QStringList& tokens, const PdfLexoraTextLineList& lines, qint32 first, qint32 last)
{
    // An empty list would match at the first position tried, so it is turned away here.
    if (tokens.isEmpty())
        return false;
    // `last` is inclusive and is clipped to the lines there are.
    const qint32 end = std::min(last, qint32(lines.size()) - 1);
    for (qint32 index = std::max(0, first); index <= end; ++index) {
        const PdfLexoraTextLinePtr& line = lines[std::size_t(index)];
        if (!line || !line->HasPosition())
            continue;
        const std::vector<PdfLexoraWord>& words = line->Words();
        // Adding on the left avoids subtracting from an unsigned size, which would wrap for a line
        // with fewer words than tokens.
        for (std::size_t start = 0; start + std::size_t(tokens.size()) <= words.size(); ++start) {
            bool run = true;
            for (qsizetype k = 0; run && k < tokens.size(); ++k) {
                const PdfLexoraWord& word = words[start + std::size_t(k)];
                // Text must match exactly, case included, and each word after the first must
                // follow its predecessor at a word space.
                run = word.Text == tokens[k] && (k == 0 || wordgrid::IsWordSpace(words[start + std::size_t(k) - 1], word));
            }
            if (run)
                return true;
        }
    }
    return false;
}

qint32 Repairs::CountConsecutiveEmptyCells(const CellList& cells, qint32 start)
{
    qint32 count = 0;
    for (qint32 i = std::max(0, start); i < qint32(cells.size()); ++i) {
        const PdfLexoraTableCell& cell = cells[std::size_t(i)];
        // A covered cell ends the count even though it may show no text, since it belongs to
        // another cell's span.
        if (cell.IsCovered() || !Analyzer::IsBlank(cell.Text()))
            break;
        ++count;
    }
    return count;
}

QStringList Repairs::SplitHeaderTokens(const QString& text)
{
    QString spaced = text;
    // Hyphens part header words, so "Start-End" gives two tokens.
    spaced.replace(u'-', u' ');
    return Measures::SplitDisplayTokens(spaced);
}

bool Repairs::IsUnitLikeToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    if (cleaned.isEmpty() || cleaned.size() > 4 || !std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsLetter))
        return false;
    // Digits and signs pass, but each letter must be a capital: "KG" and "M3" qualify, "kg" does
    // not.
    return std::all_of(cleaned.begin(), cleaned.end(), [](QChar c) { return !Analyzer::IsLetter(c) || c.isUpper(); });
}

bool Repairs::IsDigitBearingToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    return std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsDecimalDigit);
}

bool Repairs::IsCompactHeaderToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    // "Date" qualifies; "Q1" fails for its digit, and a token that is empty after cleaning fails
    // on its size.
    return cleaned.size() >= 1 && cleaned.size() <= 14 && std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsLetter)
        && std::none_of(cleaned.begin(), cleaned.end(), Analyzer::IsDecimalDigit);
}

} // namespace qzo
