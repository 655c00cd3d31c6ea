// Dense passes of the word grid detector: rows that are single lines packed with short values,
// with or without wrapped continuation lines and a header line, and the column repairs of the
// continuation-aware tables.

#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>

namespace qzo {

using wordgrid::CeilCount;
using wordgrid::MeanHeight;
using wordgrid::MedianLineHeight;
using wordgrid::VerticalGap;
using wordgrid::WordCount;
using Analyzer = PdfLexoraTextStructureAnalyzer;

namespace {

bool HasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return Analyzer::IsDecimalDigit(c); });
}

int CountValueLikeTokens(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    return int(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
}

double MeanTokenCount(const QStringList& texts)
{
    double total = 0.0;
    for (const QString& text : texts)
        total += double(Analyzer::Tokenize(text).size());
    return texts.isEmpty() ? 0.0 : total / double(texts.size());
}

// Rows may differ in length, so the widest row sets the range for column loops. Code that indexes
// a row by such a column must still check the size of that row.
int MaximumCellCount(const PdfLexoraWordGridTableDetector::RowList& rows)
{
    std::size_t count = 0;
    for (const PdfLexoraTableRow& row : rows)
        count = std::max(count, row.Cells().size());
    return int(count);
}

// Copies the rows without the header flag, so that labels in a header do not count toward the body
// statistics. The result is empty when each row is a header.
PdfLexoraWordGridTableDetector::RowList BodyOf(const PdfLexoraWordGridTableDetector::RowList& rows)
{
    PdfLexoraWordGridTableDetector::RowList body;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    return body;
}

// Applies one index set to each row, header included, so that the columns stay aligned after the
// merge. The header flag is carried over because later passes still look for it.
PdfLexoraWordGridTableDetector::RowList MergeColumns(const PdfLexoraWordGridTableDetector::RowList& rows,
                                                     const std::set<int>& mergeIndexes)
{
    if (mergeIndexes.empty())
        return rows;
    PdfLexoraWordGridTableDetector::RowList merged;
    for (const PdfLexoraTableRow& row : rows)
        merged.emplace_back(PdfLexoraWordGridTableDetector::MergeCompanionCells(row.Cells(), mergeIndexes),
                            row.IsHeader());
    return merged;
}

// Keeps one ratio per line, in line order, as input for the medians that describe an established
// body.
std::vector<double> StructuralRatios(const PdfLexoraTextLineList& lines)
{
    std::vector<double> ratios;
    for (const PdfLexoraTextLinePtr& line : lines)
        ratios.push_back(PdfLexoraWordGridTableDetector::CalculateStructuralTokenRatio(*line));
    return ratios;
}

} // namespace

// This test drives the continuation-aware pass: a dense line anchors a table row, while other
// lines can only join a row that has one. The position check comes first because the gap test
// depends on layout.
bool PdfLexoraWordGridTableDetector::IsContinuationAwareDenseLine(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 6 && !IsStrongParagraphLine(line)
           && CalculateStructuralTokenRatio(line) >= 0.22 && CountRepeatedCellGaps(line) >= 1;
}

// Takes one to five words, while a dense line needs six, so no line can be both. Such a line is
// used only as the upper part of a row whose dense line follows directly.
bool PdfLexoraWordGridTableDetector::IsContinuationAwareSparseGroupLine(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 1 && WordCount(line) <= 5
           && CalculateStructuralTokenRatio(line) <= 0.75 && !IsContinuationAwareDenseLine(line)
           && !IsStrongParagraphLine(line);
}

// Recognizes a first row whose short upper part stands above its dense line, which lets a table
// start one line before the first dense one. The last line of the list can never qualify, since it
// has no successor. With a mean height of 10 the gap may reach 30 (the floor beats 28); with 12 it
// may reach 33.6.
bool PdfLexoraWordGridTableDetector::IsContinuationAwareLeadBodyFragment(const PdfLexoraTextLineList& lines, int index)
{
    if (index < 0 || index + 1 >= int(lines.size()))
        return false;
    const PdfLexoraTextLine& line = *lines[std::size_t(index)];
    const PdfLexoraTextLine& next = *lines[std::size_t(index + 1)];
    return line.HasPosition() && next.HasPosition() && WordCount(line) >= 2 && WordCount(line) <= 5
           && IsContinuationAwareDenseLine(next) && !IsStrongParagraphLine(line)
           && CalculateStructuralTokenRatio(line) >= 0.12
           && VerticalGap(line, next) <= std::max(30.0, 2.8 * MeanHeight(line, next))
           && CalculateHorizontalOverlap(line, next) >= 0.18;
}

// Headers may stand much further from the body than rows do from each other: at a mean height of
// 10 the limit is 96, at 14 it is 112. The low structural ratio keeps a body row from being taken
// for a header.
bool PdfLexoraWordGridTableDetector::IsContinuationAwareHeaderLine(const PdfLexoraTextLine& header,
                                                                   const PdfLexoraTextLine& firstBodyLine)
{
    if (!header.HasPosition() || !firstBodyLine.HasPosition() || WordCount(header) < 4
        || IsStrongParagraphLine(header) || CalculateStructuralTokenRatio(header) > 0.3
        || VerticalGap(header, firstBodyLine) > std::max(96.0, 8.0 * MeanHeight(header, firstBodyLine)))
        return false;
    // A header that is poorly aligned with the first row still passes when it has enough words.
    // Against a body line of 20 words it needs 10; against one of 12 words the floor of 8 applies.
    return CalculateHorizontalOverlap(header, firstBodyLine) >= 0.3
           || WordCount(header) >= std::max(8, WordCount(firstBodyLine) / 2);
}

// Decides whether a line continues the row being built. Dense lines are refused because they begin
// a row of their own, and an empty group is refused before its last line is read.
bool PdfLexoraWordGridTableDetector::IsContinuationAwareWrappedLine(const PdfLexoraTextLine& line,
                                                                    const PdfLexoraTextLineList& group,
                                                                    const PdfLexoraTextLineList& bodyLines)
{
    if (!line.HasPosition() || WordCount(line) < 1 || IsStrongParagraphLine(line)
        || IsContinuationAwareDenseLine(line) || group.empty())
        return false;
    // Measured from the last line already in the group, so several wrapped lines can follow one
    // another as long as each step is small. For a median height of 10 a step may be at most 18.
    if (VerticalGap(*group.back(), line) > std::max(18.0, 1.8 * MedianLineHeight(group)))
        return false;
    // Overlap with its own row is enough at 0.2. Otherwise the line may fit the body as a whole,
    // but then it needs the higher share of 0.42.
    return CalculateRegionHorizontalOverlap(group, line) >= 0.2
           || CalculateRegionHorizontalOverlap(bodyLines, line) >= 0.42;
}

bool PdfLexoraWordGridTableDetector::CanAttachToContinuationRegion(const PdfLexoraTextLine& line,
                                                                   const PdfLexoraTextLineList& bodyLines)
{
    // The first dense line of a region has nothing to be compared with and is accepted.
    if (bodyLines.empty())
        return true;
    return VerticalGap(*bodyLines.back(), line) <= std::max(74.0, 7.0 * MedianLineHeight(bodyLines))
           && CalculateRegionHorizontalOverlap(bodyLines, line) >= 0.52
           && CalculateStructuralTokenRatio(line)
                  >= std::max(0.18, 0.5 * PdfLexoraTableStatistics::Median(StructuralRatios(bodyLines), 0.0));
}

// Builds groups of lines, one group per table row, then fits columns to them and keeps the table
// if its repaired rows pass IsContinuationAwareTable. A group is an optional short line, one dense
// line and any wrapped lines below it. Index i marks the start of the attempt and b the next
// unread line, so a failed attempt costs nothing but a move of i by one.
PdfLexoraTableList PdfLexoraWordGridTableDetector::DetectContinuationAwareDenseTables(
    const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList found;
    const int count = int(lines.size());
    auto line = [&](int index) -> const PdfLexoraTextLine& { return *lines[std::size_t(index)]; };
    for (int i = 0; i < count;) {
        const bool lead = IsContinuationAwareLeadBodyFragment(lines, i);
        if (IsLineOwnedByCandidate(i, found) || (!lead && !IsContinuationAwareDenseLine(line(i)))) {
            ++i;
            continue;
        }
        // With a lead fragment the dense line is the next one, which the lead test has already
        // shown to exist. The header test also compares against this dense line rather than
        // against the fragment.
        int b = lead ? i + 1 : i;
        const int header = (i > 0 && IsContinuationAwareHeaderLine(line(i - 1), line(b))) ? i - 1 : -1;
        std::vector<PdfLexoraTextLineList> groups;
        PdfLexoraTextLineList bodyLines;
        // Moves b past the wrapped lines and stores the finished group. Wrapped lines stay out of
        // bodyLines, so height, overlap and ratio of the body are taken from dense lines alone.
        auto addWrapped = [&](PdfLexoraTextLineList& group) {
            while (b < count && IsContinuationAwareWrappedLine(line(b), group, bodyLines)) {
                group.push_back(lines[std::size_t(b)]);
                ++b;
            }
            groups.push_back(group);
        };
        if (lead) {
            PdfLexoraTextLineList group{lines[std::size_t(i)], lines[std::size_t(b)]};
            // The dense line must enter bodyLines before addWrapped runs, because the wrapping
            // test compares each candidate with the body.
            bodyLines.push_back(lines[std::size_t(b)]);
            ++b;
            addWrapped(group);
        }
        // Wrapped lines were taken by the previous group before this point, so a short line close
        // below a row belongs to that row. Only a short line that failed the wrapping test can
        // lead the next row, and only if the dense line after it fits the region. The loop ends at
        // the first line that does neither, or at 30 groups.
        while (b < count && groups.size() < 30) {
            if (IsContinuationAwareSparseGroupLine(line(b)) && b + 1 < count
                && IsContinuationAwareDenseLine(line(b + 1)) && CanAttachToContinuationRegion(line(b + 1), bodyLines)) {
                PdfLexoraTextLineList group{lines[std::size_t(b)], lines[std::size_t(b + 1)]};
                bodyLines.push_back(lines[std::size_t(b + 1)]);
                b += 2;
                addWrapped(group);
            } else if (IsContinuationAwareDenseLine(line(b)) && CanAttachToContinuationRegion(line(b), bodyLines)) {
                PdfLexoraTextLineList group{lines[std::size_t(b)]};
                bodyLines.push_back(lines[std::size_t(b)]);
                ++b;
                addWrapped(group);
            } else {
                break;
            }
        }

        PdfLexoraTablePtr table;
        if (groups.size() >= 4) {
            // Each group contributes one dense line here, since lead, sparse and wrapped lines are
            // by definition not dense.
            PdfLexoraTextLineList denseLines;
            PdfLexoraTextLineList columnLines;
            if (header >= 0)
                columnLines.push_back(lines[std::size_t(header)]);
            for (const PdfLexoraTextLineList& group : groups) {
                for (const PdfLexoraTextLinePtr& member : group) {
                    columnLines.push_back(member);
                    if (IsContinuationAwareDenseLine(*member))
                        denseLines.push_back(member);
                }
            }
            PdfLexoraTableColumnList columns;
            if (denseLines.size() >= 4) {
                // Column detection first sees the header and all row lines. The fallback by word
                // order gets the dense lines alone, leaving out the header and the short
                // fragments.
                columns = DetectFlattenedColumns(columnLines);
                if (!IsUsableColumnSet(columns))
                    columns = DetectDenseColumnsByWordOrder(denseLines);
            }
            if (IsUsableColumnSet(columns)) {
                RowList rows;
                if (header >= 0)
                    rows.emplace_back(
                        m_cellAssigner->CreateRow(PdfLexoraTableTextRow{{lines[std::size_t(header)]}}, columns).Cells(),
                        true);
                for (const PdfLexoraTextLineList& group : groups)
                    rows.emplace_back(m_cellAssigner->CreateRow(PdfLexoraTableTextRow{group}, columns).Cells(), false);
                // Both merges look at direct neighbours, so blank columns are removed last.
                // Removing them earlier would bring columns together that a blank column had kept
                // apart, and could merge them.
                rows = RemoveEmptySpacerColumns(MergeStructuralCompanionColumns(MergeHeaderAnchoredValueFragments(rows)));
                // The merges can shrink the rows, so the width is measured again instead of using
                // the number of detected columns. The line range includes the header when there is
                // one and ends at the last line read.
                if (IsContinuationAwareTable(rows, MaximumCellCount(rows)))
                    table = CreateTable(rows, header >= 0 ? header : i, b - 1);
            }
        }
        if (!table) {
            // Advancing by a single line lets a later line of the same block start its own
            // attempt.
            ++i;
            continue;
        }
        found.push_back(table);
        i = b;
    }
    return found;
}

// Judges the body rows only and needs at least four of them. Values are counted per row, so two
// value-like tokens in one cell are enough to make a value row. With five rows, four must be value
// rows, since three give only 0.6.
bool PdfLexoraWordGridTableDetector::IsContinuationAwareTable(const RowList& rows, int columnCount)
{
    const RowList body = BodyOf(rows);
    if (body.size() < 4)
        return false;
    const int stable = CountStableColumns(body, columnCount);
    double occupied = 0.0;
    int valueRows = 0;
    for (const PdfLexoraTableRow& row : body) {
        occupied += CountOccupiedCells(row);
        int values = 0;
        for (const PdfLexoraTableCell& cell : row.Cells())
            values += CountValueLikeTokens(cell.Text());
        valueRows += values >= 2 ? 1 : 0;
    }
    const double n = double(body.size());
    // The floor of 3.0 cells per row applies up to nine stable columns; with ten, the mean must
    // reach 3.2.
    return stable >= 4 && occupied / n >= std::max(3.0, 0.32 * stable)
           && CalculateRepeatedOccupancyScore(body, columnCount) >= 0.22 && valueRows / n >= 0.7
           && CalculateProseRowRatio(body) <= 0.08;
}

bool PdfLexoraWordGridTableDetector::CanStartDenseStructuralRegion(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 6 && !IsStrongParagraphLine(line)
           && !HasSentencePunctuation(line.Text()) && CalculateStructuralTokenRatio(line) >= 0.28;
}

bool PdfLexoraWordGridTableDetector::CanBelongToDenseStructuralRegion(const PdfLexoraTextLine& line,
                                                                      const PdfLexoraTextLineList& region)
{
    if (!line.HasPosition() || WordCount(line) < 3 || IsStrongParagraphLine(line)
        || HasSentencePunctuation(line.Text()) || CalculateStructuralTokenRatio(line) < 0.22)
        return false;
    if (region.empty())
        return true;
    // Compares with the last line only for overlap, but uses the median height of the whole region
    // for the gap. Heights of 10 allow 64, heights of 12 allow 72. A line that is shifted sideways
    // can still join if it shows two repeated cell gaps.
    const PdfLexoraTextLine& last = *region.back();
    return VerticalGap(last, line) <= std::max(64.0, 6.0 * MedianLineHeight(region))
           && (CalculateHorizontalOverlap(last, line) >= 0.28 || CountRepeatedCellGaps(line) >= 2);
}

// Grows a run of consecutive lines from each possible start, up to 30 lines, and treats each line
// as one row. Runs under five lines, or runs whose grid is rejected, leave i in place, so the next
// line is tried as a start.
PdfLexoraTableList PdfLexoraWordGridTableDetector::DetectDenseStructuralRows(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList found;
    const int count = int(lines.size());
    for (int i = 0; i < count; ++i) {
        if (IsLineOwnedByCandidate(i, found) || !CanStartDenseStructuralRegion(*lines[std::size_t(i)]))
            continue;
        PdfLexoraTextLineList region;
        for (int j = i; j < count && region.size() < 30; ++j) {
            if (!CanBelongToDenseStructuralRegion(*lines[std::size_t(j)], region))
                break;
            region.push_back(lines[std::size_t(j)]);
        }
        if (region.size() < 5)
            continue;
        if (PdfLexoraTablePtr table = TryCreateDenseStructuralTable(i, region)) {
            found.push_back(table);
            // The loop increment then steps to the first line after the table.
            i = table->EndLineIndex();
        }
    }
    return found;
}

// Shared last step of both one-line-per-row passes; the score function passed in decides which
// acceptance rule applies. The lines must be consecutive from start, because the end index is
// computed from their number: start 7 with five lines ends at 11. Unusable columns and a rejected
// grid both give nullptr.
PdfLexoraTablePtr PdfLexoraWordGridTableDetector::TryCreateOneLinePerRowTable(
    int start, const PdfLexoraTextLineList& lines, const PdfLexoraTableColumnList& columns,
    GridScore (*score)(const RowList&, int)) const
{
    if (!IsUsableColumnSet(columns))
        return nullptr;
    const RowList rows = BuildRows(CreateOneLineRows(lines), columns);
    if (!score(rows, int(columns.size())).Accepted)
        return nullptr;
    return CreateTable(rows, start, start + int(lines.size()) - 1);
}

PdfLexoraTablePtr PdfLexoraWordGridTableDetector::TryCreateDenseStructuralTable(int start,
                                                                                const PdfLexoraTextLineList& lines) const
{
    // The fallback result is not checked here, since TryCreateOneLinePerRowTable refuses an
    // unusable column set.
    PdfLexoraTableColumnList columns = DetectFlattenedColumns(lines);
    if (!IsUsableColumnSet(columns))
        columns = DetectDenseColumnsByWordOrder(lines);
    return TryCreateOneLinePerRowTable(start, lines, columns, &ScoreDenseStructuralGrid);
}

// Looks for a line that reads like labels: the structural ratio must stay below 0.35. A line of
// four to six words must also show a repeated cell gap, while seven or more words pass without
// one.
bool PdfLexoraWordGridTableDetector::CanStartHeaderSeededDenseRegion(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 4 && !IsStrongParagraphLine(line)
           && !HasSentencePunctuation(line.Text()) && CalculateStructuralTokenRatio(line) < 0.35
           && (CountRepeatedCellGaps(line) >= 1 || WordCount(line) >= 7);
}

// Here previous is the header for the first body line and the last accepted line after that. The
// region holds body lines only, so the header does not affect the density comparison.
bool PdfLexoraWordGridTableDetector::CanBelongToHeaderSeededDenseRegion(const PdfLexoraTextLine& line,
                                                                        const PdfLexoraTextLine& previous,
                                                                        const PdfLexoraTextLineList& region)
{
    if (!line.HasPosition() || WordCount(line) < 3 || IsStrongParagraphLine(line)
        || HasSentencePunctuation(line.Text()) || CalculateStructuralTokenRatio(line) < 0.2
        || VerticalGap(previous, line) > std::max(64.0, 6.0 * MeanHeight(previous, line)))
        return false;
    // Density is compared once three body lines exist; before that, the fixed limits above are the
    // only measure.
    if (region.size() >= 3 && !MatchesEstablishedBodyDensity(line, region))
        return false;
    return CalculateHorizontalOverlap(previous, line) >= 0.25 || CountRepeatedCellGaps(line) >= 2;
}

bool PdfLexoraWordGridTableDetector::MatchesEstablishedBodyDensity(const PdfLexoraTextLine& line,
                                                                   const PdfLexoraTextLineList& region)
{
    PdfLexoraTextLineList body;
    std::copy_if(region.begin(), region.end(), std::back_inserter(body),
                 [](const PdfLexoraTextLinePtr& member) { return member->HasPosition() && WordCount(*member) > 2; });
    if (body.size() < 3)
        return true;
    std::vector<double> words, gaps;
    for (const PdfLexoraTextLinePtr& member : body) {
        words.push_back(WordCount(*member));
        gaps.push_back(CountRepeatedCellGaps(*member));
    }
    const double mw = PdfLexoraTableStatistics::Median(words, 0.0);
    const double mg = PdfLexoraTableStatistics::Median(gaps, 0.0);
    const double mr = PdfLexoraTableStatistics::Median(StructuralRatios(body), 0.0);
    return WordCount(line) >= std::max(3.0, 0.55 * mw)
           && CalculateStructuralTokenRatio(line) >= std::max(0.18, 0.55 * mr)
           && (CalculateRegionHorizontalOverlap(body, line) >= 0.55
               || CountRepeatedCellGaps(line) >= std::max(1.0, 0.45 * mg));
}

// Starts from a label-like line and collects the body below it, so the seed itself need not look
// like a data row. The loop bound leaves room for the seed and the minimum of four body lines, and
// the cap of 29 body lines keeps the table at 30 lines.
PdfLexoraTableList PdfLexoraWordGridTableDetector::DetectHeaderSeededDenseTables(
    const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList found;
    const int count = int(lines.size());
    for (int i = 0; i + 4 < count; ++i) {
        if (IsLineOwnedByCandidate(i, found) || !CanStartHeaderSeededDenseRegion(*lines[std::size_t(i)]))
            continue;
        PdfLexoraTextLineList region;
        for (int j = i + 1; j < count && region.size() < 29; ++j) {
            const PdfLexoraTextLine& previous = region.empty() ? *lines[std::size_t(i)] : *region.back();
            if (!CanBelongToHeaderSeededDenseRegion(*lines[std::size_t(j)], previous, region))
                break;
            region.push_back(lines[std::size_t(j)]);
        }
        if (region.size() < 4)
            continue;
        PdfLexoraTextLineList withHeader{lines[std::size_t(i)]};
        withHeader.insert(withHeader.end(), region.begin(), region.end());
        if (PdfLexoraTablePtr table = TryCreateHeaderSeededDenseTable(i, withHeader)) {
            found.push_back(table);
            i = table->EndLineIndex();
        }
    }
    return found;
}

PdfLexoraTablePtr PdfLexoraWordGridTableDetector::TryCreateHeaderSeededDenseTable(
    int start, const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableColumnList columns = DetectFlattenedColumns(lines);
    // The fallback leaves out the seed line, so its labels do not influence the word order
    // columns. The check for an empty list keeps begin() + 1 valid.
    if (!IsUsableColumnSet(columns) && !lines.empty())
        columns = DetectDenseColumnsByWordOrder(PdfLexoraTextLineList(lines.begin() + 1, lines.end()));
    return TryCreateOneLinePerRowTable(start, lines, columns, &ScoreHeaderSeededDenseGrid);
}

// Blank and absent cells are dropped, so the size of the result is the number of filled rows and a
// position in it does not tell the row.
QStringList PdfLexoraWordGridTableDetector::GetColumnBodyTexts(const RowList& bodyRows, int index)
{
    QStringList texts;
    for (const PdfLexoraTableRow& row : bodyRows) {
        const QString text = index < int(row.Cells().size()) ? row.Cells()[std::size_t(index)].Text() : QString();
        if (!Analyzer::IsBlank(text))
            texts.append(text);
    }
    return texts;
}

// Joins a column of short, almost digit-free texts to the value column on its left, as with a unit
// after a number. A label above the column does not prevent this, unlike in
// MergeStructuralCompanionColumns. Tables without a header, or with two rows or fewer, come back
// unchanged.
PdfLexoraWordGridTableDetector::RowList PdfLexoraWordGridTableDetector::MergeHeaderAnchoredValueFragments(
    const RowList& rows)
{
    const bool hasHeader = std::any_of(rows.begin(), rows.end(), [](const PdfLexoraTableRow& r) { return r.IsHeader(); });
    if (rows.size() <= 2 || !hasHeader)
        return rows;
    const int m = MaximumCellCount(rows);
    const RowList body = BodyOf(rows);
    std::set<int> merge;
    for (int k = 1; k < m; ++k) {
        const QStringList cur = GetColumnBodyTexts(body, k);
        const QStringList prev = GetColumnBodyTexts(body, k - 1);
        // The minimum is at least 2, so the divisions by both sizes below cannot divide by zero.
        const int minimum = std::max(2, CeilCount(0.35 * double(body.size())));
        if (cur.size() < minimum || prev.size() < minimum)
            continue;
        const auto curDigits = std::count_if(cur.begin(), cur.end(), HasDigit);
        // Up to 12 texts, a single one with a digit already exceeds 0.08; with 13 one is
        // tolerated. Among ten texts, three with two tokens and seven with one average 1.3 and
        // pass, while four with two tokens average 1.4 and fail.
        const bool fragments = double(curDigits) / double(cur.size()) <= 0.08 && MeanTokenCount(cur) <= 1.35
                               && Analyzer::IsStructurallyConsistentTextSet(cur, 0.72);
        const auto prevDigits = std::count_if(prev.begin(), prev.end(), HasDigit);
        const auto prevValues = std::count_if(prev.begin(), prev.end(),
                                              [](const QString& text) { return CountValueLikeTokens(text) > 0; });
        const bool values = double(prevDigits) / double(prev.size()) >= 0.55
                            || prevValues >= std::max(2, CeilCount(0.55 * double(prev.size())));
        if (fragments && values)
            merge.insert(k);
    }
    // All columns are judged on the unmerged rows and merged together afterwards, so the collected
    // indexes stay valid.
    return MergeColumns(rows, merge);
}

// Covers columns that no header names, including tables without any header row. The left column
// needs a smaller share of values than in MergeHeaderAnchoredValueFragments, but here no text in
// the joined column may contain a digit.
PdfLexoraWordGridTableDetector::RowList PdfLexoraWordGridTableDetector::MergeStructuralCompanionColumns(
    const RowList& rows)
{
    if (rows.size() <= 1)
        return rows;
    const int m = MaximumCellCount(rows);
    const RowList body = BodyOf(rows);
    std::set<int> merge;
    for (int k = 1; k < m; ++k) {
        const bool named = std::any_of(rows.begin(), rows.end(), [k](const PdfLexoraTableRow& row) {
            return row.IsHeader() && k < int(row.Cells().size())
                   && !Analyzer::IsBlank(row.Cells()[std::size_t(k)].Text());
        });
        // A label marks the column as one of its own, so it is kept whatever its content.
        if (named)
            continue;
        const QStringList cur = GetColumnBodyTexts(body, k);
        const QStringList prev = GetColumnBodyTexts(body, k - 1);
        if (cur.isEmpty() || prev.isEmpty())
            continue;
        const auto prevValues = std::count_if(prev.begin(), prev.end(),
                                              [](const QString& text) { return CountValueLikeTokens(text) > 0; });
        const bool valueColumn = prevValues >= std::max(2, CeilCount(0.35 * double(prev.size())));
        const bool companion = cur.size() >= std::max(2, CeilCount(0.3 * double(body.size())))
                               && MeanTokenCount(cur) <= 2.0 && std::none_of(cur.begin(), cur.end(), HasDigit)
                               && Analyzer::IsStructurallyConsistentTextSet(cur, 0.7);
        if (valueColumn && companion)
            merge.insert(k);
    }
    return MergeColumns(rows, merge);
}

// Drops a column only if it is blank in each row, header included; a label alone keeps it. For
// four columns with the third blank, indexes 0, 1 and 3 remain.
PdfLexoraWordGridTableDetector::RowList PdfLexoraWordGridTableDetector::RemoveEmptySpacerColumns(const RowList& rows)
{
    if (rows.empty())
        return {};
    const int m = MaximumCellCount(rows);
    std::vector<int> occupied;
    for (int k = 0; k < m; ++k) {
        const bool filled = std::any_of(rows.begin(), rows.end(), [k](const PdfLexoraTableRow& row) {
            return k < int(row.Cells().size()) && !Analyzer::IsBlank(row.Cells()[std::size_t(k)].Text());
        });
        if (filled)
            occupied.push_back(k);
    }
    // If all columns are blank, the rows are returned as they are rather than stripped of their
    // cells.
    if (occupied.empty() || int(occupied.size()) == m)
        return rows;
    RowList result;
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells;
        for (int k : occupied) {
            // Short rows are not padded; they simply contribute fewer cells.
            if (k < int(row.Cells().size()))
                cells.push_back(row.Cells()[std::size_t(k)]);
        }
        result.emplace_back(std::move(cells), row.IsHeader());
    }
    return result;
}

// Folds each listed cell into the last kept cell on its left, so neighbouring indexes chain: a, b,
// c, d with 2 and 3 listed become a and "b c d". A blank listed cell adds no text but still
// disappears, which keeps the rows aligned. Index 0 must not be listed, as it has no left
// neighbour; callers begin at 1.
std::vector<PdfLexoraTableCell> PdfLexoraWordGridTableDetector::MergeCompanionCells(
    const std::vector<PdfLexoraTableCell>& cells, const std::set<int>& mergeIndexes)
{
    std::vector<PdfLexoraTableCell> merged;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const PdfLexoraTableCell& cell = cells[k];
        if (!mergeIndexes.count(int(k))) {
            merged.push_back(cell);
        } else if (!merged.empty() && !Analyzer::IsBlank(cell.Text())) {
            // The left cell's spans and covered state are kept, so a merge changes only its text.
            // The copy is taken before its slot is overwritten.
            const PdfLexoraTableCell last = merged.back();
            merged.back() = PdfLexoraTableCell(JoinCellText(last.Text(), cell.Text()), last.ColumnSpan(),
                                               last.RowSpan(), last.IsCovered());
        }
    }
    return merged;
}

// Puts exactly one space at the seam, whatever whitespace was there: "12.5  " and "  kg" give
// "12.5 kg". Whitespace at the outer ends stays, and if one side is blank the other is returned
// untouched.
QString PdfLexoraWordGridTableDetector::JoinCellText(const QString& first, const QString& second)
{
    if (Analyzer::IsBlank(first))
        return second;
    if (Analyzer::IsBlank(second))
        return first;
    qsizetype end = first.size();
    while (end > 0 && Analyzer::IsWhiteSpace(first.at(end - 1)))
        --end;
    qsizetype begin = 0;
    while (begin < second.size() && Analyzer::IsWhiteSpace(second.at(begin)))
        ++begin;
    return first.left(end) + u' ' + second.mid(begin);
}

} // namespace qzo
